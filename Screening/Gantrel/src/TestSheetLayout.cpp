// The grid layout of a test sheet: layout properties, grid re-mapping, caption positions and
// sizes, groups of equal images, aligned caption boxes and the placement row by row.
#include "TestSheet_Priv.h"

#include "MemDC.h"
#include "SampleContents_Priv.h"
#include "TextCaptionInfo.h"

#include <Dottavel/ErrorHandler.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale>

namespace {

constexpr double kLargest = DBL_MAX;

// Text positions a host may hand in outside 0 to 4 act as automatic.
int NormalTextPosition(int textPosition)
{
    return textPosition >= 0 && textPosition <= 4 ? textPosition : 0;
}

std::string LowerClassic(const char* text)
{
    const std::locale& classic = std::locale::classic();
    std::string s = text != nullptr ? text : "";
    for (char& c : s)
        c = std::tolower(c, classic);
    return s;
}

} // namespace

namespace Gantrel {
bool GridSizeAllowed(int rows, int cols);
bool LayoutFinite(const CTestSheet::CLayoutProperties& p);
}

// A grid of rows x cols positions fits the position table; 0 stays "no grid".
bool Gantrel::GridSizeAllowed(int rows, int cols)
{
    if (rows < 0 || cols < 0)
        return false;
    return static_cast<std::int64_t>(rows) * static_cast<std::int64_t>(cols) <= CTestSheet_Priv::kMaxPositions;
}

// Every number of the record is finite: NaN and infinity never reach the layout.
bool Gantrel::LayoutFinite(const CTestSheet::CLayoutProperties& p)
{
    for (double v : {p.headerHeight_mm, p.footerHeight_mm, p.marginWidth_mm, p.grabHeight_mm, p.textSpaceRatio,
                     p.hMargin_mm, p.vMargin_mm, p.textSize_mm, p.cornerImageSize_mm, p.staggerRatio})
        if (!std::isfinite(v))
            return false;
    return true;
}

// ---- Measuring --------------------------------------------------------------------------------

void Gantrel::CLayoutMeasurer::ImageSize(const CSampleContents_Priv& sample, double resolution, double& width,
                                         double& height)
{
    sample.GetImageSize(resolution, nullptr, nullptr, &width, &height);
}

void CTestSheet_Priv::ImageSizeMm(const CSampleContents_Priv& sample, double& width, double& height) const
{
    width = height = 0.0;
    m_measurer->ImageSize(sample, m_specs ? m_specs->GetResolution() : 0.0, width, height);
}

int CTestSheet_Priv::MeasureCaption(CSampleContents_Priv& sample, double& charSize, double& width, double& height)
{
    width = height = 0.0;
    const double resolution = GetOutputResolution();
    // As the width is held to its box, the height is held to the drawing layer's largest font.
    if (resolution > 0.0)
        charSize = std::min(charSize, CQN_MemDC::LargestCharHeight_mm(resolution));
    sample.TextCaptionInfo()->SetCharHeight_mm(charSize);
    // A caption without room, or a sheet without resolution, gets no size: no font of that
    // height exists.
    if (!(charSize > 0.0) || !(resolution > 0.0) || CTextCaptionInfo::MmToPixels(charSize, resolution) < 1)
        return 0;
    if (m_measurer->MeasureCaption(*m_handler, sample, resolution, width, height) == 0)
        return 0;
    // A caption never stops its sample: it is laid out without a box and the warning says why.
    width = height = 0.0;
    charSize = 0.0;
    m_handler->Error2Warning("CTestSheet_Priv::MeasureCaption", 0,
                             "The caption cannot be measured: the sample is laid out without it");
    return 0;
}

// ---- Layout properties and the grid -------------------------------------------------------------

int CTestSheet_Priv::RemapGrid(int newRows, int newCols)
{
    const int n = m_positions;
    const long f = static_cast<long>(newRows) * newCols;
    const int curCols = m_layout.nCols;
    if (f > n && n > 0 && curCols > 0) {
        for (int i = n - 1; i >= 0; --i) {
            if (IsScreenSampleEmpty(i))
                continue;
            int target = (i % curCols) + (i / curCols) * newCols;
            if (target <= i)
                continue;
            // Two samples never share a position: a taken one passes to the next free position.
            while (target < f && SampleIndexAt(target) >= 0)
                ++target;
            if (target >= f)
                continue;
            m_rows[target].sample = m_rows[i].sample;
            m_rows[i].sample = -1;
        }
    } else if (f < n && f > 0) {
        for (int i = 0; i < n; ++i) {
            if (!IsScreenSampleEmpty(i))
                continue;
            for (int k = i; k + 1 < n; ++k)
                m_rows[k].sample = m_rows[k + 1].sample;
            m_rows[n - 1].sample = -1;
        }
    }
    for (long r = f > 0 ? f : 0; r < kMaxPositions; ++r)
        m_rows[r].sample = -1;
    return 0;
}

