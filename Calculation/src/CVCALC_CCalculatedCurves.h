// The record of curve files written during one calculation run: the run's name, whether curves
// are really written or replace existing files, and the file name per ink and curve kind.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CInk.h>

namespace CorvaneCalculator {

class CVCALC_CDGCCurve;

class CVCALC_CCalculatedCurves {
public:
    // By index: "Ref_Tone", "Ref_ToneAndGray", "Ref_Gray", "Comp_Tone", "Comp_ToneAndGray",
    // "Comp_Gray". Kinds below 3 are reference curves.
    enum ECurveKind {
        eRefTone = 0,
        eRefToneAndGray = 1,
        eRefGray = 2,
        eCompTone = 3,
        eCompToneAndGray = 4,
        eCompGray = 5
    };
    // Error codes of the record (not events).
    enum {
        kErrorKind = -1,
        kErrorNotOpen = -2,
        kErrorExists = -3,
        kErrorSave = -4,
        kErrorName = -5
    };

    CVCALC_CCalculatedCurves() = default;

    // Opens the record for a run: 0, or -5 (the record stays closed) for a name with a path
    // separator or "..", which would place files outside the curve folder.
    int Init(bool save, bool overwrite, const std::string& name, const std::vector<CVCALC_CInk>& inks);
    // 0 or the record's first error, which sticks until the next Init.
    int StoreCurve(CVCALC_CDGCCurve& curve, const CVCALC_CInk& ink, unsigned int kind, const std::string& annotation);
    std::string GetCurveFileName(const CVCALC_CInk& ink, unsigned int kind) const;
    // Both lists receive the compensation file names in ink order; the error field.
    int GetCurves(std::vector<std::string>& first, std::vector<std::string>& second) const;
    bool IsOpen() const { return mOpen; }
    bool HasInk(const CVCALC_CInk& ink) const { return mOpen && mCompensationFiles.count(ink) > 0; }
    void SetCalculated(bool open) { mOpen = open; }
    int GetError() const { return mError; }
    const std::string& GetName() const { return mName; }
    static bool IsReferenceCurveKind(unsigned int kind) { return kind < eCompTone; }
    // 0 with the file name in name, or -1 for a kind above 5 (name empty).
    int BuildCurveFileName(const CVCALC_CInk& ink, const std::string& runName, unsigned int kind,
                           std::string& name) const;

private:
    bool mOpen = false;
    bool mOverwrite = false;
    bool mSave = false;
    std::string mName = "tmp";
    std::map<CVCALC_CInk, std::string> mCompensationFiles;
    std::map<CVCALC_CInk, std::string> mReferenceFiles;
    int mError = 0;
};

} // namespace CorvaneCalculator
