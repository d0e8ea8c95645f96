// The test sheet: factory, construction and defaults, the layout-properties record, and the
// small accessors of the sheet and of its grid samples.
#include "TestSheet_Priv.h"

#include "SampleContents_Priv.h"
#include "TestSheetText.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ErrorHandler.h>
#include <Kovaterm/ScrResMgr.h>

#include <cstdlib>
#include <cstring>
#include <new>

using namespace Gantrel;

const int CTestSheet::kSCREENINFOTYPE_DEFAULT = 259;
const int CTestSheet::kSCREENINFOTYPE_NOCORVANE = 16;
const int CTestSheet::kSCREENINFOTYPE_CORVANE_ONLYBUMP = 128;
const char* const CTestSheet::kTESTSHEET_LOGO_IMAGE = "QN_Logo.ct";
const char* const CTestSheet::kTESTSHEET_FOOTER_IMAGE = "TestSheetFooter.ct";
const char* const CTestSheet::kTESTSHEET_MARGIN_IMAGE = "TestSheetMargin.ct";

namespace {

void CopyCStringInto(char* out, std::size_t size, const char* text)
{
    std::strncpy(out, text != nullptr ? text : "", size - 1);
    out[size - 1] = '\0';
}

// XJ_DATA_TAMBLOR + "/output/", else the user's home folder + "/output/".
std::string DefaultOutputFolder()
{
    const char* root = std::getenv("XJ_DATA_TAMBLOR");
    if (root != nullptr && *root != '\0')
        return FormatString("%s/output/", root);
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return FormatString("%s/output/", home);
    return "output/";
}

} // namespace

// ---- CTestSheet and its layout record ----------------------------------------------------------

CTestSheet::CTestSheet() = default;
CTestSheet::CTestSheet(const CTestSheet&) {}
CTestSheet::~CTestSheet() = default;

CTestSheet::CLayoutProperties::CLayoutProperties()
{
    Reset();
}

CTestSheet::CLayoutProperties::CLayoutProperties(const CLayoutProperties& other) = default;
CTestSheet::CLayoutProperties& CTestSheet::CLayoutProperties::operator=(const CLayoutProperties& other) = default;

void CTestSheet::CLayoutProperties::Reset()
{
    sizeUnits[0] = rulingUnits[0] = titleLogo[0] = '\0';
    nRows = nCols = 0;
    headerHeight_mm = footerHeight_mm = marginWidth_mm = grabHeight_mm = 0.0;
    textSpaceRatio = 0.0;
    scaleToFit = 0;
    hMargin_mm = vMargin_mm = 0.0;
    textAlignment = textSizeType = 0;
    textSize_mm = 0.0;
    keepEqualImagesSameSize = 0;
    cornerImageSize_mm = 0.0;
    titleLogoAlignment = 0;
    staggerRatio = 0.0;
}

CTestSheet* CTestSheet::Create(CQN_ErrorHandler* handler, const char* versionText)
{
    return new (std::nothrow) CTestSheet_Priv(handler, versionText);
}

// ---- Construction and defaults -----------------------------------------------------------------

CTestSheet_Priv::CTestSheet_Priv(CQN_ErrorHandler* handler, const char* versionText)
    : m_handler(handler),
      m_generator(handler),
      m_data(handler, versionText),
      m_rows(kMaxPositions),
      m_measurer(&DefaultLayoutMeasurer())
{
    m_layout.Reset();
    CopyCStringInto(m_layout.rulingUnits, sizeof m_layout.rulingUnits, "lpi");
    TestSheet_SetDefaults();
}

CTestSheet_Priv::~CTestSheet_Priv() = default;

void CTestSheet_Priv::SetLayoutMeasurer(CLayoutMeasurer* measurer)
{
    m_measurer = measurer != nullptr ? measurer : &DefaultLayoutMeasurer();
}

