// CTestSheet_Priv: the test sheet with its bands, grid geometry, position table, layout
// properties, sheet data, output description and generator.
#pragma once

#include "FileBasedTestSheetData.h"
#include "Generator.h"
#include "OutputFileSpecs_Priv.h"
#include "TsdSheet.h"

#include <Gantrel/TestSheet.h>

#include <memory>
#include <string>
#include <vector>

class CSampleContents_Priv;

namespace Gantrel {

// What the layout needs to know of captions and images; tests put a stand-in in its place.
class CLayoutMeasurer {
public:
    virtual ~CLayoutMeasurer() = default;
    // The caption of the sample at its current character height, in millimetres, at the output
    // resolution; 0 or the error number recorded in handler.
    virtual int MeasureCaption(CQN_ErrorHandler& handler, CSampleContents_Priv& sample, double resolution,
                               double& width, double& height) = 0;
    // The sample's image size in millimetres at the resolution.
    virtual void ImageSize(const CSampleContents_Priv& sample, double resolution, double& width, double& height);
};

// The measurer the sheets use: the caption drawing kit of the library.
CLayoutMeasurer& DefaultLayoutMeasurer();

} // namespace Gantrel

class CTestSheet_Priv : public CTestSheet, public CTsdSheet {
public:
    static constexpr int kMaxPositions = 1000;
    enum Corner { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

    struct PositionRow {
        int sample = -1;
        int textPosition = 0;
        double charSize = 0.0;
        double captionWidth = 0.0;
        double captionHeight = 0.0;
        int imageGroup = -1;
        double imageWidth = 0.0;
        double imageHeight = 0.0;
        double contentWidth = 0.0;
        double contentHeight = 0.0;
    };

    CTestSheet_Priv(CQN_ErrorHandler* handler, const char* versionText);
    ~CTestSheet_Priv() override;

