// Fuzz entry: one separation file through the converter into a PPF, in every encoding.
#include <Plorvex/PlorvexConverter.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestSupport::FuzzInputFile input("separation.tif");
    static Plorvex::PlorvexConverter* converter = [] {
        auto* made = new Plorvex::PlorvexConverter;
        XJ_TArray names, paths;
        names.append(XJ_TAny::of(XJ_TString("Black")));
        paths.append(XJ_TAny::of(XJ_TURL(input.path().string())));
        made->AddSheet(names, paths, {}, {});
        XJ_TDict required;
        required.set("CIP3AdmJobName", std::make_shared<XJ_TString>("Fuzz"));
        made->SetRequiredParameters(0, required);
        return made;
    }();
    const XJ_TURL target((input.path().parent_path() / "out.ppf").string());
    input.write(data, size);
    converter->SetCompression(size % 2 ? Plorvex::PlorvexConverter::RunLength : Plorvex::PlorvexConverter::None);
    converter->SetEncoding(static_cast<Plorvex::PlorvexConverter::CIP3Encoding>(size % 3));
    try {
        converter->CreateCIP3File(target);
    } catch (const XJ_ECIP3Exception&) {
        // Refused input, reported through the converter's exception.
    }
    return 0;
}
