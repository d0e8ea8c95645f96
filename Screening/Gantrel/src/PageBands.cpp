// The bands around the grid of a test sheet: header logo and title, footer, margins and corner
// images; created from the layout properties, filled and placed.
#include "TestSheet_Priv.h"

#include "SampleContents_Priv.h"
#include "TestSheetText.h"

#include <Dottavel/ErrorHandler.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Gantrel;

namespace {

constexpr const char* kCornerImages[4] = {"Slur_Impression_v.ct", "Slur_Impression_v.ct", "Slur_Impression_v_mir.ct",
                                          "Slur_Impression_v_mir.ct"};

bool HasTitleLogo(const CTestSheet::CLayoutProperties& p)
{
    return std::strlen(p.titleLogo) >= 2;
}

void LogoScreen(CSampleContents_Priv& sample)
{
    sample.GetBasicParams()->SetBasicParams("C", "Circular", 45.0, 240.0, 0, 0, 0, 0, 0, -1);
}

} // namespace

// ---- Helpers ------------------------------------------------------------------------------------

int CTestSheet_Priv::RemoveSpecial(int& reference)
{
    if (SampleAt(reference) != nullptr)
        m_data.RemoveSample(reference);
    reference = -1;
    return 0;
}

int CTestSheet_Priv::AddSpecial(int& reference, const char* where, const char* message)
{
    if (SampleAt(reference) != nullptr)
        return 0;
    int index = -1;
    if (m_data.AddNewSample(&index) != 0)
        return m_handler->AppendError(where, 0, message);
    reference = index;
    return 0;
}

std::string CTestSheet_Priv::SpecialImageName(int reference, const char* fallback) const
{
    const CSampleContents_Priv* sample = SampleAt(reference);
    return sample != nullptr && sample->IsContoneSample() ? std::string(sample->GetImageName()) : std::string(fallback);
}

int CTestSheet_Priv::LoadSpecialImage(int reference, const std::string& name, const char* where, const char* message)
{
    CSampleContents_Priv* sample = SampleAt(reference);
    // Logos and corners are taken at any resolution, as the description file reader does.
    const bool check = reference != m_headerLogo && std::find(std::begin(m_corners), std::end(m_corners), reference) ==
                                                        std::end(m_corners);
    if (sample->LoadImageInfo(m_data.GetDataInPath(), name.empty() ? nullptr : name.c_str(), check,
                              GetOutputResolution(), -1) != 0)
        return m_handler->AppendError(where, 0, message);
    return 0;
}

// The band screen with the environment's overrides: a dot override sets dot code and dot name,
// a dot-name override then the name; angle and ruling (at 4000 ppi) as decimals.
void CTestSheet_Priv::SetBandScreen(int reference, const char* envPrefix)
{
    CSampleContents_Priv* sample = SampleAt(reference);
    if (sample == nullptr)
        return;
    std::string dot = "C";
    std::string name = "Circular";
    double angle = 45.0;
    double ruling = 240.0;
    auto env = [&](const char* suffix) { return std::getenv((std::string(envPrefix) + suffix).c_str()); };
    if (const char* v = env("DOT"))
        dot = name = v;
    if (const char* v = env("DOTNAME"))
        name = v;
    double value = 0.0;
    if (const char* v = env("ANGLE"); v != nullptr && NumberText::parseDouble(v, value) && std::isfinite(value))
        angle = value;
    if (const char* v = env("RULING_4000PPI"); v != nullptr && NumberText::parseDouble(v, value) && std::isfinite(value))
        ruling = value;
    sample->GetBasicParams()->SetBasicParams(dot.c_str(), name.c_str(), angle, ruling, 0, 0, 0, 0, 0, -1);
}

// ---- Setting the bands up ------------------------------------------------------------------------