    // ---- The exported interface (in its order) --------------------------------------------------
    void ResetSampleReferences() override;
    int TestSheet_SetDefaults() override;
    int CopyAllReferences(const char* folder) override;
    int CheckAllReferences(bool quiet, std::string* report, int* imageCount) override;
    int CopyFromTestSheet(const char* templateFolder, const char* templateName, const char* newFolder) override;
    int CreateNewTestSheet(const char* folder, const char* name) override;
    int LoadTestSheet(const char* folder, const char* name, const char* outputFolder, int ignored) override;
    int ScaleTestSheet(const char* title, double resolution, double width, double height, bool useHeaderHeight,
                       double headerHeight, double footerHeight, double marginWidth, double grabHeight, int rotation,
                       int mirror, int negative, double cornerImageSize, bool keepAspect) override;
    int SetAllScreenSamplesScreen(const char* dotCode, double angle, double ruling, double rulingOffset,
                                  double rulingResolution, const char* curveSpec) override;
    int ChangeTestSheet(int outputFormat, const char* folder, const char* name, const std::string* title,
                        const char* outputFolder, double width, double height, double resolution, int rotation,
                        int mirror, int negative, int forceSolid, const CLayoutProperties* layout) override;
    void SetForceSolid(int value) override;
    const char* GetTSDFileName() override;
    const char* GetDataInPath() override;
    const char* GetTSDFullPath() override;
    const char* GetTestSheetTitle() override;
    bool IsValid() override;
    bool HasScreenSamplePositions() override;
    int SetLayoutProperties(const CLayoutProperties* properties) override;
    const CLayoutProperties* GetLayoutProperties() override;
    int AutoLayout() override;
    bool IsScreenSampleEmpty(int position) override;
    int LoadScreenSample(int position, ScrResMgr* manager, screntry* entry) override;
    void DeleteScreenSample(int position) override;
    int CreateScreenSample(int position, const char* imageName, const std::string* title) override;
    int CopyScreenSampleParams(int destination, int source, bool relayout) override;
    int SwapScreenSampleParams(int first, int second, bool keepSource) override;
    int SetScreenSampleBasicScreen(int position, const char* dotCode, double angle, double ruling,
                                   ScrResMgr* manager) override;
    int SetScreenSampleScreen(int position, double angle, double ruling, ScrResMgr* manager) override;
    int UpdateScreenSampleData(int position, const char* imageName, const std::string* title, int textPosition,
                               double scaleH, double scaleV) override;
    int ReplacePatternFilename_AtSameSize(int position, const char* imageName, bool keepAspect) override;
    int SetPatternFilename(int position, const char* imageName) override;
    int SetScreenSampleScale(int position, double scaleH, double scaleV) override;
    int SetScreenSampleTextpos(int position, int textPosition) override;
    int GetSampleCurveInfo(int position, CorvaneCurveParameters* out) override;
    int GetSampleCurveInfo(int position, int* apply, char* letter, int* number, double* minimum,
                           double* maximum) override;
    // 8-bit previews of a bitmap sample (one byte a pixel, 255 ink), allocated with malloc.
    int CreateBMPImagePreview(CSampleContents_Priv* sample, int width, int height, unsigned char** buffer, int* size);
    int CreateCTImagePreview(CSampleContents_Priv* sample, int width, int height, unsigned char** buffer, int* size);
    int SetSampleCurveInfo(int position, const CorvaneCurveParameters* curve) override;
    int SetSampleCurveInfo(int position, int apply, int letter, int number, double packedMinimum,
                           double packedMaximum) override;
    void GetScreenSampleBounds(int position, double* left, double* right, double* bottom, double* top, double* scaleH,
                               double* scaleV) override;
    CSampleContents* GetScreenSample(int position) override;
    double GetScreenSampleAngle(int position) override;
    double GetScreenSampleRuling(int position) override;
    int CreateSamplePreview(int position, int width, int height, unsigned char** buffer, int* size,
                            int ignored) override;
    std::string GetScreenSampleScreenInfo(int position) override;
    int GetScreenSampleTextBounds(int position, double* captionWidth, double* captionHeight, double* factor) override;
    int SetScreenSampleTitle(int position, const char* title, bool relayout) override;
    std::string GetScreenSampleInfoText(int position) override;
    int GetScreenSampleAutoScreenInfoFlags(int position) override;
    int SetScreenSampleAutoText(int position, int flags) override;
    int UpdateAutoTexts(int position) override;
    int GetScreenSampleNumberOfTextLines(int position, bool withAutoText) override;
    std::string GetScreenSampleTextLine(int position, int line, bool withAutoLines) override;
    std::string GetScreenSampleAutoText(int position, bool updateAutoText) override;
    std::string GetScreenSampleTitleText(int position) override;
    void PrintTestSheetInfo(int detail) override;
    int GetNumberOfScreenSamples() override;
    const void* GetSampleContentsEffectParameters(int position) override;
    int SetSampleContentsEffectParameters(int position, const void* parameters) override;
    void SetRulingUnits(const char* units) override;
    const char* GetRulingUnits() override;
    int GetImageSizeInfo(const char* imageName, double resolution, int* widthPixels, int* heightPixels,
                         double* widthMM, double* heightMM) override;
    int GetScreenSampleImageSize(int position, double resolution, int* widthPixels, int* heightPixels,
                                 double* widthMM, double* heightMM) override;
    int GetForceSolid() override;
    int GetScreenSampleDescription(int position, std::string* out, const char* unit) override;
    const char* GetScreenSampleImageName(int position) override;
    CLENOutputFileSpecs* GetLENOutputFileSpecs() override;
    CTIFFOutputFileSpecs* GetTIFFOutputFileSpecs() override;
    COutputFileSpecs_Priv* GetOutputFileSpecs() override; // also the description file's
    double GetOutputResolution() override;
    int SetFullOutputFileName(const char* path, bool versioned) override;
    int ChangeOutputFileFormat(int outputFormat) override;
    int GenerateTSDFile(const char* folder, const char* name) override;
    int GenerateOutput(ProgressFunction progress, bool writeMap, const char* outputName, bool versioned) override;
    CQN_ErrorHandler* GetErrorHandler() override;

    // ---- The description file's side (CTsdSheet) ----------------------------------------------
    int SetOutputFileFormat(int format, const char* folder, const char* name) override;
    int TSDRead_ExtraTestsheetOptions(rdb_db* db) override;
    // The layout topic's items; a refused value raises RefusedValue (TsdItems.h).
    int ReadLayoutTopic(rdb_db* db);
    int TSDWrite_ExtraTestsheetOptions(rdb_db* db, int fileId) override;
    int TSDRead_ExtraSampleOptions(rdb_db* db, int index, const char* topic) override;
    int TSDWrite_ExtraSampleOptions(rdb_db* db, int fileId, int index, const char* topic) override;

    // ---- Layout -------------------------------------------------------------------------------
    int SetupScreenSamplesLayout(const CLayoutProperties* replacement, bool prepareOnly, int editedPosition);
    int SetSelectedSample(int position);
    int GroupEqualImages();
    int CalcOptimalScreenSampleBounds(bool storeTextPosition, bool limitCharSize, double charSizeLimit);
    int CalcOptimalScreenSampleBounds_ImageGroup(int group, bool apply, bool limitCharSize, double charSizeLimit,
                                                 double* charSize, int* textPosition);
    int CalcOptimalScreenSampleBound_AllLayouts(int position, bool limitCharSize, double charSizeLimit,
                                                int* textPosition, double* charSize);
    int CalcOptimalScreenSampleBound_LayoutToImage(int position, bool limitCharSize, double charSizeLimit,
                                                   int* textPosition);
    int CalcOptimalScreenSampleBound_LayoutToGrid(int position, bool limitCharSize, double charSizeLimit,
                                                  int* textPosition);
    int AlignTextBounds();
    int AdaptScreenSampleBounds();
    bool UseEqualImageScale(int position);
    int FindImageGroup(const char* imageName) const;

