// Typed values and a dictionary of them, as the server proxies hand field properties over.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <initializer_list>
#include <vector>

#include <Kindovar/Kindovar_export.h>

class XJ_TClass;

class KINDOVAR_EXPORT XJ_TObject {
public:
    virtual ~XJ_TObject();
    // The name of the object's most derived class, as the base library spells it.
    virtual const char* ClassName() const;
    // With no name: the class object of the most derived class (null for plain values); with
    // the name of a class the object is: the object as that class; otherwise null.
    virtual const void* XJ_DynamicInfo(const char* className = nullptr) const;
    // The object as T when it is a T or derives from one, else null.
    template <class T> static T* DynamicCast(XJ_TObject* object) { return dynamic_cast<T*>(object); }
    template <class T> static const T* DynamicCast(const XJ_TObject* object)
    {
        return dynamic_cast<const T*>(object);
    }
};

class KINDOVAR_EXPORT XJ_TInt32 : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TInt32"; }
    explicit XJ_TInt32(std::int32_t value = 0) : m_value(value) {}
    std::int32_t value() const { return m_value; }
private:
    std::int32_t m_value;
};

class KINDOVAR_EXPORT XJ_TDouble : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TDouble"; }
    explicit XJ_TDouble(double value = 0.0) : m_value(value) {}
    double value() const { return m_value; }
private:
    double m_value;
};

class KINDOVAR_EXPORT XJ_TBool : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TBool"; }
    explicit XJ_TBool(bool value = false) : m_value(value) {}
    bool value() const { return m_value; }
private:
    bool m_value;
};

class KINDOVAR_EXPORT XJ_TString : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TString"; }
    explicit XJ_TString(std::string value = {}) : m_value(std::move(value)) {}
    const std::string& value() const { return m_value; }
private:
    std::string m_value;
};

class KINDOVAR_EXPORT XJ_TUInt32 : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TUInt32"; }
    explicit XJ_TUInt32(std::uint32_t value = 0) : m_value(value) {}
    std::uint32_t value() const { return m_value; }
private:
    std::uint32_t m_value;
};

class KINDOVAR_EXPORT XJ_TFloat : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TFloat"; }
    explicit XJ_TFloat(float value = 0.0f) : m_value(value) {}
    float value() const { return m_value; }
private:
    float m_value;
};

// A file location: a local path or a "file:" URL (percent escapes decoded).
class KINDOVAR_EXPORT XJ_TURL : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TURL"; }
    explicit XJ_TURL(std::string url = {}) : m_url(std::move(url)) {}
    const std::string& value() const { return m_url; }
    // The local file name as UTF-8; throws std::invalid_argument for a URL of another scheme
    // or a malformed escape.
    std::string LocalName() const;
private:
    std::string m_url;
};

// Any value, shared between copies; empty when it holds nothing.
class KINDOVAR_EXPORT XJ_TAny {
public:
    XJ_TAny() = default;
    XJ_TAny(std::shared_ptr<XJ_TObject> value) : m_value(std::move(value)) {}
    template <class T> static XJ_TAny of(T value) { return XJ_TAny(std::make_shared<T>(std::move(value))); }
    XJ_TObject* get() const { return m_value.get(); }
    bool empty() const { return !m_value; }
    // The value as T; throws std::bad_cast when it holds no T.
    template <class T> const T& as() const
    {
        const T* value = dynamic_cast<const T*>(m_value.get());
        if (!value)
            throw std::bad_cast();
        return *value;
    }
private:
    std::shared_ptr<XJ_TObject> m_value;
};

// An ordered list of values.
class KINDOVAR_EXPORT XJ_TArray : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TArray"; }
    XJ_TArray() = default;
    XJ_TArray(std::initializer_list<XJ_TAny> items) : m_items(items) {}
    void append(XJ_TAny item) { m_items.push_back(std::move(item)); }
    std::size_t Count() const { return m_items.size(); }
    // Throws std::out_of_range past the end.
    const XJ_TAny& operator[](std::size_t index) const { return m_items.at(index); }
private:
    std::vector<XJ_TAny> m_items;
};

// Named values in key order; setting a key again replaces its value. Values are shared
// between copies of a dictionary.
class KINDOVAR_EXPORT XJ_TDict : public XJ_TObject {
public:
    const char* ClassName() const override { return "XJ_TDict"; }
    void set(const std::string& key, std::shared_ptr<XJ_TObject> value);
    // The value under key, or null.
    XJ_TObject* get(const std::string& key) const;
    bool contains(const std::string& key) const { return m_items.count(key) != 0; }
    bool remove(const std::string& key) { return m_items.erase(key) != 0; }
    std::size_t size() const { return m_items.size(); }
    std::vector<std::string> keys() const;
    void clear() { m_items.clear(); }

private:
    std::map<std::string, std::shared_ptr<XJ_TObject>> m_items;
};
