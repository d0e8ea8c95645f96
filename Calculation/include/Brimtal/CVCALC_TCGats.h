// One CGATS measurement or chart file on top of the colour kernel's chart class: its sample
// identifiers and names, samples and tint values in the library's types, layout rows and
// columns, information tags, ink detection, and new charts merged from measurements.
//
// Every failure is recorded in the caller's CErrorHandler; nothing is thrown. All sample access
// works on the first data set (set 0). Tint values are the kernel's percentages.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <Nucleorin/TCgats.h>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CInk.h>

class TOneMeasurement;

namespace CorvaneCalculator {

class CErrorHandler;

class BRIMTAL_EXPORT CVCALC_TCGats : public TCgats {
public:
    // The header items the system reads and writes as a group.
    struct TInfoTags {
        std::string created;
        std::string originator;
        std::string fileDescriptor;
        std::string targetType;
        std::string version;
        std::string printingCondition;
        int screenRuling = 0;
        int outputResolution = 0;
    };

    // Loads the file at path. The handler must outlive the object; callers test hasError()
    // on it afterwards to learn whether the file loaded.
    CVCALC_TCGats(const char* path, CErrorHandler* errorHandler);
    // A copy of a kernel chart, known under fileName.
    CVCALC_TCGats(const TCgats* source, const char* fileName, CErrorHandler* errorHandler);
    CVCALC_TCGats(const CVCALC_TCGats& other);
    CVCALC_TCGats& operator=(const CVCALC_TCGats& other);
    ~CVCALC_TCGats() override;

    // ---- File and samples
    const std::string& getCgatsFileName() const { return mCgatsFileName; }
    // The handler the object was made with; null when none was given.
    CErrorHandler* GetErrorHandler() const { return mErrorHandler; }
    // While not empty these take the place of the file's first samples in getSample.
    void setSamples(const std::vector<CVCALC_CColorSample>& samples);
    // 1 when a sample was delivered, 0 when not (sample untouched past the file's samples).
    int getSample(int index, CVCALC_CColorSample& sample) const;
    // The sample's tint values (percent), one per ink channel: 0, or the handler's event number.
    int getSampleCoordinates(int index, CVCALC_CColorComposition& composition) const;
    // The same into the caller's array of getNrInkChannels() values: the kernel's result code.
    int getSampleCoordinates(int index, double** values) const;
    // Process colours when there are any, else spot colours.
    int getNrInkChannels() const;
    // 0, or the Error (-1001) recorded for the first row that cannot be a patch, naming the
    // row, its SAMPLE_ID, the field and path: a tint, a Lab or XYZ value or a spectral band
    // that is no finite number, a colour no instrument measures (an XYZ component below 0, Y of
    // 0, L* below 0, a Lab value whose XYZ is not finite, a colour whose conversion to XYZ and
    // Lab is not finite), and, when tintsInRange, a tint outside 0 to 100 percent. A lightness
    // above 100 (a brightened paper) is a colour.
    int refuseUnusableRows(const std::string& path, bool tintsInRange) const;

    // ---- Identifiers and names (exact, case-sensitive texts)
    const char* getSampleID(int index) const;
    const char* getSampleNAME(int index) const;
    // The index of the first equal entry, -1 when none.
    int getSampleIDIndex(const char* id) const;
    int getSampleNAMEIndex(const char* name) const;
    bool hasSampleIDs() const { return !mSampleIDs.empty(); }
    bool hasSampleNAMEs() const { return !mSampleNames.empty(); }

    // ---- Layout and header
    // Rows and columns of the chart from the layout keywords and the sample count; returns 0.
    int GetRowsCols(int& rows, int& cols) const;
    // "value (text)" or the value of FILE_DESCRIPTOR, else DESCRIPTOR; "" when neither is
    // present. Valid until the next call of GetFileDescriptor on the same thread.
    const char* GetFileDescriptor() const;
    // The informative header keywords (kernel numbers 6 to 20) present: the number listed.
    int GetFileInfo(std::vector<std::string>& names, std::vector<std::string>& values) const;