void CTestSheet_Priv::ResetSampleReferences()
{
    m_headerLogo = m_headerTitle = m_footer = m_leftMargin = m_rightMargin = -1;
    for (int& corner : m_corners)
        corner = -1;
    m_imageNames.clear();
}

int CTestSheet_Priv::TestSheet_SetDefaults()
{
    ResetSampleReferences();
    m_data.ClearTestSheetData();
    const std::string folder = DefaultOutputFolder();
    if (SetOutputFileFormat(0, folder.c_str(), "output") != 0)
        return m_handler->AppendError("CTestSheet_Priv::TestSheet_SetDefaults", 0, "Error in SetOutputFileFormat()");
    CLayoutProperties& p = m_layout;
    p.titleLogo[0] = '\0';
    p.titleLogoAlignment = 0;
    CopyCStringInto(p.sizeUnits, sizeof p.sizeUnits, "mm");
    CopyCStringInto(p.rulingUnits, sizeof p.rulingUnits, "lpi");
    p.nRows = p.nCols = 1;
    p.headerHeight_mm = 20.0;
    p.footerHeight_mm = p.marginWidth_mm = p.grabHeight_mm = p.cornerImageSize_mm = 0.0;
    p.textSpaceRatio = 0.1;
    p.scaleToFit = 2;
    p.hMargin_mm = p.vMargin_mm = 4.0;
    p.textAlignment = p.textSizeType = 0;
    p.textSize_mm = 5.0;
    p.keepEqualImagesSameSize = 1;
    p.staggerRatio = 0.0;
    m_headerBand = 0.0;
    ResetSampleReferences();
    m_positions = 1;
    SetSelectedSample(-1);
    for (PositionRow& row : m_rows)
        row = PositionRow();
    return 0;
}

// ---- Sample look-up ------------------------------------------------------------------------------

CSampleContents_Priv* CTestSheet_Priv::SampleAt(int listIndex) const
{
    return listIndex >= 0 ? m_data.GetSample(static_cast<unsigned int>(listIndex)) : nullptr;
}

int CTestSheet_Priv::SampleIndexAt(int position) const
{
    if (position < 0 || position >= kMaxPositions)
        return -1;
    const int index = m_rows[position].sample;
    return SampleAt(index) != nullptr ? index : -1;
}

CSampleContents_Priv* CTestSheet_Priv::OccupiedSample(int position) const
{
    if (m_specs == nullptr || !InGrid(position))
        return nullptr;
    CSampleContents_Priv* sample = SampleAt(m_rows[position].sample);
    return sample != nullptr && !sample->IsEmptySample() ? sample : nullptr;
}

double CTestSheet_Priv::PageWidth() const
{
    return m_specs ? m_specs->GetWidth_mm() : 0.0;
}

double CTestSheet_Priv::PageHeight() const
{
    return m_specs ? m_specs->GetHeight_mm() : 0.0;
}

// ---- Sheet-level accessors -----------------------------------------------------------------------

void CTestSheet_Priv::SetForceSolid(int value)
{
    m_data.SetForceSolid(value);
}

int CTestSheet_Priv::GetForceSolid()
{
    return m_data.GetForceSolid();
}

const char* CTestSheet_Priv::GetTSDFileName()
{
    return m_data.GetTSDFileName();
}

const char* CTestSheet_Priv::GetDataInPath()
{
    return m_data.GetDataInPath();
}

const char* CTestSheet_Priv::GetTSDFullPath()
{
    return m_data.GetTSDFullPath();
}

const char* CTestSheet_Priv::GetTestSheetTitle()
{
    return m_data.GetTestSheetTitle().c_str();
}

bool CTestSheet_Priv::IsValid()
{
    return m_specs != nullptr;
}

bool CTestSheet_Priv::HasScreenSamplePositions()
{
    return m_positions > 0;
}

const CTestSheet::CLayoutProperties* CTestSheet_Priv::GetLayoutProperties()
{
    return &m_layout;
}

int CTestSheet_Priv::GetNumberOfScreenSamples()
{
    return m_positions;
}

