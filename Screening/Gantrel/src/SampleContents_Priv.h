// CSampleContents_Priv: one sample of a test sheet with all its data: image information, screen,
// perforation pattern, press curve, scales, mirror, bound and caption.
#pragma once

#include "TextCaptionInfo.h"

#include <Gantrel/SampleContents.h>
#include <PressCurves/CorvaneCurveParameters.h>

#include <string>

class ScrResMgr;
struct screntry;
struct rdb_db;

class CSampleContents_Priv : public CSampleContents {
public:
    enum Kind { kEmpty = 0, kText = 1, kContone = 2, kBitmap = 3, kPatternScript = 4 };

    struct Bound {
        double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
        int flag = 1;
    };

    CSampleContents_Priv(CQN_ErrorHandler* handler, const char* versionText);
    ~CSampleContents_Priv() override;

    // ---- The exported interface ----------------------------------------------------------------
    bool IsEmptySample() const override { return m_kind == kEmpty; }
    bool IsTextSample() const override { return m_kind == kText; }
    bool IsContoneSample() const override { return m_kind == kContone; }
    bool IsBitmapSample() const override { return m_kind == kBitmap; }
    bool IsPatternScriptSample() const override { return m_kind == kPatternScript; }
    bool IsImageWithCaption() const override;
    CScrselBasicParams* GetBasicParams() override { return &m_basic; }
    CScrselPerforationParams* GetPerforationParams() override { return &m_perforation; }
    CorvaneCurveParameters* GetCurveInfo() override { return &m_curve; }
    const char* GetImageName() const override { return m_imageName.c_str(); }
    void GetImageSize(double resolution, int* widthPx, int* heightPx, double* widthMm,
                      double* heightMm) const override;
    void GetDescription(double resolution, std::string& text, const char* unit) const override;
    int GetInfoText(const char* prefix, double resolution, std::string& text) override;
    int GetAutoScreenInfoFlags() const override { return m_caption.GetAutoScreenInfoFlags(); }

    // ---- Life cycle and image information ------------------------------------------------------
    int SetDefaults();
    int LoadImageInfo(const char* folder, const char* name, bool checkResolution, double resolution,
                      int includeABSInfo);
    int CopySampleParams(const CSampleContents_Priv* source, const char* folder, double resolution);
    int SetBasicParams(ScrResMgr* manager, double angle, double ruling);
    int SetPatternParams(ScrResMgr* manager);
    int SampleParamsToScrResMgr(ScrResMgr* manager, screntry& entry, double resolution);
    int SampleParamsToScrResMgr_singleEntry(ScrResMgr* manager, screntry& entry, double resolution);
    int updateAutoText(int flags, const char* rulingUnit, double resolution);
    int SetImageBound_mm(double left, double right, double bottom, double top);
    void ClearCaptionAndPattern();
    // 1 with both ends of the tone range named in the image name (fractions), else 0 and -1.0.
    int GetToneRange(double& low, double& high) const;
    // The lines the automatic caption adds behind a contone sample's screen text: the tone
    // range, else the press curve; the number of lines.
    int AutoTextCurveLines(int flags, std::string& text) const;

    // ---- ".TSD" items -----------------------------------------------------------------------------
    int TSDRead_CScrselBasicParams(rdb_db* db, const char* topic, double resolution);
    int TSDRead_CScrselPerforationParams(rdb_db* db, const char* topic, double resolution);
    int TSDRead_CScrselIntensCompensation(rdb_db* db, const char* topic);
    int TSDRead_boundinfo(rdb_db* db, const char* topic);
    int TSDWrite_CScrselBasicParams(rdb_db* db, int fileId, const char* topic, double resolution);
    int TSDWrite_CScrselPerforationParams(rdb_db* db, int fileId, const char* topic, double resolution);
    int TSDWrite_CScrselIntensCompensation(rdb_db* db, int fileId, const char* topic, double resolution);
    int TSDWrite_boundinfo(rdb_db* db, int fileId, const char* topic, double resolution);

    // ---- Plain access -----------------------------------------------------------------------------
    CTextCaptionInfo* TextCaptionInfo() { return &m_caption; }
    const CTextCaptionInfo* TextCaptionInfo() const { return &m_caption; }
    int GetKind() const { return m_kind; }
    const char* GetKindLabel() const;
    bool IsValid() const { return m_valid != 0; }
    int GetIncludeABSInfo() const { return m_includeABSInfo; }
    const std::string& GetImageFolder() const { return m_imageFolder; }
    const std::string& GetImagePath() const { return m_imagePath; }
    const std::string& GetPatternDescription() const { return m_patternDescription; }
    int GetContoneLevel() const { return m_contoneLevel; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    double GetMaxContoneResolution() const { return m_maxContoneResolution; }
    double GetImageResolution() const { return m_imageResolution; }
    int GetTilingFlags() const { return m_tilingFlags; }
    void SetTilingFlags(int flags) { m_tilingFlags = flags; }
    double GetScaleV() const { return m_scaleV; }
    double GetScaleH() const { return m_scaleH; }
    void SetScale(double horizontal, double vertical) { m_scaleH = horizontal; m_scaleV = vertical; }
    int GetMirrorH() const { return m_mirrorH; }
    int GetMirrorV() const { return m_mirrorV; }
    void SetMirror(int horizontal, int vertical) { m_mirrorH = horizontal; m_mirrorV = vertical; }
    int GetBoundType() const { return m_boundType; }
    void SetBoundType(int type) { m_boundType = type; }
    const Bound& GetBound_mm() const { return m_bound; }
    int GetSortedIndex() const { return m_sortedIndex; }
    void SetSortedIndex(int index) { m_sortedIndex = index; }
    double GetStaggerRatio() const { return m_staggerRatio; }
    void SetStaggerRatio(double ratio) { m_staggerRatio = ratio; }

private:
    int PatternIntoManager(ScrResMgr* manager, const char* where);

    int m_sortedIndex = 0;
    CQN_ErrorHandler* m_handler;
    int m_valid = 0;
    int m_includeABSInfo = 0;
    std::string m_imageName;
    std::string m_imageFolder;
    std::string m_imagePath;
    int m_kind = kEmpty;
    std::string m_patternDescription;
    int m_contoneLevel = 0;
    int m_width = 0;
    int m_height = 0;
    double m_maxContoneResolution = 306.0;
    double m_imageResolution = -1.0;
    CScrselBasicParams m_basic;
    CScrselPerforationParams m_perforation;
    CorvaneCurveParameters m_curve;
    int m_tilingFlags = 0;
    double m_scaleV = 1.0;
    double m_scaleH = 1.0;
    int m_mirrorH = 0;
    int m_mirrorV = 0;
    int m_boundType = 2;
    Bound m_bound;
    CTextCaptionInfo m_caption;
    double m_staggerRatio = 0.0;
};
