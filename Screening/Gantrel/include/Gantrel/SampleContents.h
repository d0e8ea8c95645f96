// The samples of a test sheet as outside hosts see them: the screen selection records and the
// read-only sample interface. Operations that return int give 0 on success, else the error
// number recorded in the owner's CQN_ErrorHandler.
#pragma once

#include <Gantrel/Gantrel_export.h>

#include <string>

class CQN_ErrorHandler;
class CEffectGroup;
class CMorvilex;
class CorvaneCurveParameters;

// The classic screen of a sample: angle, ruling at 4000 ppi, dot shape and the tile flags.
class GANTREL_EXPORT CScrselBasicParams {
public:
    static constexpr int kDotSize = 64;
    static constexpr int kDotNameSize = 4096;

    CScrselBasicParams();
    CScrselBasicParams(const CScrselBasicParams& other);
    CScrselBasicParams& operator=(const CScrselBasicParams& other);

    int SetDefaults();
    // Copies every value; the dot code keeps at most 63 and the name at most 4095 characters.
    // An angle or ruling that is not finite gives -1 and changes nothing.
    int SetBasicParams(const char* dot, const char* dotName, double angle, double ruling, int angleReverse,
                       int shift, int swapChainDirection, int horizontalRegistration, int verticalRegistration,
                       int intensityResolution);

    double angle;
    double ruling; // lines per inch at 4000 ppi
    char dot[kDotSize];
    char dotName[kDotNameSize];
    int shiftFlag;
    int swapChainDirFlag;
    int angleRevFlag;
    int verticalRegistration;
    int horizontalRegistration;
    int intensityResolution;
};

// The perforation pattern of a sample: a dynamic cell definition and the screen effects. The
// record is perforated when the cell is valid or the group holds an effect.
class GANTREL_EXPORT CScrselPerforationParams {
public:
    explicit CScrselPerforationParams(CQN_ErrorHandler* handler);
    ~CScrselPerforationParams();
    CScrselPerforationParams(const CScrselPerforationParams&) = delete;
    CScrselPerforationParams& operator=(const CScrselPerforationParams& other);

    int SetDefaults();
    // Resets; with flag 0 nothing more. Else copies the given cell and group (each when given)
    // and sets the flag when the result is perforated.
    int SetPatternParams(int flag, const CMorvilex* cell, const CEffectGroup* group);
    // Hands the screen-parameter record to the group; the group's result.
    int SetPatternParams_FromScrparams(const void* screenParameters);

    bool IsPerforated() const;
    bool HasValidCell() const;
    int GetPerforatedFlag() const { return m_perforated; }
    void SetPerforatedFlag(int flag) { m_perforated = flag; }

    const CMorvilex* GetMorvilex() const { return m_cell; }
    CMorvilex* GetMorvilex_ToModify() { return m_cell; }
    const CEffectGroup* GetEffectGroup() const { return m_group; }
    CEffectGroup* GetEffectGroup_ToModify() { return m_group; }

private:
    int m_perforated = 0;
    CMorvilex* m_cell = nullptr;
    CEffectGroup* m_group = nullptr;
};

// One sample of a test sheet (implemented inside the library).
class GANTREL_EXPORT CSampleContents {
public:
    CSampleContents();
    virtual ~CSampleContents();
    CSampleContents(const CSampleContents&) = delete;
    CSampleContents& operator=(const CSampleContents&) = delete;

    virtual bool IsEmptySample() const = 0;
    virtual bool IsTextSample() const = 0;
    virtual bool IsContoneSample() const = 0;
    virtual bool IsBitmapSample() const = 0;
    virtual bool IsPatternScriptSample() const = 0;
    virtual bool IsImageWithCaption() const = 0;
    virtual CScrselBasicParams* GetBasicParams() = 0;
    virtual CScrselPerforationParams* GetPerforationParams() = 0;
    virtual CorvaneCurveParameters* GetCurveInfo() = 0;
    virtual const char* GetImageName() const = 0;
    virtual void GetImageSize(double resolution, int* widthPx, int* heightPx, double* widthMm,
                              double* heightMm) const = 0;
    virtual void GetDescription(double resolution, std::string& text, const char* unit) const = 0;
    // The number of lines of text.
    virtual int GetInfoText(const char* prefix, double resolution, std::string& text) = 0;
    virtual int GetAutoScreenInfoFlags() const = 0;
};