void CTestSheet_Priv::SetRulingUnits(const char* units)
{
    CopyCStringInto(m_layout.rulingUnits, sizeof m_layout.rulingUnits, units);
}

const char* CTestSheet_Priv::GetRulingUnits()
{
    return m_layout.rulingUnits;
}

COutputFileSpecs_Priv* CTestSheet_Priv::GetOutputFileSpecs()
{
    return m_specs.get();
}

CTIFFOutputFileSpecs* CTestSheet_Priv::GetTIFFOutputFileSpecs()
{
    return m_specs && m_specs->GetOutputFormat() == COutputFileSpecs::kOUTTYPE_TIFF
               ? dynamic_cast<CTIFFOutputFileSpecs*>(m_specs.get())
               : nullptr;
}

CLENOutputFileSpecs* CTestSheet_Priv::GetLENOutputFileSpecs()
{
    return m_specs && m_specs->GetOutputFormat() == COutputFileSpecs::kOUTTYPE_LEN
               ? dynamic_cast<CLENOutputFileSpecs*>(m_specs.get())
               : nullptr;
}

double CTestSheet_Priv::GetOutputResolution()
{
    return m_specs ? m_specs->GetResolution() : 0.0;
}

CQN_ErrorHandler* CTestSheet_Priv::GetErrorHandler()
{
    return m_handler;
}

// ---- Accessors of one grid sample ----------------------------------------------------------------

int CTestSheet_Priv::GetSampleCurveInfo(int position, CorvaneCurveParameters* out)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return -1;
    if (out != nullptr)
        *out = *sample->GetCurveInfo();
    return 0;
}

int CTestSheet_Priv::GetSampleCurveInfo(int position, int* apply, char* letter, int* number, double* minimum,
                                        double* maximum)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return -1;
    const CorvaneCurveParameters& c = *sample->GetCurveInfo();
    if (apply != nullptr)
        *apply = c.defined ? 1 : 0;
    if (letter != nullptr)
        *letter = c.letter;
    if (number != nullptr)
        *number = c.number;
    if (minimum != nullptr)
        *minimum = c.minimum;
    if (maximum != nullptr)
        *maximum = c.maximum;
    return 0;
}

void CTestSheet_Priv::GetScreenSampleBounds(int position, double* left, double* right, double* bottom, double* top,
                                            double* scaleH, double* scaleV)
{
    double l = 0.0, r = 0.0, b = 0.0, t = 0.0, h = 1.0, v = 1.0;
    if (const CSampleContents_Priv* sample = OccupiedSample(position)) {
        const CSampleContents_Priv::Bound& bound = sample->GetBound_mm();
        l = bound.left;
        r = bound.right;
        b = bound.bottom;
        t = bound.top;
        h = sample->GetScaleH();
        v = sample->GetScaleV();
    }
    if (left != nullptr)
        *left = l;
    if (right != nullptr)
        *right = r;
    if (bottom != nullptr)
        *bottom = b;
    if (top != nullptr)
        *top = t;
    if (scaleH != nullptr)
        *scaleH = h;
    if (scaleV != nullptr)
        *scaleV = v;
}

CSampleContents* CTestSheet_Priv::GetScreenSample(int position)
{
    return OccupiedSample(position);
}

double CTestSheet_Priv::GetScreenSampleAngle(int position)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    return sample != nullptr ? sample->GetBasicParams()->angle : 0.0;
}

double CTestSheet_Priv::GetScreenSampleRuling(int position)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr || !m_specs)
        return 0.0;
    return sample->GetBasicParams()->ruling * m_specs->GetResolution() / 4000.0;
}

std::string CTestSheet_Priv::GetScreenSampleScreenInfo(int position)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    std::string text;
    if (sample == nullptr)
        return text;
    const CScrselBasicParams& b = *sample->GetBasicParams();
    ScrResMgr::getBasicScreenInfo(b.dot, b.dotName, b.angle, b.ruling, GetOutputResolution(), m_layout.rulingUnits,
                                  kSCREENINFOTYPE_DEFAULT, text);
    return text;
}

