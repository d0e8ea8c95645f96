// Where the calculation library keeps its files: one folder per kind (curve-set templates,
// curve sets, tone target curves, characterisation data, gray target presets, CGATS layouts),
// with the kind's extension and a listing of the files of that kind.
//
// Process-wide, created on first use; no locking (the library runs on its caller's thread).
// Operations return 0 or an error code and print a one-line diagnostic to standard output that
// begins with the qualified function name.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>

namespace CorvaneCalculator {

class BRIMTAL_EXPORT CVCALC_CFileSpecs {
public:
    // Status of a missing installation (neither application data folder nor XJ_DATA_MONDAVEL).
    static const int kNotInstalled = -53;
    // Resource types of the curve library's listings.
    static const int kCurveSetResourceType = 64;
    static const int kToneCurveResourceType = 16;

    static CVCALC_CFileSpecs* GetInstance();

    CVCALC_CFileSpecs(const CVCALC_CFileSpecs&) = delete;
    CVCALC_CFileSpecs& operator=(const CVCALC_CFileSpecs&) = delete;

    // A non-empty folder is stored as given; an empty one selects the default, leaving the
    // stored folder unchanged when the default cannot be determined.
    int SetCVCurveSetTemplate_Path(const std::string& folder);
    int SetCVCurveSet_Path(const std::string& folder);
    int SetToneTargetCurve_Path(const std::string& folder);
    int SetCharsetTarget_Path(const std::string& folder);
    int SetGrayTarget_Path(const std::string& folder);
    int SetCGATSLayout_Path(const std::string& folder);

    int GetCVCurveSetTemplate_DefaultPath(std::string& folder);
    int GetCVCurveSet_DefaultPath(std::string& folder);
    int GetToneTargetCurve_DefaultPath(std::string& folder);
    int GetCharsetTarget_DefaultPath(std::string& folder);
    int GetGrayTarget_DefaultPath(std::string& folder);
    int GetCGATSLayout_DefaultPath(std::string& folder);

    // The stored folder and the kind's extension.
    int GetCVCurveSetTemplate_Spec(std::string& folder, std::string& extension) const;
    int GetCVCurveSet_Spec(std::string& folder, std::string& extension) const;
    int GetToneTargetCurve_Spec(std::string& folder, std::string& extension) const;
    int GetCharsetTarget_Spec(std::string& folder, std::string& extension) const;
    int GetGrayTarget_Spec(std::string& folder, std::string& extension) const;
    int GetCGATSLayout_Spec(std::string& folder, std::string& extension) const;

    // Folder and extension as the spec getters give them, and the file names of that kind.
    int GetListOfCVCurveSetTemplates(std::vector<std::string>& list, std::string& folder,
                                     std::string& extension);
    int GetListOfCVCurveSets(std::vector<std::string>& list, std::string& folder, std::string& extension);
    int GetListOfToneTargetCurves(std::vector<std::string>& list, std::string& folder,
                                  std::string& extension);
    int GetListOfCharsetTargets(std::vector<std::string>& list, std::string& folder, std::string& extension);
    int GetListOfGrayTargets(std::vector<std::string>& list, std::string& folder, std::string& extension);
    int GetListOfCGATSLayouts(std::vector<std::string>& list, std::string& folder, std::string& extension);

    // The folder set with cvcalc_setDefaultApplicationPath as stored, else XJ_DATA_MONDAVEL
    // with "/" at its end; kNotInstalled when neither is set.
    int GetApplicationDataPath(std::string& folder);
    // The curve library's resources of a type in folder (64 curve sets, 16 refdgc curves).
    int GetListOfFiles_FromSarnith(int type, const std::string& folder, std::vector<std::string>& list);
    // "name.type" of the files in folder with one of the extensions (";"-separated, at most 5,
    // the text cut to 511 characters), in extension order; names match ignoring case.
    int GetListOfFiles_FromFolder(const std::string& folder, const std::string& extensions,
                                  std::vector<std::string>& list);

private:
    CVCALC_CFileSpecs();
    // The curve library's root folder: 0, the library's error or kNotInstalled.
    int curveLibraryRoot(std::string& folder, const char* function);

    std::string mCurveSetTemplatePath;
    std::string mCurveSetPath;
    std::string mToneTargetCurvePath;
    std::string mCharsetTargetPath;
    std::string mGrayTargetPath;
    std::string mCGATSLayoutPath;
};

} // namespace CorvaneCalculator
