// The folders, extensions and listings of the calculation library's files.
#include <Brimtal/CVCALC_CFileSpecs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <Cadrillo/Cadrillo.h>
#include <Sarnith/Sarnith.h>

#include <Brimtal/CVCALC_Utilities.h>

#include "CVCALC_CXmlParser.h"
#include "Diagnostics.h"

namespace CorvaneCalculator {

namespace {

const char* const kCurveSetExtension = ".corvx";
const char* const kToneCurveExtension = ".dgc";
const char* const kCharsetExtension = ".txt";
const char* const kGrayTargetExtension = ".preset";
const char* const kLayoutExtension = ".it8";
// The work buffer of an extension text and the number of extensions taken from it.
const std::size_t kExtensionBuffer = 512;
const int kMaxExtensions = 5;
const unsigned int kRootBuffer = 512;

std::string fileSpecsFunction(const char* function)
{
    return std::string("CorvaneCalculator::CVCALC_CFileSpecs::") + function;
}

void diagnostic(const char* format, const char* function, int code)
{
    brimtalDiagnostic(nullptr, format, fileSpecsFunction(function).c_str(), code);
}

// Frees a list of the curve library (C heap strings in a C heap array).
void freeList(char** list)
{
    if (!list)
        return;
    for (char** p = list; *p; ++p)
        std::free(*p);
    std::free(list);
}

} // namespace

const int CVCALC_CFileSpecs::kNotInstalled;
const int CVCALC_CFileSpecs::kCurveSetResourceType;
const int CVCALC_CFileSpecs::kToneCurveResourceType;

CVCALC_CFileSpecs* CVCALC_CFileSpecs::GetInstance()
{
    static CVCALC_CFileSpecs instance;
    return &instance;
}

CVCALC_CFileSpecs::CVCALC_CFileSpecs()
{
    SetCVCurveSetTemplate_Path(std::string());
    SetCVCurveSet_Path(std::string());
    SetToneTargetCurve_Path(std::string());
    SetCharsetTarget_Path(std::string());
    SetGrayTarget_Path(std::string());
    SetCGATSLayout_Path(std::string());
}

// ---- Application data path and the curve library root

int CVCALC_CFileSpecs::GetApplicationDataPath(std::string& folder)
{
    const std::string stored = cvcalc_getDefaultApplicationPath();
    if (!stored.empty()) {
        folder = stored;
        return 0;
    }
    const char* value = std::getenv("XJ_DATA_MONDAVEL");
    if (value && *value) {
        folder = value;
        if (folder.back() != '/')
            folder.push_back('/');
        return 0;
    }
    brimtalDiagnostic(nullptr, "%s: Trevalle not properly installed (XJ_DATA_MONDAVEL not defined)\n",
                      fileSpecsFunction("GetApplicationDataPath").c_str());
    return kNotInstalled;
}

int CVCALC_CFileSpecs::curveLibraryRoot(std::string& folder, const char* function)
{
    Sarnith::Sarnith_TResourceMgr* lib = CVCALC_CXmlParser::InitLibrary(nullptr);
    if (!lib) {
        int error = SarnithGetLastError(nullptr);
        if (error == 0)
            error = kNotInstalled;
        diagnostic("%s: Could not init Sarnith lib (error=%d)\n", function, error);
        return error;
    }
    char buffer[kRootBuffer] = {0};
    const unsigned int needed = SarnithGetRootDir(lib, buffer, kRootBuffer);
    SarnithExit(lib);
    if (needed != 0) {
        diagnostic("%s: Could not init Sarnith lib (error=%d)\n", function, kNotInstalled);
        return kNotInstalled;
    }
    folder = buffer;
    return 0;
}

// ---- Defaults

int CVCALC_CFileSpecs::GetCVCurveSetTemplate_DefaultPath(std::string& folder)
{
    const int r = GetApplicationDataPath(folder);
    if (r != 0)
        diagnostic("%s: Error %d in GetApplicationDataPath()\n", "GetCVCurveSetTemplate_DefaultPath", r);
    return r;
}

int CVCALC_CFileSpecs::GetCVCurveSet_DefaultPath(std::string& folder)
{
    return curveLibraryRoot(folder, "GetCVCurveSet_DefaultPath");
}

int CVCALC_CFileSpecs::GetToneTargetCurve_DefaultPath(std::string& folder)
{
    return curveLibraryRoot(folder, "GetToneTargetCurve_DefaultPath");
}

int CVCALC_CFileSpecs::GetCharsetTarget_DefaultPath(std::string& folder)
{
    const int r = GetApplicationDataPath(folder);
    if (r != 0)
        diagnostic("%s: Error %d in GetApplicationDataPath()\n", "GetCharsetTarget_DefaultPath", r);
    return r;
}

int CVCALC_CFileSpecs::GetGrayTarget_DefaultPath(std::string& folder)
{
    const int r = GetApplicationDataPath(folder);
    if (r != 0)
        diagnostic("%s: Error %d in GetApplicationDataPath()\n", "GetGrayTarget_DefaultPath", r);
    return r;
}

int CVCALC_CFileSpecs::GetCGATSLayout_DefaultPath(std::string& folder)
{
    const int r = GetApplicationDataPath(folder);
    if (r != 0)
        diagnostic("%s: Error %d in GetApplicationDataPath()\n", "GetCGATSLayout_DefaultPath", r);
    return r;
}

// ---- Setters

namespace {

// Stores folder, or the default when it is empty; the setter's line names the default step.
template <typename Default>
int setFolder(std::string& stored, const std::string& folder, Default fetchDefault, const char* setter,
              const char* step)
{
    if (!folder.empty()) {
        stored = folder;
        return 0;
    }
    std::string value;
    const int r = fetchDefault(value);
    if (r != 0) {
        brimtalDiagnostic(nullptr, "%s: Error %d in %s()\n", fileSpecsFunction(setter).c_str(), r, step);
        return r;
    }
    stored = value;
    return 0;
}

} // namespace

int CVCALC_CFileSpecs::SetCVCurveSetTemplate_Path(const std::string& folder)
{
    return setFolder(
        mCurveSetTemplatePath, folder,
        [this](std::string& f) { return GetCVCurveSetTemplate_DefaultPath(f); }, "SetCVCurveSetTemplate_Path",
        "GetCVCurveSetTemplate_DefaultSpec");
}

int CVCALC_CFileSpecs::SetCVCurveSet_Path(const std::string& folder)
{
    return setFolder(
        mCurveSetPath, folder, [this](std::string& f) { return GetCVCurveSet_DefaultPath(f); },
        "SetCVCurveSet_Path", "GetCVCurveSet_DefaultSpec");
}

int CVCALC_CFileSpecs::SetToneTargetCurve_Path(const std::string& folder)
{
    return setFolder(
        mToneTargetCurvePath, folder, [this](std::string& f) { return GetToneTargetCurve_DefaultPath(f); },
        "SetToneTargetCurve_Path", "GetToneTargetCurve_DefaultPath");
}

int CVCALC_CFileSpecs::SetCharsetTarget_Path(const std::string& folder)
{
    return setFolder(
        mCharsetTargetPath, folder, [this](std::string& f) { return GetCharsetTarget_DefaultPath(f); },
        "SetCharsetTarget_Path", "GetCharsetTarget_DefaultPath");
}

int CVCALC_CFileSpecs::SetGrayTarget_Path(const std::string& folder)
{
    return setFolder(
        mGrayTargetPath, folder, [this](std::string& f) { return GetGrayTarget_DefaultPath(f); },
        "SetGrayTarget_Path", "GetGrayTarget_DefaultPath");
}

int CVCALC_CFileSpecs::SetCGATSLayout_Path(const std::string& folder)
{
    return setFolder(
        mCGATSLayoutPath, folder, [this](std::string& f) { return GetCGATSLayout_DefaultPath(f); },
        "SetCGATSLayout_Path", "GetCGATSLayout_DefaultPath");
}

// ---- Specs

namespace {

int spec(const std::string& stored, const char* ext, std::string& folder, std::string& extension)
{
    folder = stored;
    extension = ext;
    return 0;
}

} // namespace

int CVCALC_CFileSpecs::GetCVCurveSetTemplate_Spec(std::string& folder, std::string& extension) const
{
    return spec(mCurveSetTemplatePath, kCurveSetExtension, folder, extension);
}

int CVCALC_CFileSpecs::GetCVCurveSet_Spec(std::string& folder, std::string& extension) const
{
    return spec(mCurveSetPath, kCurveSetExtension, folder, extension);
}

int CVCALC_CFileSpecs::GetToneTargetCurve_Spec(std::string& folder, std::string& extension) const
{
    return spec(mToneTargetCurvePath, kToneCurveExtension, folder, extension);
}

int CVCALC_CFileSpecs::GetCharsetTarget_Spec(std::string& folder, std::string& extension) const
{
    return spec(mCharsetTargetPath, kCharsetExtension, folder, extension);
}

int CVCALC_CFileSpecs::GetGrayTarget_Spec(std::string& folder, std::string& extension) const
{
    return spec(mGrayTargetPath, kGrayTargetExtension, folder, extension);
}

int CVCALC_CFileSpecs::GetCGATSLayout_Spec(std::string& folder, std::string& extension) const
{
    return spec(mCGATSLayoutPath, kLayoutExtension, folder, extension);
}

// ---- Listings

int CVCALC_CFileSpecs::GetListOfFiles_FromSarnith(int type, const std::string& folder,
                                                  std::vector<std::string>& list)
{
    list.clear();
    Sarnith::Sarnith_TResourceMgr* lib = CVCALC_CXmlParser::InitLibrary(folder);
    if (!lib) {
        int error = SarnithGetLastError(nullptr);
        if (error == 0)
            error = kNotInstalled;
        diagnostic("%s: Could not init Sarnith lib (error=%d)\n", "GetListOfFiles_FromSarnith", error);
        return error;
    }
    char** names = SarnithListResources(lib, type);
    SarnithExit(lib);
    if (!names) {
        brimtalDiagnostic(nullptr, "%s: WARNING! No files of type %d found at %s\n",
                          fileSpecsFunction("GetListOfFiles_FromSarnith").c_str(), type, folder.c_str());
        return 0;
    }
    for (char** p = names; *p; ++p)
        list.emplace_back(*p);
    freeList(names);
    return 0;
}

int CVCALC_CFileSpecs::GetListOfFiles_FromFolder(const std::string& folder, const std::string& extensions,
                                                 std::vector<std::string>& list)
{
    char buffer[kExtensionBuffer];
    const std::size_t length = std::min(extensions.size(), kExtensionBuffer - 1);
    std::memcpy(buffer, extensions.data(), length);
    buffer[length] = '\0';
    list.clear();
    char* parts[kMaxExtensions] = {nullptr};
    const int count = sepstr(buffer, ';', parts, kMaxExtensions);
    for (int i = 0; i < count; ++i) {
        const std::string pattern =
            folder.empty() ? std::string("*") + parts[i]
                           : (std::filesystem::path(folder) / (std::string("*") + parts[i])).generic_string();
        cdl_search* search = fsinit(0, pattern.c_str(), "");
        if (!search)
            continue;
        std::unique_ptr<char[]> found(new char[CDL_PATH_MAX]);
        std::unique_ptr<char[]> name(new char[CDL_PATH_MAX]);
        while (fsearch(search, found.get()) > 0)
            if (fparse_n(name.get(), CDL_PATH_MAX, found.get(), nullptr, "nam,type"))
                list.emplace_back(name.get());
        fsfree(search);
    }
    return 0;
}

namespace {

int listFromFolder(CVCALC_CFileSpecs& specs, const std::string& stored, const char* ext,
                   std::vector<std::string>& list, std::string& folder, std::string& extension)
{
    folder = stored;
    extension = ext;
    specs.GetListOfFiles_FromFolder(folder, extension, list);
    return 0;
}

} // namespace

int CVCALC_CFileSpecs::GetListOfCVCurveSetTemplates(std::vector<std::string>& list, std::string& folder,
                                                    std::string& extension)
{
    GetCVCurveSetTemplate_Spec(folder, extension);
    return GetListOfFiles_FromSarnith(kCurveSetResourceType, folder, list);
}

int CVCALC_CFileSpecs::GetListOfCVCurveSets(std::vector<std::string>& list, std::string& folder,
                                            std::string& extension)
{
    GetCVCurveSet_Spec(folder, extension);
    return GetListOfFiles_FromSarnith(kCurveSetResourceType, folder, list);
}

int CVCALC_CFileSpecs::GetListOfToneTargetCurves(std::vector<std::string>& list, std::string& folder,
                                                 std::string& extension)
{
    GetToneTargetCurve_Spec(folder, extension);
    return GetListOfFiles_FromSarnith(kToneCurveResourceType, folder, list);
}

int CVCALC_CFileSpecs::GetListOfCharsetTargets(std::vector<std::string>& list, std::string& folder,
                                               std::string& extension)
{
    return listFromFolder(*this, mCharsetTargetPath, kCharsetExtension, list, folder, extension);
}

int CVCALC_CFileSpecs::GetListOfGrayTargets(std::vector<std::string>& list, std::string& folder,
                                            std::string& extension)
{
    return listFromFolder(*this, mGrayTargetPath, kGrayTargetExtension, list, folder, extension);
}

int CVCALC_CFileSpecs::GetListOfCGATSLayouts(std::vector<std::string>& list, std::string& folder,
                                             std::string& extension)
{
    return listFromFolder(*this, mCGATSLayoutPath, kLayoutExtension, list, folder, extension);
}

} // namespace CorvaneCalculator
