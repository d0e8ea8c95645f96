// The converter's exception.
#include <Plorvex/XJ_ECIP3Exception.h>

#include <cstring>
#include <new>

XJ_ECIP3Exception::XJ_ECIP3Exception() = default;
XJ_ECIP3Exception::XJ_ECIP3Exception(const XJ_TString& message) : XJ_EException(message) {}
XJ_ECIP3Exception::~XJ_ECIP3Exception() = default;

XJ_TClass* XJ_ECIP3Exception::XJ_ClassObject()
{
    return XJ_TClass::GetClassObject(false, XJ_ClassName(), sizeof(XJ_ECIP3Exception), XJ_EException::XJ_ClassObject(),
                                     [] { return static_cast<XJ_TObject*>(new XJ_ECIP3Exception); }, nullptr);
}

const void* XJ_ECIP3Exception::XJ_DynamicInfo(const char* className) const
{
    if (!className)
        return XJ_ClassObject();
    if (std::strcmp(className, XJ_ClassName()) == 0)
        return static_cast<const XJ_ECIP3Exception*>(this);
    return XJ_EException::XJ_DynamicInfo(className);
}

void XJ_ECIP3Exception::XJ_Throw() const { throw XJ_ECIP3Exception(*this); }

void XJ_ECIP3Exception::XJ_Pack(XJ_TPacker& packer) const
{
    packer.OpenSection(XJ_EException::XJ_ClassName());
    XJ_EException::XJ_Pack(packer);
    packer.CloseSection(XJ_EException::XJ_ClassName());
}

void XJ_ECIP3Exception::XJ_Unpack(XJ_TUnpacker& unpacker)
{
    unpacker.OpenSection(XJ_EException::XJ_ClassName());
    XJ_EException::XJ_Unpack(unpacker);
    unpacker.CloseSection(XJ_EException::XJ_ClassName());
}

XJ_IPackable* XJ_ECIP3Exception::XJ_Copy() const { return new (std::nothrow) XJ_ECIP3Exception(*this); }