int CTestSheet_Priv::SetupTestSheetHeader()
{
    const char* where = "CTestSheet_Priv::SetupTestSheetHeader";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    if (m_layout.headerHeight_mm == 0.0) {
        RemoveSpecial(m_headerLogo);
        RemoveSpecial(m_headerTitle);
        return 0;
    }
    if (AddSpecial(m_headerLogo, where, "Error in AddNewSample( header logo)") != 0)
        return m_handler->GetErrorNr();
    if (LoadSpecialImage(m_headerLogo, SpecialImageName(m_headerLogo, kTESTSHEET_LOGO_IMAGE), where,
                         "Error in pLogoSample->LoadImageInfo()") != 0)
        return m_handler->GetErrorNr();
    CSampleContents_Priv* logo = SampleAt(m_headerLogo);
    LogoScreen(*logo);
    logo->TextCaptionInfo()->TextCaptionInfo_SetDefaults();
    logo->TextCaptionInfo()->SetHAlignment(2);

    if (AddSpecial(m_headerTitle, where, "Error in AddNewSample()") != 0)
        return m_handler->GetErrorNr();
    CSampleContents_Priv* title = SampleAt(m_headerTitle);
    if (HasTitleLogo(m_layout)) {
        if (LoadSpecialImage(m_headerTitle, m_layout.titleLogo, where, "Error in pTitleSample->LoadImageInfo()") != 0)
            return m_handler->GetErrorNr();
        LogoScreen(*title);
    } else if (LoadSpecialImage(m_headerTitle, std::string(), where, "Error in pTitleSample->LoadImageInfo()") != 0) {
        return m_handler->GetErrorNr();
    }
    title->TextCaptionInfo()->TextCaptionInfo_SetDefaults();
    title->TextCaptionInfo()->SetHAlignment(1);
    if (UpdateHeaderVariableContents() != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateHeaderVariableContents()");
    return 0;
}

int CTestSheet_Priv::UpdateHeaderVariableContents()
{
    const char* where = "CTestSheet_Priv::UpdateHeaderVariableContents";
    CSampleContents_Priv* logo = SampleAt(m_headerLogo);
    CSampleContents_Priv* title = SampleAt(m_headerTitle);
    if (logo == nullptr || title == nullptr)
        return 0;
    CTextCaptionInfo& t = *title->TextCaptionInfo();
    t.ClearLines();
    t.SetHAlignment(1);
    if (t.AddText(m_data.GetTestSheetTitle(), true, false) != 0)
        return m_handler->AppendError(where, 0, "Error in pTextCaptionInfo->AddText(title)");
    // A title without logo image is a text sample once it holds the title.
    if (title->IsEmptySample() && t.HasLines())
        title->LoadImageInfo(m_data.GetDataInPath(), nullptr, false, GetOutputResolution(), -1);

    CTextCaptionInfo& l = *logo->TextCaptionInfo();
    l.ClearLines();
    l.SetHAlignment(2);
    if (l.AddLine("{DATE_TIME}", false) != 0)
        return m_handler->AppendError(where, 0, "Error in pTextCaptionInfo->AddLine(macro)");
    if (m_specs &&
        l.AddLine(FormatString("%s at %.0fPPI", m_specs->GetFileName().c_str(), m_specs->GetResolution()), false) != 0)
        return m_handler->AppendError(where, 0, "Error in pTextCaptionInfo->AddLine(ExtraInfo)");
    if (l.AddLine("{VERSION}", false) != 0 || l.AddLine("{DBVERSION}", false) != 0)
        return m_handler->AppendError(where, 0, "Error in pTextCaptionInfo->AddLine(macro)");
    return 0;
}

int CTestSheet_Priv::SetupTestSheetFooter()
{
    const char* where = "CTestSheet_Priv::SetupTestSheetFooter";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    if (m_layout.footerHeight_mm <= 0.0) {
        RemoveSpecial(m_footer);
        return 0;
    }
    if (AddSpecial(m_footer, where, "Error in AddNewSample( Footer )") != 0)
        return m_handler->GetErrorNr();
    if (LoadSpecialImage(m_footer, SpecialImageName(m_footer, kTESTSHEET_FOOTER_IMAGE), where,
                         "Error in pFooterSample->LoadImageInfo()") != 0)
        return m_handler->GetErrorNr();
    SetBandScreen(m_footer, "KOVATERM_FOOTER_SCREEN_");
    return 0;
}

int CTestSheet_Priv::SetupTestSheetMargins()
{
    const char* where = "CTestSheet_Priv::SetupTestSheetMargins";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    double corners = 0.0;
    if (SetupTestSheetCorners(&corners) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetCorners()");
    m_grab = m_layout.grabHeight_mm;
    m_leftBand = m_layout.marginWidth_mm + corners;
    if (m_layout.marginWidth_mm <= 0.0) {
        RemoveSpecial(m_leftMargin);
        RemoveSpecial(m_rightMargin);
        return 0;
    }
    if (AddSpecial(m_leftMargin, where, "Error in AddNewSample( LeftMarging )") != 0 ||
        AddSpecial(m_rightMargin, where, "Error in AddNewSample( RightMarging )") != 0)
        return m_handler->GetErrorNr();
    const std::string name = SpecialImageName(m_leftMargin, kTESTSHEET_MARGIN_IMAGE);
    if (LoadSpecialImage(m_leftMargin, name, where, "Error in pLeftMarginSample->LoadImageInfo()") != 0 ||
        LoadSpecialImage(m_rightMargin, name, where, "Error in pRightMarginSample->LoadImageInfo()") != 0)
        return m_handler->GetErrorNr();
    SetBandScreen(m_leftMargin, "KOVATERM_MARGINS_SCREEN_");
    SetBandScreen(m_rightMargin, "KOVATERM_MARGINS_SCREEN_");
    return 0;
}

int CTestSheet_Priv::SetupTestSheetCorners(double* cornerColumnWidth)
{
    const char* where = "CTestSheet_Priv::SetupTestSheetCorners";
    if (cornerColumnWidth != nullptr)
        *cornerColumnWidth = 0.0;
    if (m_layout.cornerImageSize_mm <= 0.0) {
        for (int& corner : m_corners)
            RemoveSpecial(corner);
        return 0;
    }
    double widest = m_layout.cornerImageSize_mm;
    for (int c = 0; c < 4; ++c) {
        if (AddSpecial(m_corners[c], where, "Error in AddNewSample( Corner)") != 0)
            return m_handler->GetErrorNr();
        if (LoadSpecialImage(m_corners[c], SpecialImageName(m_corners[c], kCornerImages[c]), where,
                             "Error in pCorner->LoadImageInfo()") != 0)
            return m_handler->GetErrorNr();
        double w = 0.0, h = 0.0;
        ImageSizeMm(*SampleAt(m_corners[c]), w, h);
        widest = std::max(widest, w);
    }
    m_layout.cornerImageSize_mm = widest;
    if (cornerColumnWidth != nullptr)
        *cornerColumnWidth = widest + 2.0;
    return 0;
}

// ---- Placing the bands -----------------------------------------------------------------------------

int CTestSheet_Priv::UpdateMarginLayout()
{
    const double W = PageWidth();
    const double H = PageHeight();
    const double margin = m_layout.marginWidth_mm;
    m_grab = m_layout.grabHeight_mm;
    m_leftBand = margin;
    if (margin <= 0.0)
        m_leftMargin = m_rightMargin = -1;
    if (CSampleContents_Priv* left = SampleAt(m_leftMargin)) {
        left->SetBoundType(1);
        left->SetImageBound_mm(0.0, margin, 0.0, H);
        if (CSampleContents_Priv* right = SampleAt(m_rightMargin)) {
            right->SetBoundType(1);
            right->SetImageBound_mm(W - margin, W, 0.0, H);
        }
    }
    const double size = m_layout.cornerImageSize_mm;
    bool anyCorner = false;
    for (int c = 0; c < 4; ++c) {
        CSampleContents_Priv* corner = SampleAt(m_corners[c]);
        if (corner == nullptr)
            continue;
        anyCorner = true;
        corner->SetBoundType(0);
        double w = 0.0, h = 0.0;
        ImageSizeMm(*corner, w, h);
        const double x = (c == kTopLeft || c == kBottomLeft) ? margin + 1.0 : W - margin - size - 1.0;
        const double y = (c == kTopLeft || c == kTopRight) ? m_grab : H - h - m_grab;
        corner->SetImageBound_mm(x, x + size, y, y + h);
    }
    if (anyCorner)
        m_leftBand += size + 2.0;
    return 0;
}

int CTestSheet_Priv::UpdateFooterLayout()
{
    m_footerBand = 0.0;
    const double height = m_layout.footerHeight_mm;
    if (height <= 0.0)
        m_footer = -1;
    CSampleContents_Priv* footer = SampleAt(m_footer);
    if (footer == nullptr)
        return 0;
    const double W = PageWidth();
    const double H = PageHeight();
    const double hMargin = m_layout.hMargin_mm;
    const double vMargin = m_layout.vMargin_mm;
    footer->SetBoundType(0);
    footer->SetTilingFlags(1);
    footer->SetImageBound_mm(m_leftBand + hMargin, W - hMargin - m_leftBand, H - vMargin - height - m_grab,
                             H - vMargin - m_grab);
    m_footerBand = 2.0 * vMargin + height;
    return 0;
}

int CTestSheet_Priv::UpdateHeaderLayout()
{
    const char* where = "CTestSheet_Priv::UpdateHeaderLayout";
    m_headerBand = 0.0;
    const double h = m_layout.headerHeight_mm;
    const bool fixed = h < -0.001 && SampleAt(m_headerLogo) != nullptr;
    if (!fixed && std::fabs(h) < 0.00001)
        m_headerLogo = m_headerTitle = -1;
    const double W = PageWidth();
    double x0 = m_leftBand + std::max(m_layout.hMargin_mm, 5.0);
    double w = W - 2.0 * x0;
    double y0 = m_layout.vMargin_mm + m_grab;
    // A fixed logo height is given as a negative header height; the band is as high as the logo.
    double t = fixed ? std::fabs(h) : h;
    CSampleContents_Priv* title = SampleAt(m_headerTitle);

    if (CSampleContents_Priv* logo = SampleAt(m_headerLogo)) {
        if (UpdateHeaderVariableContents() != 0)
            return m_handler->AppendError(where, 0, "Error in UpdateHeaderVariableContents()");
        double iw = 0.0, ih = 0.0;
        ImageSizeMm(*logo, iw, ih);
        // A logo whose image cannot be read is taken as square.
        const double a = iw > 0.0 && ih > 0.0 ? ih / iw : 1.0;
        double lw = 0.0, lh = 0.0;
        if (fixed) {
            lh = std::fabs(h);
            lw = lh / a;
        } else {
            lw = 40.0;
            lh = 40.0 * a;
            const double limit = title != nullptr ? h / 3.0 : h;
            if (lh > limit) {
                lh = limit;
                lw = limit / a;
            }
        }
        logo->SetBoundType(2);
        logo->SetImageBound_mm(x0, x0 + lw, y0, y0 + lh);

        const int lines = std::max(1, logo->TextCaptionInfo()->GetNumberOfLines());
        double cs = std::min(3.0, lh / lines);
        double cw = 0.0, ch = 0.0;
        if (MeasureCaption(*logo, cs, cw, ch) != 0)
            return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
        // The lines beside the logo stay within its height and so within the band: a font's line
        // spacing makes them taller than the character size times their number.
        if (ch > lh && ch > 0.0) {
            cs *= lh / ch;
            if (MeasureCaption(*logo, cs, cw, ch) != 0)
                return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
        }
        if (cw > w / 2.0 && cw > 0.0) {
            cs *= (w / 2.0) / cw;
            if (MeasureCaption(*logo, cs, cw, ch) != 0)
                return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
        }
        logo->TextCaptionInfo()->SetImageBoundOffset_mm(std::max(1.0, W - x0 - (x0 + lw) - cw), 0.0);
        m_headerBand = t;
        if (fixed) {
            x0 += lw;
            w = W - 2.0 * x0;
        } else {
            y0 += lh;
            t = h - lh;
        }
    }

    if (title == nullptr || !title->TextCaptionInfo()->HasLines())
        return 0;
    if (title->IsContoneSample())
        title->SetBoundType(2);
    title->SetImageBound_mm(x0, x0 + w, y0, y0 + t);
    const int lines = std::max(1, title->TextCaptionInfo()->GetNumberOfLines());
    double cs = t / lines;
    double cw = 0.0, ch = 0.0;
    if (MeasureCaption(*title, cs, cw, ch) != 0)
        return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
    if (t - 2.0 > ch && ch > 0.0) {
        cs *= t / ch;
        if (MeasureCaption(*title, cs, cw, ch) != 0)
            return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
    }
    if (cw > w && cw > 0.0) {
        cs *= w / cw;
        if (MeasureCaption(*title, cs, cw, ch) != 0)
            return m_handler->AppendError(where, 0, "Error in theTXTImage.CalculateTextSize()");
    }
    m_headerBand = y0 + t;

    if (!title->IsContoneSample())
        return 0;
    const double s = (w - cw) / 2.0 - 1.0;
    if (s > 0.0) {
        double iw = 0.0, ih = 0.0;
        ImageSizeMm(*title, iw, ih);
        double g = 0.0;
        if (m_layout.titleLogoAlignment > 0) {
            g = s;
            if (iw > 0.0 && ih > 0.0 && s / iw > t / ih)
                g = t / ih * iw;
        }
        double o = s - g;
        if (m_layout.titleLogoAlignment == 1)
            o /= 2.0;
        else if (m_layout.titleLogoAlignment != 2)
            o = 0.0;
        title->SetImageBound_mm(x0 + o, x0 + s, y0, y0 + t);
        title->TextCaptionInfo()->SetImageBoundOffset_mm(1.0, 0.0);
    } else if (title->LoadImageInfo(m_data.GetDataInPath(), nullptr, false, GetOutputResolution(), -1) != 0) {
        return m_handler->AppendError(where, 0, "Error in pTitleSample->LoadImageInfo()");
    }
    return 0;
}
