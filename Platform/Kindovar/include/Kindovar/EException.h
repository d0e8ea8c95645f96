// The base exception of the base types' exception family: a message, the source file and line
// recorded when it is prepared for throwing, a stack trace and a data value; packable and
// printable.
#pragma once

#include <ostream>
#include <string>

#include <Kindovar/Class.h>
#include <Kindovar/Packing.h>
#include <Kindovar/TypedValues.h>

class KINDOVAR_EXPORT XJ_IInterface {
public:
    virtual ~XJ_IInterface();
    // True when the object implements the interface named.
    virtual bool HasInterface(const char* name) const;
};

class KINDOVAR_EXPORT XJ_IThrowable : public virtual XJ_IInterface {
public:
    // Throws a copy of the whole object by value.
    virtual void XJ_Throw() const = 0;
};

class KINDOVAR_EXPORT XJ_IPackable : public virtual XJ_IInterface {
public:
    virtual void XJ_Pack(XJ_TPacker& packer) const = 0;
    virtual void XJ_Unpack(XJ_TUnpacker& unpacker) = 0;
    // A new copy owned by the caller, or null.
    virtual XJ_IPackable* XJ_Copy() const = 0;
    // True when other is the same kind of object with the same content.
    virtual bool XJ_IsIdent(const XJ_IPackable& other) const = 0;
};

class KINDOVAR_EXPORT XJ_IPrintable : public virtual XJ_IInterface {
public:
    virtual void PrintOn(std::ostream& out) const = 0;
};

class KINDOVAR_EXPORT XJ_EException : public XJ_TObject,
                                      public virtual XJ_IThrowable,
                                      public virtual XJ_IPackable,
                                      public virtual XJ_IPrintable {
public:
    explicit XJ_EException(const XJ_TString& message = XJ_TString());
    XJ_EException(const XJ_EException&) = default;
    XJ_EException& operator=(const XJ_EException&) = default;
    ~XJ_EException() override;

    static XJ_TClass* XJ_ClassObject();
    static const char* XJ_ClassName() { return "XJ_EException"; }
    const char* ClassName() const override { return XJ_ClassName(); }
    const void* XJ_DynamicInfo(const char* className = nullptr) const override;
    bool HasInterface(const char* name) const override;

    // Records the throw site; returns the exception for the throw.
    XJ_EException& __PREPARE_FOR_THROW__(int line, const char* file);

    int XJ_ExceptionLine() const { return m_line; }
    const std::string& XJ_ExceptionFile() const { return m_file; }
    const std::string& XJ_StackTrace() const { return m_stackTrace; }
    const XJ_TString& XJ_Message() const { return m_message; }
    XJ_TString& XJ_Message() { return m_message; }
    const XJ_TAny& XJ_Data() const { return m_data; }
    XJ_TAny& XJ_Data() { return m_data; }

    void XJ_Throw() const override;
    void XJ_Pack(XJ_TPacker& packer) const override;
    void XJ_Unpack(XJ_TUnpacker& unpacker) override;
    XJ_IPackable* XJ_Copy() const override;
    bool XJ_IsIdent(const XJ_IPackable& other) const override;
    // "<class>: <message> (<file>:<line>)".
    void PrintOn(std::ostream& out) const override;

private:
    XJ_TString m_message;
    std::string m_file;
    int m_line = 0;
    std::string m_stackTrace;
    XJ_TAny m_data;
};
