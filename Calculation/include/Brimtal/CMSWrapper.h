// The process-wide gateway to the colour-management library: opening it at its root, the
// density and colour-difference settings, forwarding calls with the held library handle,
// colour samples from measurements and from the ink database, and dot gain curves.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Colvarin/Types.h>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/SarnithPoint.h>

class TCgats;
class TIlluminant;
class TMeasGeom;
class TObserver;
class TOneMeasurement;

namespace CorvaneCalculator {

class CErrorHandler;

class BRIMTAL_EXPORT CMSWrapper {
public:
    // The same values as CVCALC_CLab::DeltaEDifferenceFunction.
    enum DeltaEDifferenceFunction {
        eDeltaE_CIELAB = 0,
        eDeltaE_94 = 1,
        eDeltaE_2000 = 2,
        eDeltaE_CMC11 = 3,
        eDeltaE_CMC21 = 4
    };

    // Display names indexed by DeltaEDifferenceFunction.
    static const char* const scDeltaEDifferenceFunctionnNames[5];
    // Z weight of the X - k Z tone value of cyan without spectral data.
    static const double kZ_Corr_For_XDensityConversion;

    // The one wrapper of the process, created on first use (by one thread when several ask).
    static CMSWrapper* getCMSWrapper();
    // Sets the root the wrapper opens the library at (and the start flag); reopens the
    // process-wide wrapper's library when the root differs from its current one.
    static void setCMSRoot(const std::string& root, bool initialise);

    // With a library: reopened at that library's root. Without: at the root set by setCMSRoot,
    // else at the first of XJ_CMS, XJ_DATA_CMS, XJ_DATA_CMS_V010 that is set.
    explicit CMSWrapper(const TCMSLibraryPtr* library = nullptr);
    CMSWrapper(const CMSWrapper& other) = default;
    CMSWrapper& operator=(const CMSWrapper& other) = default;
    ~CMSWrapper();

    // The held library, first reopened at its own root when reopen is true. May be empty. Safe
    // on several threads at once: each caller gets a handle of its own, which keeps its library
    // while it is held, also when another thread reopens the wrapper's meanwhile.
    TCMSLibraryPtr GetCMSLib(bool reopen);
    const std::string& GetCMSRoot() const { return cmsRoot; }
    void reloadCMS();

    // Index 0 to 8 into the library's density standard list; other values give 0.
    void setDensityFilterStandard(int standard);
    int getDensityFilterStandard() const { return densityFilterStandard; }
    std::string getDensityFilterStandardName() const;
    static const char* const* GetDensityList();
    static const char* const* GetDensityList(int& count);
    static const char* const* GetDeltaEFunctionsList();
    static const char* const* GetDeltaEFunctionsList(int& count);
    DeltaEDifferenceFunction getDeltaEFunction(bool flag) const;
    void setDeltaEFunction(bool flag, DeltaEDifferenceFunction function);
    bool getRelativeDensity() const { return relativeDensity; }
    void setRelativeDensity(bool relative) { relativeDensity = relative; }

    // The colour difference under a formula; 0 for an unknown formula.
    static double calcDeltaE(DeltaEDifferenceFunction function, const CVCALC_CLab& a, const CVCALC_CLab& b);
    // The SCTV distance of a to b: 0 or positive, growing with the difference, so that
    // distance(tint, paper) / distance(solid, paper) is the SCTV fraction.
    static double calcCTV(const CVCALC_CLab& a, const CVCALC_CLab& b);

