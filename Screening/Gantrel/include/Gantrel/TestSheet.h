// The test sheet as outside hosts see it: the factory, the layout properties and the operations
// that describe, lay out, load, save and render one sheet. Operations that return int give 0 on
// success, else the error number recorded in the sheet's CQN_ErrorHandler.
#pragma once

#include <Gantrel/Gantrel_export.h>

#include <string>

class CQN_ErrorHandler;
class CorvaneCurveParameters;
class CSampleContents;
class COutputFileSpecs;
class CTIFFOutputFileSpecs;
class CLENOutputFileSpecs;
class ScrResMgr;
struct screntry;

class GANTREL_EXPORT CTestSheet {
public:
    static const int kSCREENINFOTYPE_DEFAULT;
    static const int kSCREENINFOTYPE_NOCORVANE;
    static const int kSCREENINFOTYPE_CORVANE_ONLYBUMP;
    static const char* const kTESTSHEET_LOGO_IMAGE;
    static const char* const kTESTSHEET_FOOTER_IMAGE;
    static const char* const kTESTSHEET_MARGIN_IMAGE;

    using ProgressFunction = void (*)(int percent, const char* text);

    // How the grid, the captions and the bands of a sheet are laid out.
    class GANTREL_EXPORT CLayoutProperties {
    public:
        CLayoutProperties();
        CLayoutProperties(const CLayoutProperties& other);
        CLayoutProperties& operator=(const CLayoutProperties& other);
        // Empty texts, every number 0.
        void Reset();

        char sizeUnits[32];
        char rulingUnits[32];
        int nRows;
        int nCols;
        double headerHeight_mm; // 0 none; negative: the logo gets the fixed height |value|
        double footerHeight_mm;
        double marginWidth_mm;
        double grabHeight_mm;
        double textSpaceRatio;
        int scaleToFit; // 0 own scale, 1 stretched, 2 fitted with one scale
        double hMargin_mm;
        double vMargin_mm;
        int textAlignment;
        int textSizeType; // 0 one automatic size, 1 each its best, 2 the text size or less
        double textSize_mm;
        int keepEqualImagesSameSize;
        double cornerImageSize_mm;
        int titleLogoAlignment;
        char titleLogo[260];
        double staggerRatio;
    };

    CTestSheet();
    CTestSheet(const CTestSheet&);
    CTestSheet& operator=(const CTestSheet&) = delete;

    // A new sheet bound to handler (borrowed); versionText (may be null) fills "{VERSION}" in
    // captions. Null only when memory runs out.
    static CTestSheet* Create(CQN_ErrorHandler* handler, const char* versionText);

