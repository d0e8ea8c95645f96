// Curve files of a calculation run: names, existence checks and saving through the DGC curve.
#include "CVCALC_CCalculatedCurves.h"

#include <filesystem>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Cadrillo/Cadrillo.h>

#include "CVCALC_CDGCCurve.h"

namespace CorvaneCalculator {

namespace {

const std::size_t kNameBuffer = 4096;

bool hasSeparator(const std::string& text)
{
    return text.find('/') != std::string::npos || text.find('\\') != std::string::npos;
}

} // namespace

int CVCALC_CCalculatedCurves::Init(bool save, bool overwrite, const std::string& name,
                                   const std::vector<CVCALC_CInk>& inks)
{
    mCompensationFiles.clear();
    mReferenceFiles.clear();
    if (hasSeparator(name) || name.find("..") != std::string::npos) {
        mOpen = false;
        mError = kErrorName;
        return kErrorName;
    }
    mSave = save;
    mOverwrite = overwrite;
    mError = 0;
    mName = name;
    for (const CVCALC_CInk& ink : inks) {
        mCompensationFiles.emplace(ink, std::string());
        mReferenceFiles.emplace(ink, std::string());
    }
    mOpen = true;
    return 0;
}

int CVCALC_CCalculatedCurves::BuildCurveFileName(const CVCALC_CInk& ink, const std::string& runName,
                                                 unsigned int kind, std::string& name) const
{
    name.clear();
    if (kind > eCompGray)
        return kErrorKind;
    // An ink name is no path: its separators would leave the curve folder.
    std::string inkName = ink.GetInkName();
    for (char& c : inkName)
        if (c == '/' || c == '\\')
            c = '_';
    CErrorHandler::Format(name, IsReferenceCurveKind(kind) ? "%s_%s_%s" : "%s_%s_%s.dgc", runName.c_str(),
                          kCalculatedCurveKindNames[kind], inkName.c_str());
    return 0;
}

int CVCALC_CCalculatedCurves::StoreCurve(CVCALC_CDGCCurve& curve, const CVCALC_CInk& ink, unsigned int kind,
                                         const std::string& annotation)
{
    if (mError != 0)
        return mError;
    if (!mOpen || mCompensationFiles.count(ink) == 0)
        return mError = kErrorNotOpen;
    std::string fileName;
    if (BuildCurveFileName(ink, mName, kind, fileName) != 0)
        return mError = kErrorKind;
    const std::string fullName = (std::filesystem::path(curve.GetRootDir()) / fileName).string();
    char found[kNameBuffer] = {0};
    if (ffspec_n(found, sizeof found, fullName.c_str(), nullptr) != 0 && !mOverwrite)
        return mError = kErrorExists;
    if (!mSave)
        return 0;
    if (curve.SaveAs(fileName, annotation, IsReferenceCurveKind(kind)) != 0)
        return mError = kErrorSave;
    (IsReferenceCurveKind(kind) ? mReferenceFiles : mCompensationFiles)[ink] = fileName;
    return 0;
}

std::string CVCALC_CCalculatedCurves::GetCurveFileName(const CVCALC_CInk& ink, unsigned int kind) const
{
    if (!mOpen || mError != 0 || mCompensationFiles.count(ink) == 0)
        return std::string();
    const auto& files = IsReferenceCurveKind(kind) ? mReferenceFiles : mCompensationFiles;
    const auto found = files.find(ink);
    return found == files.end() ? std::string() : found->second;
}

int CVCALC_CCalculatedCurves::GetCurves(std::vector<std::string>& first, std::vector<std::string>& second) const
{
    first.clear();
    second.clear();
    if (mError != 0)
        return mError;
    for (const auto& entry : mCompensationFiles) {
        first.push_back(entry.second);
        second.push_back(entry.second);
    }
    return 0;
}

} // namespace CorvaneCalculator