int CTestSheet_Priv::GetScreenSampleTextBounds(int position, double* captionWidth, double* captionHeight,
                                               double* factor)
{
    if (OccupiedSample(position) == nullptr)
        return 0;
    const PositionRow& row = m_rows[position];
    if (captionWidth != nullptr)
        *captionWidth = row.captionWidth;
    if (captionHeight != nullptr)
        *captionHeight = row.captionHeight;
    if (factor != nullptr)
        *factor = 1.0;
    return row.textPosition;
}

std::string CTestSheet_Priv::GetScreenSampleInfoText(int position)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    std::string text;
    if (sample == nullptr)
        return FormatString("Sample Index=%d, [EMPTY]", position);
    sample->GetInfoText("", GetOutputResolution(), text);
    return text;
}

int CTestSheet_Priv::GetScreenSampleAutoScreenInfoFlags(int position)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    return sample != nullptr ? sample->GetAutoScreenInfoFlags() : -1;
}

int CTestSheet_Priv::SetScreenSampleAutoText(int position, int flags)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return 0;
    return sample->updateAutoText(flags, m_layout.rulingUnits, GetOutputResolution());
}

int CTestSheet_Priv::UpdateAutoTexts(int position)
{
    if (!m_specs)
        return 0;
    int withLines = 0;
    const int first = position >= 0 ? position : 0;
    const int last = position >= 0 ? position + 1 : m_positions;
    for (int i = first; i < last; ++i) {
        CSampleContents_Priv* sample = OccupiedSample(i);
        if (sample == nullptr)
            continue;
        if (sample->updateAutoText(sample->GetAutoScreenInfoFlags(), m_layout.rulingUnits, GetOutputResolution()) > 0)
            ++withLines;
    }
    return withLines;
}

int CTestSheet_Priv::GetScreenSampleNumberOfTextLines(int position, bool withAutoText)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return 0;
    const CTextCaptionInfo& c = *sample->TextCaptionInfo();
    return c.GetNumberOfTextLines() + (withAutoText ? c.GetNumberOfAutoLines() : 0);
}

std::string CTestSheet_Priv::GetScreenSampleTextLine(int position, int line, bool withAutoLines)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return std::string();
    const CTextCaptionInfo& c = *sample->TextCaptionInfo();
    return line <= -1 ? c.JoinLines(true, withAutoLines, "\n") : c.GetLine(line, withAutoLines);
}

std::string CTestSheet_Priv::GetScreenSampleAutoText(int position, bool updateAutoText)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return std::string();
    if (updateAutoText)
        UpdateAutoTexts(position);
    return sample->TextCaptionInfo()->GetAutoText();
}

std::string CTestSheet_Priv::GetScreenSampleTitleText(int position)
{
    return GetScreenSampleTextLine(position, -1, false);
}

const void* CTestSheet_Priv::GetSampleContentsEffectParameters(int position)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr || sample->GetPerforationParams()->GetEffectGroup() == nullptr)
        return nullptr;
    return &sample->GetPerforationParams()->GetEffectGroup()->getScreenEffectParams();
}

int CTestSheet_Priv::GetScreenSampleImageSize(int position, double resolution, int* widthPixels, int* heightPixels,
                                              double* widthMM, double* heightMM)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return -1;
    sample->GetImageSize(resolution, widthPixels, heightPixels, widthMM, heightMM);
    return 0;
}

int CTestSheet_Priv::GetScreenSampleDescription(int position, std::string* out, const char* unit)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (out == nullptr)
        return 0;
    if (sample == nullptr)
        *out = "Empty Sample";
    else
        sample->GetDescription(GetOutputResolution(), *out, unit);
    return 0;
}

const char* CTestSheet_Priv::GetScreenSampleImageName(int position)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    return sample != nullptr ? sample->GetImageName() : nullptr;
}