int CTestSheet_Priv::SetLayoutProperties(const CLayoutProperties* p)
{
    const char* where = "CTestSheet_Priv::SetLayoutProperties";
    if (p == nullptr)
        return m_handler->SetError(where, -1, "No layout properties");
    if (!Gantrel::LayoutFinite(*p))
        return m_handler->SetError(where, -1, "Invalid layout properties: a value is not a number");
    if (!Gantrel::GridSizeAllowed(p->nRows, p->nCols))
        return m_handler->SetError(where, -1, "Invalid number of columns and/or rows");
    m_layout.headerHeight_mm = p->headerHeight_mm;
    if (p->footerHeight_mm >= 0.0)
        m_layout.footerHeight_mm = p->footerHeight_mm;
    if (p->marginWidth_mm >= 0.0)
        m_layout.marginWidth_mm = p->marginWidth_mm;
    if (p->grabHeight_mm >= 0.0)
        m_layout.grabHeight_mm = p->grabHeight_mm;
    // The corner size before the bands are set up: they create the corners with it and raise it
    // to the widest corner image, which a later copy from p would undo.
    m_layout.cornerImageSize_mm = p->cornerImageSize_mm;
    if (SetupTestSheetHeader() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetHeader()");
    if (SetupTestSheetFooter() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetFooter()");
    if (SetupTestSheetMargins() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetMargins()");
    RemapGrid(p->nRows, p->nCols);
    m_layout.nRows = p->nRows;
    m_layout.nCols = p->nCols;
    m_positions = p->nRows * p->nCols;
    m_layout.scaleToFit = p->scaleToFit;
    m_layout.hMargin_mm = p->hMargin_mm;
    m_layout.vMargin_mm = p->vMargin_mm;
    m_layout.textAlignment = p->textAlignment;
    m_layout.textSpaceRatio = p->textSpaceRatio >= 1.0 ? 0.1 : p->textSpaceRatio;
    m_layout.textSizeType = p->textSizeType;
    m_layout.textSize_mm = p->textSize_mm;
    m_layout.keepEqualImagesSameSize = p->keepEqualImagesSameSize;
    m_layout.staggerRatio = p->staggerRatio;
    return SetupScreenSamplesLayout(nullptr, false, -1);
}

int CTestSheet_Priv::SetupScreenSamplesLayout(const CLayoutProperties* replacement, bool prepareOnly,
                                              int editedPosition)
{
    const char* where = "CTestSheet_Priv::SetupScreenSamplesLayout";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    if (replacement != nullptr) {
        if (!Gantrel::LayoutFinite(*replacement))
            return m_handler->SetError(where, -1, "Invalid layout properties: a value is not a number");
        if (!Gantrel::GridSizeAllowed(replacement->nRows, replacement->nCols))
            return m_handler->SetError(where, -1, "Invalid number of columns and/or rows");
        m_layout = *replacement;
        m_positions = m_layout.nRows * m_layout.nCols;
    }
    if (m_layout.nCols < 1 || m_layout.nRows < 1)
        return m_handler->SetError(where, -1, "Invalid number of columns and/or rows");
    if (UpdateMarginLayout() != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateMarginLayout()");
    if (UpdateHeaderLayout() != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateHeaderLayout()");
    if (UpdateFooterLayout() != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateFooterLayout()");
    m_usableWidth = PageWidth() - 2.0 * m_leftBand;
    m_usableHeight = PageHeight() - m_headerBand - m_footerBand - 2.0 * m_grab;
    m_cellWidth = m_usableWidth / m_layout.nCols;
    m_cellHeight = m_usableHeight / m_layout.nRows;
    if (SortAndCleanupScreenSamples() != 0)
        return m_handler->AppendError(where, 0, "Error in SortAndCleanupScreenSamples()");
    UpdateAutoTexts(editedPosition);
    if (SetSelectedSample(editedPosition) != 0)
        return m_handler->AppendError(where, 0, "Error in SetSelectedSample()");
    const bool keepEqual = m_layout.keepEqualImagesSameSize != 0;
    if (keepEqual && GroupEqualImages() != 0)
        return m_handler->AppendError(where, 0, "Error in GroupEqualImages()");
    if (prepareOnly)
        return 0;

    const bool limitToTextSize = m_layout.textSizeType == 2;
    if (m_selectedSample != nullptr) {
        m_selectedSample->SetScale(m_selectedScaleH, m_selectedScaleV);
        m_selectedSample->updateAutoText(m_selectedFlags, m_layout.rulingUnits, GetOutputResolution());
        int textPosition = m_rows[m_selectedPosition].textPosition;
        double charSize = 0.0;
        if (CalcOptimalScreenSampleBound_AllLayouts(m_selectedPosition, limitToTextSize, m_layout.textSize_mm,
                                                    &textPosition, &charSize) != 0)
            return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBound_AllLayouts()");
        m_rows[m_selectedPosition].textPosition = textPosition;
        m_selectedTextPosition = textPosition;
        if (keepEqual && m_selectedGroup >= 0)
            for (int i = 0; i < m_positions; ++i) {
                CSampleContents_Priv* other = OccupiedSample(i);
                if (i == m_selectedPosition || other == nullptr || m_rows[i].imageGroup != m_selectedGroup)
                    continue;
                other->SetScale(m_selectedScaleH, m_selectedScaleV);
                m_rows[i].textPosition = m_selectedTextPosition;
            }
    }

    switch (m_layout.textSizeType) {
    case 1:
        if (CalcOptimalScreenSampleBounds(true, false, 0.0) != 0)
            return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBounds(true,false)");
        break;
    case 2:
        if (CalcOptimalScreenSampleBounds(true, true, m_layout.textSize_mm) != 0)
            return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBounds(true,true)");
        break;
    default:
        if (CalcOptimalScreenSampleBounds(false, false, 0.0) != 0)
            return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBounds(false,false)");
        if (CalcOptimalScreenSampleBounds(true, true, m_autoCharSize) != 0)
            return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBounds(true,true)");
        break;
    }
    m_handler->ShowInfo(2, "CTestSheet::SetupScreenSamplesLayout(): Auto Char Size = %.3fmm\n", m_autoCharSize);
    if (AlignTextBounds() != 0)
        return m_handler->AppendError(where, 0, "Error in AlignTextBounds()");
    if (AdaptScreenSampleBounds() != 0)
        return m_handler->AppendError(where, 0, "Error in AdaptScreenSampleBounds()");
    return 0;
}

int CTestSheet_Priv::SetSelectedSample(int position)
{
    m_selectedGroup = -1;
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr) {
        m_selectedPosition = -1;
        m_selectedTextPosition = 0;
        m_selectedSample = nullptr;
        m_selectedScaleH = m_selectedScaleV = 1.0;
        m_selectedFlags = -1;
        return 0;
    }
    m_selectedPosition = position;
    m_selectedTextPosition = m_rows[position].textPosition;
    m_selectedSample = sample;
    m_selectedScaleH = sample->GetScaleH();
    m_selectedScaleV = sample->GetScaleV();
    m_selectedFlags = sample->IsImageWithCaption() ? sample->TextCaptionInfo()->GetAutoScreenInfoFlags() : -1;
    return 0;
}

int CTestSheet_Priv::FindImageGroup(const char* imageName) const
{
    const std::string name = LowerClassic(imageName);
    for (std::size_t i = 0; i < m_imageNames.size(); ++i)
        if (LowerClassic(m_imageNames[i].c_str()) == name)
            return static_cast<int>(i);
    return -1;
}

int CTestSheet_Priv::GroupEqualImages()
{
    m_imageNames.clear();
    for (int i = 0; i < kMaxPositions; ++i) {
        CSampleContents_Priv* sample = OccupiedSample(i);
        if (sample == nullptr) {
            m_rows[i].imageGroup = -1;
            continue;
        }
        int group = FindImageGroup(sample->GetImageName());
        if (group < 0) {
            m_imageNames.emplace_back(sample->GetImageName());
            group = static_cast<int>(m_imageNames.size()) - 1;
        }
        m_rows[i].imageGroup = group;
        if (i == m_selectedPosition)
            m_selectedGroup = group;
    }
    m_handler->ShowInfo(2, "CTestSheet::GroupEqualImages(): Number of different images = %d\n",
                        static_cast<int>(m_imageNames.size()));
    return 0;
}

bool CTestSheet_Priv::UseEqualImageScale(int position)
{
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return false;
    const int group = FindImageGroup(sample->GetImageName());
    if (group < 0)
        return false;
    for (int i = 0; i < m_positions; ++i) {
        CSampleContents_Priv* other = OccupiedSample(i);
        if (i == position || other == nullptr || m_rows[i].imageGroup != group)
            continue;
        sample->SetScale(other->GetScaleH(), other->GetScaleV());
        m_rows[position].textPosition = m_rows[i].textPosition;
        return true;
    }
    return false;
}

// ---- Caption sizes ------------------------------------------------------------------------------

int CTestSheet_Priv::CalcOptimalScreenSampleBounds(bool store, bool limit, double x)
{
    const char* where = "CTestSheet_Priv::CalcOptimalScreenSampleBounds";
    m_autoCharSize = kLargest;
    for (int i = 0; i < m_positions; ++i) {
        if (SampleIndexAt(i) < 0)
            continue;
        int textPosition = m_rows[i].textPosition;
        double charSize = 0.0;
        if (CalcOptimalScreenSampleBound_AllLayouts(i, limit, x, &textPosition, &charSize) != 0)
            return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBound_AllLayouts()");
        if (charSize > 0.0 && charSize < m_autoCharSize)
            m_autoCharSize = charSize;
        if (store)
            m_rows[i].textPosition = textPosition;
    }
    if (m_autoCharSize > 100000.0)
        m_autoCharSize = 100.0;
    return 0;
}

int CTestSheet_Priv::CalcOptimalScreenSampleBound_AllLayouts(int position, bool limit, double x, int* textPosition,
                                                             double* charSize)
{
    const char* where = "CTestSheet_Priv::CalcOptimalScreenSampleBound_AllLayouts";
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return m_handler->SetError(where, -1, "Sample empty");
    PositionRow& row = m_rows[position];
    row.charSize = x;
    row.captionWidth = row.captionHeight = 0.0;
    const bool caption = sample->IsImageWithCaption();
    int result = 0;
    if (m_layout.scaleToFit != 0) {
        row.contentWidth = m_cellWidth - 2.0 * m_layout.hMargin_mm;
        row.contentHeight = m_cellHeight - 2.0 * m_layout.vMargin_mm;
        row.imageWidth = row.contentWidth;
        row.imageHeight = row.contentHeight;
        if (caption)
            result = CalcOptimalScreenSampleBound_LayoutToGrid(position, limit, x, textPosition);
    } else {
        double w = 0.0, h = 0.0;
        ImageSizeMm(*sample, w, h);
        row.imageWidth = w * sample->GetScaleH();
        row.imageHeight = h * sample->GetScaleV();
        row.contentWidth = row.imageWidth;
        row.contentHeight = row.imageHeight;
        if (caption)
            result = CalcOptimalScreenSampleBound_LayoutToImage(position, limit, x, textPosition);
    }
    if (result != 0)
        return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBound()");
    if (!caption)
        row.charSize = -1.0;
    if (charSize != nullptr)
        *charSize = row.charSize;
    return 0;
}

namespace {

// One caption placement: character size and the measured box, scaled down to fit the length
// and the budget.
// A size is only scaled by a measured extent; a cell without room leaves the caption at no size.
struct Fit {
    double c = 0.0, w = 0.0, h = 0.0;
    void Scale(double f)
    {
        c *= f;
        w *= f;
        h *= f;
    }
};

} // namespace

int CTestSheet_Priv::CalcOptimalScreenSampleBound_LayoutToImage(int position, bool limit, double x,
                                                                int* textPosition)
{
    const char* where = "CTestSheet_Priv::CalcOptimalScreenSampleBound_LayoutToImage";
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return m_handler->SetError(where, -1, "Sample Empty");
    PositionRow& row = m_rows[position];
    const double lines = std::max(1, sample->TextCaptionInfo()->GetNumberOfLines());
    const double W = row.imageWidth;
    const double H = row.imageHeight;
    int tp = NormalTextPosition(textPosition != nullptr ? *textPosition : row.textPosition);
    Fit above, beside;
    if (tp == 0 || tp == 1 || tp == 3) {
        const double b1 = (m_cellHeight - 2.0 * m_layout.vMargin_mm) * m_layout.textSpaceRatio - 1.0;
        above.c = limit ? std::min(x, b1 / lines) : b1 / lines;
        if (MeasureCaption(*sample, above.c, above.w, above.h) != 0)
            return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
        if (above.w > W && above.w > 0.0)
            above.Scale(W / above.w);
        if (above.h > b1 && above.h > 0.0)
            above.Scale(b1 / above.h);
    }
    if (tp == 0 || tp == 2 || tp == 4) {
        const double b2 = (m_cellWidth - 2.0 * m_layout.hMargin_mm) * m_layout.textSpaceRatio - 1.0;
        beside.c = limit ? std::min(x, b2 / lines) : b2 / lines;
        if (MeasureCaption(*sample, beside.c, beside.w, beside.h) != 0)
            return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
        if (beside.w > H && beside.w > 0.0)
            beside.Scale(H / beside.w);
        if (beside.h > b2 && beside.h > 0.0)
            beside.Scale(b2 / beside.h);
    }
    if (tp == 0)
        tp = beside.c <= above.c ? 1 : 4;
    if (tp == 1 || tp == 3) {
        row.charSize = above.c;
        row.captionWidth = above.w;
        row.captionHeight = above.h;
        row.contentWidth = W;
        row.contentHeight = above.h + 1.0 + H;
    } else {
        row.charSize = beside.c;
        row.captionWidth = beside.h;
        row.captionHeight = beside.w;
        row.contentWidth = beside.h + 1.0 + W;
        row.contentHeight = H;
    }
    if (textPosition != nullptr)
        *textPosition = tp;
    return 0;
}

int CTestSheet_Priv::CalcOptimalScreenSampleBound_LayoutToGrid(int position, bool limit, double x, int* textPosition)
{
    const char* where = "CTestSheet_Priv::CalcOptimalScreenSampleBound_LayoutToGrid";
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return m_handler->SetError(where, -1, "Sample Empty");
    PositionRow& row = m_rows[position];
    const double lines = std::max(1, sample->TextCaptionInfo()->GetNumberOfLines());
    const double CW = row.contentWidth;
    const double CH = row.contentHeight;
    int tp = NormalTextPosition(textPosition != nullptr ? *textPosition : row.textPosition);
    Fit above, beside;
    if (tp == 0 || tp == 1 || tp == 3) {
        const double b1 = CH * m_layout.textSpaceRatio - 1.0;
        above.c = limit ? std::min(x, b1 / lines) : b1 / lines;
        if (MeasureCaption(*sample, above.c, above.w, above.h) != 0)
            return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
        if (above.w > CW && above.w > 0.0)
            above.Scale(CW / above.w);
        if (above.h > b1 && above.h > 0.0)
            above.Scale(b1 / above.h);
    }
    if (tp == 0 || tp == 2 || tp == 4) {
        const double b2 = CW * m_layout.textSpaceRatio - 1.0;
        beside.c = limit ? std::min(x, b2 / lines) : b2 / lines;
        if (MeasureCaption(*sample, beside.c, beside.w, beside.h) != 0)
            return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
        if (beside.w > CH && beside.w > 0.0)
            beside.Scale(CH / beside.w);
        if (beside.h > b2 && beside.h > 0.0)
            beside.Scale(b2 / beside.h);
    }
    if (tp == 0)
        tp = beside.c <= above.c ? 1 : 4;
    if (tp == 1 || tp == 3) {
        row.charSize = above.c;
        row.imageWidth = CW;
        row.imageHeight = CH - above.h - 1.0;
        row.captionWidth = above.w;
        row.captionHeight = above.h;
    } else {
        row.charSize = beside.c;
        row.imageWidth = CW - beside.h - 1.0;
        row.imageHeight = CH;
        row.captionWidth = beside.h;
        row.captionHeight = beside.w;
    }
    if (textPosition != nullptr)
        *textPosition = tp;
    return 0;
}

int CTestSheet_Priv::CalcOptimalScreenSampleBounds_ImageGroup(int group, bool apply, bool limit, double x,
                                                              double* charSize, int* textPosition)
{
    const char* where = "CTestSheet_Priv::CalcOptimalScreenSampleBounds_ImageGroup";
    if (group < 0 || group >= static_cast<int>(m_imageNames.size()))
        return m_handler->SetError(where, -1, "Invalid ImageIndex");
    auto smallest = [&](int tryPosition, double& m) {
        m = kLargest;
        for (int i = 0; i < m_positions; ++i) {
            if (OccupiedSample(i) == nullptr || m_rows[i].imageGroup != group || m_rows[i].textPosition != 0)
                continue;
            int tp = tryPosition;
            double c = 0.0;
            if (CalcOptimalScreenSampleBound_AllLayouts(i, limit, x, &tp, &c) != 0)
                return false;
            if (c > 0.0 && c < m)
                m = c;
        }
        return true;
    };
    double m1 = kLargest, m4 = kLargest;
    if (!smallest(1, m1) || !smallest(4, m4))
        return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBound_AllLayouts()");
    const double size = std::max(m1, m4);
    const int chosen = m4 <= m1 ? 1 : 4;
    if (apply)
        for (int i = 0; i < m_positions; ++i) {
            if (OccupiedSample(i) == nullptr || m_rows[i].imageGroup != group || m_rows[i].textPosition != 0)
                continue;
            int tp = chosen;
            m_rows[i].textPosition = chosen;
            double c = 0.0;
            if (CalcOptimalScreenSampleBound_AllLayouts(i, limit, x, &tp, &c) != 0)
                return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBound_AllLayouts()");
        }
    if (charSize != nullptr)
        *charSize = size;
    if (textPosition != nullptr)
        *textPosition = chosen;
    return 0;
}

int CTestSheet_Priv::AutoLayout()
{
    const char* where = "CTestSheet_Priv::AutoLayout";
    SetSelectedSample(-1);
    for (PositionRow& row : m_rows) {
        row.textPosition = 0;
        row.charSize = row.captionWidth = row.captionHeight = 0.0;
        row.imageWidth = row.imageHeight = row.contentWidth = row.contentHeight = 0.0;
    }
    if (m_layout.keepEqualImagesSameSize == 0)
        return SetupScreenSamplesLayout(nullptr, false, -1);
    if (SetupScreenSamplesLayout(nullptr, true, -1) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    const int groups = static_cast<int>(m_imageNames.size());
    double smallestGroup = kLargest;
    int lastPosition = 0;
    if (m_layout.textSizeType == 0) {
        // The smallest size any group needs, then every group laid out with it as the limit.
        for (int g = 0; g < groups; ++g) {
            double c = 0.0;
            int tp = 0;
            if (CalcOptimalScreenSampleBounds_ImageGroup(g, false, false, 0.0, &c, &tp) != 0)
                return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBounds_ImageGroup()");
            smallestGroup = std::min(smallestGroup, c);
        }
    }
    const bool limit = m_layout.textSizeType == 0 || m_layout.textSizeType == 2;
    const double x = m_layout.textSizeType == 2 ? m_layout.textSize_mm : smallestGroup;
    double autoSize = kLargest;
    for (int g = 0; g < groups; ++g) {
        double c = 0.0;
        int tp = 0;
        if (CalcOptimalScreenSampleBounds_ImageGroup(g, true, m_layout.textSizeType == 1 ? false : limit, x, &c,
                                                     &tp) != 0)
            return m_handler->AppendError(where, 0, "Error in CalcOptimalScreenSampleBounds_ImageGroup()");
        autoSize = std::min(autoSize, c);
        lastPosition = tp;
    }
    m_autoCharSize = autoSize;
    m_handler->ShowInfo(2, "CTestSheet::AutoLayout(): Auto Char Size=%.3fmm, Position=%d\n", m_autoCharSize,
                        lastPosition);
    if (AlignTextBounds() != 0)
        return m_handler->AppendError(where, 0, "Error in AlignTextBounds()");
    if (AdaptScreenSampleBounds() != 0)
        return m_handler->AppendError(where, 0, "Error in AdaptScreenSampleBounds()");
    return 0;
}

// ---- Caption boxes and placement ----------------------------------------------------------------

int CTestSheet_Priv::AlignTextBounds()
{
    if (m_layout.keepEqualImagesSameSize == 0)
        return 0;
    const bool fitted = m_layout.scaleToFit != 0;
    for (int g = 0; g < static_cast<int>(m_imageNames.size()); ++g) {
        int reference = -1;
        double maxWidth = 0.0, maxHeight = 0.0;
        for (int i = 0; i < m_positions; ++i) {
            if (OccupiedSample(i) == nullptr || m_rows[i].imageGroup != g)
                continue;
            const PositionRow& row = m_rows[i];
            if (reference < 0) {
                reference = row.textPosition;
                maxWidth = row.captionWidth;
                maxHeight = row.captionHeight;
            } else if (row.textPosition != reference) {
                std::printf("WARNING: Same images with different textpos (index=%d)\n", i);
                continue;
            }
            if (row.textPosition == 1 || row.textPosition == 3)
                maxHeight = std::max(maxHeight, row.captionHeight);
            else
                maxWidth = std::max(maxWidth, row.captionWidth);
        }
        if (reference < 0)
            continue;
        for (int i = 0; i < m_positions; ++i) {
            if (OccupiedSample(i) == nullptr || m_rows[i].imageGroup != g || m_rows[i].textPosition != reference)
                continue;
            PositionRow& row = m_rows[i];
            if (reference == 1 || reference == 3) {
                const double grow = maxHeight - row.captionHeight;
                row.captionHeight = maxHeight;
                (fitted ? row.imageHeight : row.contentHeight) += fitted ? -grow : grow;
            } else {
                const double grow = maxWidth - row.captionWidth;
                row.captionWidth = maxWidth;
                (fitted ? row.imageWidth : row.contentWidth) += fitted ? -grow : grow;
            }
        }
    }
    return 0;
}

int CTestSheet_Priv::AdaptScreenSampleBounds()
{
    const double hMargin = m_layout.hMargin_mm;
    const double vMargin = m_layout.vMargin_mm;
    const double stagger = m_layout.staggerRatio;
    const int cols = std::max(1, m_layout.nCols);
    m_lowestBottom = m_grab + m_headerBand;
    for (int i = 0; i < m_positions; ++i) {
        const int col = i % cols;
        if (col == 0) {
            m_currentX = m_leftBand;
            m_rowTop = m_lowestBottom;
        }
        CSampleContents_Priv* sample = OccupiedSample(i);
        if (sample == nullptr)
            continue;
        const PositionRow& row = m_rows[i];
        const double left = m_currentX + hMargin;
        const double top = m_rowTop + vMargin;
        const double right = left + row.contentWidth;
        const double bottom = top + row.contentHeight;
        m_currentX = right + hMargin;
        m_lowestBottom = std::max(m_lowestBottom, bottom + vMargin);

        // The image box, y growing away from the header.
        double l = left, r = right, t = top, b = bottom;
        if (sample->IsImageWithCaption()) {
            CTextCaptionInfo& caption = *sample->TextCaptionInfo();
            caption.SetHAlignment(m_layout.textAlignment);
            caption.SetCharHeight_mm(row.charSize);
            switch (row.textPosition) {
            case 1:
                caption.SetRotation_deg(0);
                caption.SetImageBoundOffset_mm(0.0, -1.0);
                t += row.captionHeight + 1.0;
                break;
            case 2:
                caption.SetRotation_deg(270);
                caption.SetImageBoundOffset_mm(1.0, 0.0);
                r -= row.captionWidth + 1.0;
                break;
            case 3:
                caption.SetRotation_deg(0);
                caption.SetImageBoundOffset_mm(0.0, 1.0);
                b -= row.captionHeight + 1.0;
                break;
            case 4:
                caption.SetRotation_deg(270);
                caption.SetImageBoundOffset_mm(-1.0, 0.0);
                l += row.captionWidth + 1.0;
                break;
            default:
                break;
            }
        }
        if (stagger != 0.0) {
            double edge = l;
            if (stagger < 0.0 && col % 2 == 1)
                if (const CSampleContents_Priv* before = OccupiedSample(i - 1))
                    edge = before->GetBound_mm().left;
            t += std::fabs(stagger) * edge;
            b += std::fabs(stagger) * edge;
        }
        // The bound record names the y edge towards the header bottom.
        sample->SetImageBound_mm(l, r, t, b);
        if (m_layout.scaleToFit > 0) {
            sample->SetBoundType(m_layout.scaleToFit);
            double w = 0.0, h = 0.0;
            ImageSizeMm(*sample, w, h);
            if (w > 0.0 && h > 0.0) {
                double sh = row.imageWidth / w;
                double sv = row.imageHeight / h;
                if (m_layout.scaleToFit == 2)
                    sh = sv = std::min(sh, sv);
                sample->SetScale(sh, sv);
            }
        } else {
            sample->SetBoundType(0);
        }
    }
    return 0;
}