    // ---- Information tags and the system's keywords
    TInfoTags getInfoTags() const;
    // Writes the non-empty texts and the positive numbers; the others leave the file as it is.
    void setInfoTags(const TInfoTags& tags);
    int setPrintingConditionDescription(const std::string& description);
    const char* getPrintingConditionDescription() const;
    int setScreenRuling(int ruling);
    int setOutputResolution(int resolution);
    // 1 and the value when the keyword holds a decimal integer, else 0 and value 0.
    int getScreenRuling(int& value) const;
    int getOutputResolution(int& value) const;
    // The value text of any keyword, null when absent.
    const char* getCustomTagValue(const char* name) const;

    // ---- Inks
    // The inks of the file in channel order: predefined ink set, channel descriptions, or
    // recognised from the solids and mapped onto candidates (null: the nine standard inks).
    // The channel count on success; 0 when the result does not fit the channels (list empty);
    // -1 when nothing was recognised and the descriptions do not fit (list holds them); -2 when
    // recognised inks could not all be mapped (list holds the partial mapping).
    int getInksInCGATS(std::vector<CVCALC_CInk>& inks, const std::vector<CVCALC_CInk>* candidates,
                       bool force) const;
    // Assigns each ink of inks to an ink of setOfInks, by identity first, then by colour
    // distance; unassigned entries are OtherInks. byColour receives the number assigned by
    // colour; returns the number assigned in all.
    static int mapInksToSetOfInks(const std::vector<CVCALC_CInk>& inks,
                                  const std::vector<CVCALC_CInk>& setOfInks, std::vector<CVCALC_CInk>& mapped,
                                  int& byColour);

    // ---- New charts (called on the layout; the caller owns and deletes *output)
    // One measurement per layout sample in layout order.
    int MakeCGATSFromMeasurement(const std::vector<const TOneMeasurement*>& measurements,
                                 const std::vector<CVCALC_CInk>& inks, CVCALC_TCGats** output) const;
    // The measured file's samples placed on this layout by position, identifier or name.
    int MergeCGATSData(const CVCALC_TCGats* measured, int byPosition, int mapInks,
                       const std::vector<CVCALC_CInk>* candidates, CVCALC_TCGats** output) const;
    // Prepared tables: compositions (null: the layout's) and measurements per layout sample.
    int MergeCGATSData(const std::vector<CVCALC_CColorComposition>* compositions,
                       const std::vector<std::shared_ptr<TOneMeasurement>>& measurements, int mapInks,
                       const std::vector<CVCALC_CInk>* candidates, bool useIDs, bool useNames,
                       CVCALC_TCGats** output) const;
    // Called on a measured CMYK chart: merges it onto the standard layout its name and sample
    // count select. 0 with *output null when no layout fits.
    int CreateCMYKMappedCgats(const std::vector<CVCALC_CInk>& inks, CVCALC_TCGats** output) const;

protected:
    // Passes code to the kernel; true (and an Error event) when the kernel then holds an error.
    bool SetErrorCode(int code) const;

private:
    void buildSampleLists();
    // The caller's handler; a handler of the thread's own when the object was made without one.
    CErrorHandler* handler() const;
    // A layout keyword by the kernel's number read as a leading decimal integer.
    int keywordInteger(int number, int fallback) const;
    std::vector<CVCALC_CInk> collectInksFromCustomDefinitions() const;
    int ConvertColorDescriptionToInk(const char* description, CVCALC_CInk& ink) const;
    // The kernel's tint values of one sample (percent): the kernel's result code.
    int readCoordinates(int index, std::vector<double>& values) const;
    CVCALC_TCGats* newMergedChart(TCgats& chart, int inkSet, const char* function) const;

    CErrorHandler* mErrorHandler;
    std::vector<std::string> mSampleIDs;
    std::vector<std::string> mSampleNames;
    std::vector<CVCALC_CColorSample> mSamples;
    std::string mCgatsFileName;
    // First index of each identifier and name.
    std::unordered_map<std::string, int> mSampleIDIndex;
    std::unordered_map<std::string, int> mSampleNameIndex;
};

} // namespace CorvaneCalculator