    virtual ~CTestSheet();
    virtual void ResetSampleReferences() = 0;
    virtual int TestSheet_SetDefaults() = 0;
    virtual int CopyAllReferences(const char* folder) = 0;
    virtual int CheckAllReferences(bool quiet, std::string* report, int* imageCount) = 0;
    virtual int CopyFromTestSheet(const char* templateFolder, const char* templateName, const char* newFolder) = 0;
    virtual int CreateNewTestSheet(const char* folder, const char* name) = 0;
    virtual int LoadTestSheet(const char* folder, const char* name, const char* outputFolder, int ignored) = 0;
    virtual int ScaleTestSheet(const char* title, double resolution, double width, double height, bool useHeaderHeight,
                               double headerHeight, double footerHeight, double marginWidth, double grabHeight,
                               int rotation, int mirror, int negative, double cornerImageSize, bool keepAspect) = 0;
    virtual int SetAllScreenSamplesScreen(const char* dotCode, double angle, double ruling, double rulingOffset,
                                          double rulingResolution, const char* curveSpec) = 0;
    virtual int ChangeTestSheet(int outputFormat, const char* folder, const char* name, const std::string* title,
                                const char* outputFolder, double width, double height, double resolution,
                                int rotation, int mirror, int negative, int forceSolid,
                                const CLayoutProperties* layout) = 0;
    virtual void SetForceSolid(int value) = 0;
    virtual const char* GetTSDFileName() = 0;
    virtual const char* GetDataInPath() = 0;
    virtual const char* GetTSDFullPath() = 0;
    virtual const char* GetTestSheetTitle() = 0;
    virtual bool IsValid() = 0;
    virtual bool HasScreenSamplePositions() = 0;
    virtual int SetLayoutProperties(const CLayoutProperties* properties) = 0;
    virtual const CLayoutProperties* GetLayoutProperties() = 0;
    virtual int AutoLayout() = 0;
    virtual bool IsScreenSampleEmpty(int position) = 0;
    virtual int LoadScreenSample(int position, ScrResMgr* manager, screntry* entry) = 0;
    virtual void DeleteScreenSample(int position) = 0;
    virtual int CreateScreenSample(int position, const char* imageName, const std::string* title) = 0;
    virtual int CopyScreenSampleParams(int destination, int source, bool relayout) = 0;
    // 0 swapped, 1 moved, 2 both empty.
    virtual int SwapScreenSampleParams(int first, int second, bool keepSource) = 0;
    virtual int SetScreenSampleBasicScreen(int position, const char* dotCode, double angle, double ruling,
                                           ScrResMgr* manager) = 0;
    virtual int SetScreenSampleScreen(int position, double angle, double ruling, ScrResMgr* manager) = 0;
    virtual int UpdateScreenSampleData(int position, const char* imageName, const std::string* title,
                                       int textPosition, double scaleH, double scaleV) = 0;
    virtual int ReplacePatternFilename_AtSameSize(int position, const char* imageName, bool keepAspect) = 0;
    virtual int SetPatternFilename(int position, const char* imageName) = 0;
    virtual int SetScreenSampleScale(int position, double scaleH, double scaleV) = 0;
    virtual int SetScreenSampleTextpos(int position, int textPosition) = 0;
    // 0, or -1 for an invalid sheet or an empty position.
    virtual int GetSampleCurveInfo(int position, CorvaneCurveParameters* out) = 0;
    virtual int GetSampleCurveInfo(int position, int* apply, char* letter, int* number, double* minimum,
                                   double* maximum) = 0;
    virtual int SetSampleCurveInfo(int position, const CorvaneCurveParameters* curve) = 0;
    virtual int SetSampleCurveInfo(int position, int apply, int letter, int number, double packedMinimum,
                                   double packedMaximum) = 0;
    virtual void GetScreenSampleBounds(int position, double* left, double* right, double* bottom, double* top,
                                       double* scaleH, double* scaleV) = 0;
    virtual CSampleContents* GetScreenSample(int position) = 0;
    virtual double GetScreenSampleAngle(int position) = 0;
    // The ruling at the output resolution.
    virtual double GetScreenSampleRuling(int position) = 0;
    // The buffer is allocated with malloc; the caller frees it.
    virtual int CreateSamplePreview(int position, int width, int height, unsigned char** buffer, int* size,
                                    int ignored) = 0;
    virtual std::string GetScreenSampleScreenInfo(int position) = 0;
    // The text position; 0 with the outputs untouched for an empty position.
    virtual int GetScreenSampleTextBounds(int position, double* captionWidth, double* captionHeight,
                                          double* factor) = 0;
    virtual int SetScreenSampleTitle(int position, const char* title, bool relayout) = 0;
    virtual std::string GetScreenSampleInfoText(int position) = 0;
    virtual int GetScreenSampleAutoScreenInfoFlags(int position) = 0;
    virtual int SetScreenSampleAutoText(int position, int flags) = 0;
    // Position -1 updates every sample; the number of samples with automatic lines.
    virtual int UpdateAutoTexts(int position) = 0;
    virtual int GetScreenSampleNumberOfTextLines(int position, bool withAutoText) = 0;
    virtual std::string GetScreenSampleTextLine(int position, int line, bool withAutoLines) = 0;
    virtual std::string GetScreenSampleAutoText(int position, bool updateAutoText) = 0;
    virtual std::string GetScreenSampleTitleText(int position) = 0;
    virtual void PrintTestSheetInfo(int detail) = 0;
    virtual int GetNumberOfScreenSamples() = 0;
    virtual const void* GetSampleContentsEffectParameters(int position) = 0;
    virtual int SetSampleContentsEffectParameters(int position, const void* parameters) = 0;
    virtual void SetRulingUnits(const char* units) = 0;
    virtual const char* GetRulingUnits() = 0;
    virtual int GetImageSizeInfo(const char* imageName, double resolution, int* widthPixels, int* heightPixels,
                                 double* widthMM, double* heightMM) = 0;
    virtual int GetScreenSampleImageSize(int position, double resolution, int* widthPixels, int* heightPixels,
                                         double* widthMM, double* heightMM) = 0;
    virtual int GetForceSolid() = 0;
    virtual int GetScreenSampleDescription(int position, std::string* out, const char* unit) = 0;
    virtual const char* GetScreenSampleImageName(int position) = 0;
    virtual CLENOutputFileSpecs* GetLENOutputFileSpecs() = 0;
    virtual CTIFFOutputFileSpecs* GetTIFFOutputFileSpecs() = 0;
    virtual COutputFileSpecs* GetOutputFileSpecs() = 0;
    virtual double GetOutputResolution() = 0;
    virtual int SetFullOutputFileName(const char* path, bool versioned) = 0;
    virtual int ChangeOutputFileFormat(int outputFormat) = 0;
    virtual int GenerateTSDFile(const char* folder, const char* name) = 0;
    // A turned sheet's halftone tiles beyond HALVORN_TLP_SPILL_BYTES (8 MiB when unset) go to a
    // temporary file in TMPDIR (on a tmpfs they stay in memory); a sheet that names no map file
    // keeps its bitmap in an anonymous memory file.
    virtual int GenerateOutput(ProgressFunction progress, bool writeMap, const char* outputName, bool versioned) = 0;
    virtual CQN_ErrorHandler* GetErrorHandler() = 0;
};