    // ---- Calls of the colour-management library with the held handle ----------------------
    TProcPtr WRAP_TCMS_ProcDBNew(bool reopen, const char* processName);
    TIlluminant* WRAP_TCMS_GetDefaultIlluminant();
    TIlluminant* WRAP_TCMS_GetIlluminant(const char* name);
    TObserver* WRAP_TCMS_GetDefaultObserver();
    TMeasGeom* WRAP_TCMS_GetDefaultGeometry();
    int WRAP_TCMS_ProcFromLAB(const TProcPtr& process, TIlluminant* illuminant, int mode, const double* lab,
                              double* device, double* labOut, int count);
    // As WRAP_TCMS_ProcFromLAB with only the C, M and Y channels.
    int WRAP_TCMS_ProcCMYFromLAB(const TProcPtr& process, TIlluminant* illuminant, int mode,
                                 const double* lab, double* device, double* labOut, int count);
    const char* WRAP_TCMSDB_ProcScanExt(int* state, const char* procClass, const char* subType, int nInks,
                                        int minExtra, int maxExtra, const char* const* books,
                                        const char* const* names, int inOrder, int loadable, int profileType,
                                        TIlluminant* illuminant);
    std::vector<TCMS::InkInfo> WRAP_TCMSDB_ProcInkInfo(const char* processName);
    TInkPtr WRAP_TIDB_GetInk(const char* book, const char* name);
    TInkPtr WRAP_TIDB_SearchForInk(const char* book, const char* name, const char* const* books, int nBooks,
                                   char* foundBook);
    int WRAP_TIDB_GUINameToXJNameOfInk(const char* book, const char* displayName, char* name);
    int WRAP_TIDB_GUINameToXJNameOfBook(const char* displayBook, char* book);
    const char* WRAP_TIDB_Shrt2Cn(const char* book, const char* shortName);
    int WRAP_TInk_GetValue(const std::shared_ptr<const TInk>& ink, const char* space, TIlluminant* illuminant,
                           double* values, int* count);
    int WRAP_TInk_GetSquareDeltaE(const TInkPtr& a, const TInkPtr& b, TIlluminant* illuminant, int solids,
                                  int differenceFunction, int observer, double* value);
    // A new kernel chart from tables; the caller owns it.
    TCgats* WRAP_TCMS_CGATSNewExt(double scale, double offset,
                                  const std::vector<std::vector<double>>& coordinates,
                                  const std::vector<std::vector<double>>& lab,
                                  const std::vector<std::vector<double>>& xyz,
                                  const std::vector<std::vector<double>>& spectra,
                                  const std::vector<double>& waveLengths,
                                  const std::vector<std::string>& sampleNames);

    // ---- Colour samples --------------------------------------------------------------------
    // A sample from an instrument reading: XYZ, Lab, and densities from the spectrum or from
    // XYZ relative to the paper (or the illuminant white). 0; -1 without a measurement, -2 when
    // XYZ, -3 when Lab cannot be computed.
    int getMeasurementValues(const CVCALC_CInk& ink, const TOneMeasurement* measurement,
                             const TOneMeasurement* paper, TIlluminant* illuminant, TObserver* observer,
                             const TMeasGeom* geometry, CVCALC_CColorSample& sample);
    // 1 when the ink database holds the ink with profile data (then output receives it), else 0.
    int HasCMSProfile(const CVCALC_CInk& ink, TInkPtr* output);
    // The database's colour of the ink at a tint (fraction). 0, or the recorded event's number:
    // -112 ink not profiled, -4 no such tint (errors), -5 no colour (warning).
    int GetCMSSpotColorSample(const CVCALC_CInk& ink, double tint, CVCALC_CColorSample& sample,
                              CErrorHandler* errorHandler);

    // The measured tone curve of an ink in a metric from samples by tint (relative to paper and
    // solid where the metric needs it). 0, or the recorded event's number. The maximum is the
    // largest value of the solid and of the tints that are not lighter than the paper (a Y above
    // the paper's), under every metric: one patch lighter than its paper never rescales the
    // channel. Densities count only from tints whose densities are of the solid's kind (both
    // spectral or both tristimulus).
    static int CreateDotGainCurve(const CVCALC_CInk& ink, const CVCALC_CColorSample& paper,
                                  const CVCALC_CColorSample& solid, EMetric metric,
                                  const std::map<double, CVCALC_CColorSample>& tints, double& paperValue,
                                  double& solidValue, double& maxValue, double& maxTint,
                                  std::vector<SarnithPoint>& points, CErrorHandler* errorHandler);

private:
    // The held library, read and replaced only through these (atomically: curve sets on several
    // threads reopen it as they are made).
    TCMSLibraryPtr library() const;
    void setLibrary(TCMSLibraryPtr library);

    TCMSLibraryPtr cmsLib;
    std::string cmsRoot;
    int densityFilterStandard = 0;
    bool relativeDensity = true;
    DeltaEDifferenceFunction deltaEFunctionTrue = eDeltaE_CIELAB;
    DeltaEDifferenceFunction deltaEFunctionFalse = eDeltaE_CIELAB;
};

// The same as CMSWrapper::setCMSRoot.
BRIMTAL_EXPORT void cvcalc_setCMSRoot(const std::string& root, bool initialise);

} // namespace CorvaneCalculator
