// The converter's exception, a member of the base types' exception family.
#pragma once

#include <Kindovar/EException.h>
#include <Plorvex/Plorvex_export.h>

class PLORVEX_EXPORT XJ_ECIP3Exception : public XJ_EException {
public:
    XJ_ECIP3Exception();
    explicit XJ_ECIP3Exception(const XJ_TString& message);
    XJ_ECIP3Exception(const XJ_ECIP3Exception&) = default;
    XJ_ECIP3Exception& operator=(const XJ_ECIP3Exception&) = default;
    ~XJ_ECIP3Exception() override;

    static XJ_TClass* XJ_ClassObject();
    static const char* XJ_ClassName() { return "XJ_ECIP3Exception"; }
    const char* ClassName() const override { return XJ_ClassName(); }
    // No name: the class object; "XJ_ECIP3Exception": this exception; else the base's answer.
    const void* XJ_DynamicInfo(const char* className = nullptr) const override;

    void XJ_Throw() const override;
    // The base's content inside a section named after the base class.
    void XJ_Pack(XJ_TPacker& packer) const override;
    void XJ_Unpack(XJ_TUnpacker& unpacker) override;
    XJ_IPackable* XJ_Copy() const override;
};
