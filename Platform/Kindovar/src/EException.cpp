// The base exception of the exception family.
#include <Kindovar/EException.h>

#include <cstring>

XJ_IInterface::~XJ_IInterface() = default;

bool XJ_IInterface::HasInterface(const char* name) const
{
    return name && std::strcmp(name, "XJ_IInterface") == 0;
}

XJ_EException::XJ_EException(const XJ_TString& message) : m_message(message) {}
XJ_EException::~XJ_EException() = default;

XJ_TClass* XJ_EException::XJ_ClassObject()
{
    return XJ_TClass::GetClassObject(false, XJ_ClassName(), sizeof(XJ_EException), nullptr,
                                     [] { return static_cast<XJ_TObject*>(new XJ_EException); }, nullptr);
}

const void* XJ_EException::XJ_DynamicInfo(const char* className) const
{
    if (!className)
        return XJ_ClassObject();
    if (std::strcmp(className, XJ_ClassName()) == 0)
        return static_cast<const XJ_EException*>(this);
    return XJ_TObject::XJ_DynamicInfo(className);
}

bool XJ_EException::HasInterface(const char* name) const
{
    if (!name)
        return false;
    for (const char* known : {"XJ_IThrowable", "XJ_IPackable", "XJ_IPrintable"})
        if (std::strcmp(name, known) == 0)
            return true;
    return XJ_IInterface::HasInterface(name);
}

XJ_EException& XJ_EException::__PREPARE_FOR_THROW__(int line, const char* file)
{
    m_line = line;
    m_file = file ? file : "";
    return *this;
}

void XJ_EException::XJ_Throw() const { throw XJ_EException(*this); }

void XJ_EException::XJ_Pack(XJ_TPacker& packer) const
{
    packer.Put("message", m_message.value());
    packer.Put("file", m_file);
    packer.Put("line", std::to_string(m_line));
    packer.Put("trace", m_stackTrace);
}

void XJ_EException::XJ_Unpack(XJ_TUnpacker& unpacker)
{
    m_message = XJ_TString(unpacker.Get("message"));
    m_file = unpacker.Get("file");
    m_line = std::stoi(unpacker.Get("line"));
    m_stackTrace = unpacker.Get("trace");
}

XJ_IPackable* XJ_EException::XJ_Copy() const { return new XJ_EException(*this); }

bool XJ_EException::XJ_IsIdent(const XJ_IPackable& other) const
{
    const auto* exception = dynamic_cast<const XJ_EException*>(&other);
    return exception && std::strcmp(exception->ClassName(), ClassName()) == 0 &&
           exception->m_message.value() == m_message.value() && exception->m_file == m_file &&
           exception->m_line == m_line;
}

void XJ_EException::PrintOn(std::ostream& out) const
{
    out << ClassName() << ": " << m_message.value() << " (" << m_file << ":" << m_line << ")";
}