    // ---- Bands ----------------------------------------------------------------------------------
    int SetupTestSheetHeader();
    int SetupTestSheetFooter();
    int SetupTestSheetMargins();
    int SetupTestSheetCorners(double* cornerColumnWidth);
    int UpdateHeaderVariableContents();
    int UpdateMarginLayout();
    int UpdateHeaderLayout();
    int UpdateFooterLayout();

    // ---- Life cycle -----------------------------------------------------------------------------
    int SortAndCleanupScreenSamples();
    int CopyImageFile(const char* source, const char* destination);
    // The name the sheet bitmap's backing file gets for an output name ("" without a file).
    std::string MapFileName(bool writeMap) const;

    // ---- Inside the library and for the tests -----------------------------------------------------
    void SetLayoutMeasurer(Gantrel::CLayoutMeasurer* measurer);
    const PositionRow& GetPositionRow(int position) const { return m_rows[position]; }
    CFileBased_TestSheetData& SheetData() { return m_data; }
    // The list index of the sample at an occupied grid position, else -1.
    int SampleIndexAt(int position) const;
    // The sample at a grid position that is occupied by a non-empty sample, else null.
    CSampleContents_Priv* OccupiedSample(int position) const;
    CSampleContents_Priv* SampleAt(int listIndex) const;
    int NumberOfPositions() const { return m_positions; }
    const std::vector<std::string>& ImageNames() const { return m_imageNames; }
    double HeaderBandHeight() const { return m_headerBand; }
    double FooterBandHeight() const { return m_footerBand; }
    double LeftBandWidth() const { return m_leftBand; }
    double GrabHeight() const { return m_grab; }
    double AutoCharSize() const { return m_autoCharSize; }
    int HeaderLogoRef() const { return m_headerLogo; }
    int HeaderTitleRef() const { return m_headerTitle; }
    int FooterRef() const { return m_footer; }
    int LeftMarginRef() const { return m_leftMargin; }
    int RightMarginRef() const { return m_rightMargin; }
    int CornerRef(int corner) const { return m_corners[corner]; }
    int SelectedPosition() const { return m_selectedPosition; }

private:
    bool InGrid(int position) const { return position >= 0 && position < m_positions && position < kMaxPositions; }
    double PageWidth() const;
    double PageHeight() const;
    void ImageSizeMm(const CSampleContents_Priv& sample, double& width, double& height) const;
    // Measures the caption at charSize, which is first held within what the drawing layer draws
    // and so gives back the size measured at. A size of no pixel, or a caption the measurer cannot
    // measure (a warning says so), gets no size: the sample is laid out without a caption box.
    int MeasureCaption(CSampleContents_Priv& sample, double& charSize, double& width, double& height);
    int RemoveSpecial(int& reference);
    int AddSpecial(int& reference, const char* where, const char* message);
    // The existing contone image name of a special sample, else the default.
    std::string SpecialImageName(int reference, const char* fallback) const;
    int LoadSpecialImage(int reference, const std::string& name, const char* where, const char* message);
    void SetBandScreen(int reference, const char* envPrefix);
    std::string ReferenceLabel(int listIndex, bool cornersAsSamples) const;
    int RemapGrid(int newRows, int newCols);
    int SortedSpecial(int& reference, int& next);

    // 1. error handler
    CQN_ErrorHandler* m_handler;
    // 2. bands
    int m_headerLogo = -1;
    int m_headerTitle = -1;
    double m_headerBand = 0.0;
    int m_footer = -1;
    double m_footerBand = 0.0;
    int m_leftMargin = -1;
    int m_rightMargin = -1;
    double m_leftBand = 0.0;
    double m_grab = 0.0;
    int m_corners[4] = {-1, -1, -1, -1};
    // 3. grid geometry
    int m_positions = 0;
    double m_usableWidth = 0.0;
    double m_usableHeight = 0.0;
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;
    double m_currentX = 0.0;
    double m_lowestBottom = 0.0;
    double m_rowTop = 0.0;
    double m_autoCharSize = 0.0;
    // 4. selected sample
    double m_selectedScaleH = 1.0;
    double m_selectedScaleV = 1.0;
    int m_selectedTextPosition = 0;
    int m_selectedPosition = -1;
    int m_selectedGroup = -1;
    int m_selectedFlags = -1;
    CSampleContents_Priv* m_selectedSample = nullptr;
    // 5. layout properties
    CLayoutProperties m_layout;
    // 6. generator
    CGantrel m_generator;
    // 7. sheet data
    CFileBased_TestSheetData m_data;
    // 8. output description
    std::unique_ptr<COutputFileSpecs_Priv> m_specs;
    // 9. position table
    std::vector<PositionRow> m_rows;
    // 10. image-name list
    std::vector<std::string> m_imageNames;

    Gantrel::CLayoutMeasurer* m_measurer;
};
