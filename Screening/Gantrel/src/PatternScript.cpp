// The pattern-script chart: blocks of parallel lines whose angle, ruling and intensity vary by
// row and column, with header row and column and block labels.
#include "PatternScript.h"

#include "SampleContents_Priv.h"
#include "TextCaptionInfo.h"

#include <Dottavel/ErrorHandler.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

int RoundInt(double v)
{
    return static_cast<int>(std::lround(v));
}

double NormaliseAngle(double a)
{
    double r = std::fmod(a, 180.0);
    if (r < 0.0)
        r += 180.0;
    return r;
}

struct ChartError {
    const char* text;
};

} // namespace

CQN_MetaFileImage::CQN_MetaFileImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution)
    : CQN_BMPImage(handler, sample, resolution), CQN_MemDC(handler, sample, resolution)
{
    m_kind = kPatternScript;
}

CQN_MetaFileImage::~CQN_MetaFileImage() = default;

int CQN_MetaFileImage::NextRandom(std::uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

int CQN_MetaFileImage::LoadMetaFileInfo()
{
    CSampleContents_Priv* sample = CQN_BMPImage::m_sample;
    if (Gantrel::LoadMetaFileInfo(*m_errorHandler, sample->GetImagePath(), m_script) != 0)
        return m_errorHandler->GetErrorNr();
    const CScrselBasicParams* basic = sample->GetBasicParams();
    Gantrel::SetMetMiddleValues(m_script, basic->angle, basic->ruling, m_outputResolution,
                                sample->GetPerforationParams()->GetEffectGroup_ToModify());
    return 0;
}

int CQN_MetaFileImage::CreateBMPData()
{
    const char* where = "CQN_MetaFileImage::CreateBMPData";
    if (LoadMetaFileInfo() != 0)
        return m_errorHandler->AppendError(where, 0, "Error in LoadMetaFileInfo()");
    m_columns = m_bound.Width();
    m_rows = m_bound.Height();
    unsigned char* pixels = nullptr;
    CreateDrawingContext();
    if (CreateBMPCanvas(m_columns, m_rows, &pixels) != 0)
        return m_errorHandler->AppendError(where, 0, "Error in CreateBMPCanvas()");
    m_picture = pixels;
    return 0;
}

int CQN_MetaFileImage::FreeBMPData()
{
    DeleteCanvas();
    m_picture = nullptr;
    return 0;
}

int CQN_MetaFileImage::DoFillPatterns()
{
    const char* where = "CQN_MetaFileImage::DoFillPatterns";
    const Gantrel::MetScript& s = m_script;
    const double res = m_outputResolution;
    const int hr = std::max(1, s.horizontal.repetitions);
    const int vr = std::max(1, s.vertical.repetitions);
    const int hs = s.horizontal.space, vs = s.vertical.space;
    const CSampleContents_Priv::Bound& mm = CQN_BMPImage::m_sample->GetBound_mm();
    const double widthMm = std::fabs(mm.right - mm.left), heightMm = std::fabs(mm.top - mm.bottom);
    const bool header = s.showHeader > 0;
    try {
        const int rowsOfBlocks = vr + (s.addBlackRow ? 1 : 0);
        m_blockHeightMm = heightMm / rowsOfBlocks;
        m_blockHeight = CTextCaptionInfo::MmToPixels(m_blockHeightMm, res) - vs;
        m_blockWidthMm = widthMm / (header ? hr + 1 : hr);
        m_blockWidth = CTextCaptionInfo::MmToPixels(m_blockWidthMm, res) - hs;
        m_headerHeight = 0;
        int headerFont = 0, textOffset = 0;
        if (header) {
            headerFont = std::max(1, RoundInt(s.headerFontSize * res / 72.0));
            if (SelectFont(s.fontName, headerFont) != 0)
                throw ChartError{"Error in SetFont(header)"};
            int tw = 0, th = 0;
            if (MeasureText("AAAAAAAAA", &tw, &th) != 0)
                throw ChartError{"Error in GetTextExtentPoint32()"};
            if (tw > m_blockWidth && tw > 0) {
                const int smaller = std::max(1, RoundInt(static_cast<double>(headerFont) * m_blockWidth / tw));
                if (smaller < headerFont) {
                    headerFont = smaller;
                    if (SelectFont(s.fontName, headerFont) != 0)
                        throw ChartError{"Error in SetFont(header)"};
                }
            }
            m_headerHeight = headerFont * 6 / 5;
            m_blockHeight -= (m_headerHeight + vr - 1) / vr;
            textOffset = (m_blockHeight - headerFont) / 2;
        }
        int labelFont = 0;
        if (s.showLabels > 0) {
            const int p = std::max(1, RoundInt(s.labelFontSize * res / 72.0));
            if (SelectFont(s.fontName, p) != 0)
                throw ChartError{"Error in SetFont(label)"};
            int tw = 0, th = 0;
            if (MeasureText(s.showLabels == 1 ? "1000LPI" : "AAAAAAAAA: 1000LPI", &tw, &th) != 0)
                throw ChartError{"Error in GetTextExtentPoint32()"};
            int d = tw > m_blockWidth && tw > 0 ? RoundInt(static_cast<double>(p) * m_blockWidth / tw) : p;
            if (th > 0 && m_blockHeight < 3 * th)
                d = std::min(d, RoundInt(static_cast<double>(p) * m_blockHeight / (3.0 * th)));
            labelFont = std::max(1, std::min(d, p));
        }
        if (header) {
            SelectFont(s.fontName, headerFont);
            SetClipRect(0, 0, m_blockWidth, m_headerHeight);
            const std::string corner = NumberText::format("%s\n%s", Gantrel::MetVariableName(s.horizontal.variable),
                                                          Gantrel::MetVariableName(s.vertical.variable));
            DrawTextBox(corner, CQN_Rect{0, 0, m_blockWidth, m_headerHeight}, kAlignCentre, true);
            ClearClip();
        }
        const int stepX = m_blockWidth + hs, stepY = m_blockHeight + vs;
        int y = header ? m_headerHeight : 0;
        const int firstX = header ? stepX : 0;
        if (s.addBlackRow && m_blockWidth > 0 && m_blockHeight > 0) {
            SetSolidPen(true);
            SetBrush(kWhiteBrush);
            for (int i = 0; i < hr && firstX + static_cast<long long>(i) * stepX < CanvasWidth(); ++i)
                Rectangle(firstX + i * stepX, y, firstX + i * stepX + m_blockWidth, y + m_blockHeight);
        }
        if (s.addBlackRow)
            y += stepY;
        std::string rowLabel, columnLabel;
        // Applies the variable of one direction at step k of n; the label text of the variable.
        auto apply = [&](const Gantrel::MetVariation& v, int k, int n, std::string& label) {
            const double o = v.deltaAuto ? 0.0 : k * v.delta - (n - 1) * v.delta * 0.5;
            switch (v.variable) {
            case 1:
                m_angle = NormaliseAngle(v.deltaAuto ? k * 180.0 / n : s.angle + o);
                label = NumberText::format("%d\260", RoundInt(m_angle));
                break;
            case 2:
                m_ruling = std::max(1.0, v.deltaAuto ? res / (k + 2) : s.ruling + o);
                label = NumberText::format("%dLPI", RoundInt(m_ruling));
                break;
            case 3: {
                double intensity = 0.0;
                if (v.deltaAuto) {
                    const double rad = m_angle * kPi / 180.0;
                    double sc = std::fabs(std::sin(rad));
                    if (sc < std::sqrt(2.0) / 2.0)
                        sc = std::fabs(std::cos(rad));
                    intensity = k / (res / (m_ruling * sc));
                } else {
                    intensity = s.intensity + o;
                }
                if (s.backgroundBlack)
                    intensity = 1.0 - intensity;
                m_intensity = std::min(1.0, std::max(0.0, intensity));
                if (v.deltaAuto)
                    label = NumberText::format("%dpix", k);
                else if (s.backgroundBlack)
                    label = NumberText::format("%d%%", RoundInt((1.0 - m_intensity) * 100.0));
                else
                    label = NumberText::format("%d%%", RoundInt(m_intensity * 100.0));
                break;
            }
            default:
                break;
            }
        };
        m_angle = s.angle;
        m_ruling = s.ruling;
        m_intensity = s.intensity;
        // Rows and columns beyond the canvas draw nothing: the loops end there, so that no count
        // of repetitions makes the chart endless.
        const int canvasWidth = CanvasWidth(), canvasHeight = CanvasHeight();
        for (int j = 0; j < vr && y < canvasHeight && stepY > 0; ++j, y += stepY) {
            apply(s.vertical, j, vr, rowLabel);
            if (header) {
                SelectFont(s.fontName, headerFont);
                SetClipRect(0, y + textOffset, m_blockWidth, y + m_blockHeight);
                DrawTextBox(rowLabel, CQN_Rect{0, y + textOffset, m_blockWidth, y + m_blockHeight}, kAlignCentre, true);
                ClearClip();
            }
            for (int i = 0; i < hr && firstX + static_cast<long long>(i) * stepX < canvasWidth && stepX > 0; ++i) {
                apply(s.horizontal, i, hr, columnLabel);
                const int x = firstX + i * stepX;
                if (header && j == 0) {
                    SelectFont(s.fontName, headerFont);
                    SetClipRect(x, 0, x + m_blockWidth, m_headerHeight);
                    DrawTextBox(columnLabel, CQN_Rect{x, 0, x + m_blockWidth, m_headerHeight}, kAlignCentre, true);
                }
                SetClipRect(x, y, x + m_blockWidth, y + m_blockHeight);
                double ua = 0.0, ur = 0.0, ui = 0.0;
                if (CreateLineFilledRectangle(x, y, s.accuracyAngle, s.accuracyRuling, s.accuracyIntensity, &ua, &ur,
                                              &ui) != 0)
                    throw ChartError{"Error in CreateLineFilledRectangle()"};
                if (s.showLabels > 0) {
                    SelectFont(s.fontName, labelFont);
                    const int X = RoundInt(ui * 100.0);
                    const std::string text =
                        s.showLabels == 1
                            ? NumberText::format("%.1f\260\n%dLPI\n%d%%", ua, RoundInt(ur), X)
                            : NumberText::format("%s: %.1f\260\n%s: %dLPI\n%s: %d%%", "Angle", ua, "Ruling",
                                                 RoundInt(ur), "Intensity", X);
                    DrawTextBox(text, CQN_Rect{x, y, x + m_blockWidth, y + m_blockHeight}, kAlignLeft,
                                s.backgroundBlack != 0);
                }
                ClearClip();
            }
        }
    } catch (const ChartError& e) {
        ClearClip();
        ReleaseFont();
        m_errorHandler->AppendError(where, -1, e.text);
        return m_errorHandler->GetErrorNr();
    }
    ReleaseFont();
    return 0;
}

int CQN_MetaFileImage::CreateLineFilledRectangle(int x, int y, int accurateAngle, int accurateRuling,
                                                 int accuracyIntensity, double* usedAngleOut, double* usedRulingOut,
                                                 double* usedIntensityOut)
{
    const int W = m_blockWidth, H = m_blockHeight;
    const double res = m_outputResolution;
    // A block of no pixels is skipped: no frame, no zero spacing, no endless line count.
    if (W > 0 && H > 0) {
        SetSolidPen(true);
        SetBrush(kBlackBrush);
        Rectangle(x, y, x + W, y + H);
        SetBrush(kNoBrush);
    }
    if (W <= 0 || H <= 0 || !(m_ruling > 0.0)) {
        if (usedAngleOut != nullptr)
            *usedAngleOut = m_angle;
        if (usedRulingOut != nullptr)
            *usedRulingOut = m_ruling;
        if (usedIntensityOut != nullptr)
            *usedIntensityOut = m_intensity;
        return 0;
    }

    double b = std::fmod(m_angle, 180.0);
    if (b > 90.0)
        b -= 180.0;
    if (b < -90.0)
        b += 180.0;
    const int c = RoundInt(b);
    const int q = c / 45;
    const bool exact = c % 45 == 0;
    const double angle = exact ? q * 45.0 : b;
    const double rad = angle * kPi / 180.0;
    const double e = res / m_ruling;
    const int N = std::max(1, RoundInt(e));

    struct Line {
        int x0, y0, x1, y1;
    };
    std::vector<Line> lines;
    double period = 0.0, spacing = 1.0, used = 0.0;
    const bool vertical = q != 0;
    if (vertical) {
        double g = 0.0, o = 0.0;
        if (std::abs(q) == 2) {
            g = accurateRuling ? e : N;
        } else {
            g = std::fabs(e / std::sin(rad));
            o = exact ? static_cast<double>(q) * H : H / std::tan(rad);
            if (!accurateRuling)
                g = std::round(g);
            if (!accurateAngle)
                o = std::round(o);
        }
        if (g < 1.0)
            g = 1.0;
        used = std::atan2(static_cast<double>(H), o);
        spacing = std::fabs(std::sin(used) * g);
        double x0 = x;
        long long count = 0;
        if (o > 0) {
            count = static_cast<long long>(std::ceil((W + o + 1) / spacing));
            x0 -= std::floor(o) + 1;
        } else {
            count = static_cast<long long>(std::ceil((W - o - 1) / spacing));
        }
        count = std::min<long long>(count, 100000);
        for (long long k = 0; k < count; ++k)
            lines.push_back({RoundInt(x0 + k * g), y, RoundInt(x0 + k * g + o), y + H});
        period = g;
    } else {
        double t = 0.0, sh = 0.0;
        if (c == 0) {
            t = accurateRuling ? e : N;
        } else {
            t = std::fabs(e / std::cos(rad));
            sh = std::tan(rad) * W;
            if (!accurateRuling)
                t = std::round(t);
            if (!accurateAngle)
                sh = std::round(sh);
        }
        if (t < 1.0)
            t = 1.0;
        used = std::atan2(sh, static_cast<double>(W));
        spacing = std::fabs(std::cos(used) * t);
        double y0 = y;
        long long count = 0;
        if (sh > 0) {
            count = static_cast<long long>(std::ceil((H + sh + 1) / spacing));
            y0 -= std::floor(sh) + 1;
        } else {
            count = static_cast<long long>(std::ceil((H - sh - 1) / spacing));
        }
        count = std::min<long long>(count, 100000);
        for (long long k = 0; k < count; ++k)
            lines.push_back({x, RoundInt(y0 + k * t), x + W, RoundInt(y0 + k * t + sh)});
        period = t;
    }

    // Thickness: n whole pixels and a fraction f of N drawn as a dashed line.
    const double wanted = (1.0 - m_intensity) * period;
    int n = 0, f = 0;
    if (accuracyIntensity == 0) {
        n = RoundInt(wanted);
    } else {
        n = static_cast<int>(std::floor(wanted));
        f = RoundInt(N * (wanted - n));
        if (f >= N) {
            ++n;
            f = 0;
        }
        if (static_cast<int>(period) - n <= 1)
            f = 0;
        if (f > 0 && n == 0) {
            n = 1;
            f = 0;
        }
    }
    double usedAngle = used * 180.0 / kPi;
    if (usedAngle < 0.0)
        usedAngle += 180.0;
    const double usedRuling = res / spacing;
    const double usedIntensity = 1.0 - (static_cast<double>(f) / N + n) / period;

    SetSolidPen(true);
    for (const Line& l : lines)
        for (int k = 0; k < n; ++k) {
            MoveTo(l.x0 + (vertical ? k : 0), l.y0 + (vertical ? 0 : k));
            LineTo(l.x1 + (vertical ? k : 0), l.y1 + (vertical ? 0 : k));
        }
    if (f > 0) {
        const int m = std::max(2, RoundInt(N / 3.0));
        const int on = std::min(m - 1, std::max(1, RoundInt(f / 3.0)));
        std::vector<int> pattern;
        if (accuracyIntensity == 1) {
            pattern = {on, m - on};
        } else {
            std::uint32_t state = 19256u;
            double remainder = 0.0;
            for (int p = 0; p < 8; ++p) {
                const double u = NextRandom(state) / 32768.0 * m + 2;
                const int dash = std::max(1, static_cast<int>(std::ceil((on - u * remainder) * u / m)));
                const int gap = std::max(1, dash * m / on);
                remainder = static_cast<double>(dash * m - gap * on) / (static_cast<double>(gap) * m);
                m_errorHandler->ShowInfo(2, "CreateRandomDashedLine: Onpix remainder=%.3f\n", remainder);
                pattern.push_back(dash);
                pattern.push_back(gap);
            }
        }
        SetDashedPen(true, pattern);
        for (const Line& l : lines) {
            MoveTo(l.x0 + (vertical ? n : 0), l.y0 + (vertical ? 0 : n));
            LineTo(l.x1 + (vertical ? n : 0), l.y1 + (vertical ? 0 : n));
        }
        SetSolidPen(true);
    }
    m_errorHandler->ShowInfo(2, "Used Line Screen Angle=%.1f, Ruling=%.3f, Intensity=%.0f, (%.1f, %.3f, %.0f)\n",
                             usedAngle, usedRuling, usedIntensity * 100.0, m_angle, m_ruling, m_intensity * 100.0);
    if (usedAngleOut != nullptr)
        *usedAngleOut = usedAngle;
    if (usedRulingOut != nullptr)
        *usedRulingOut = usedRuling;
    if (usedIntensityOut != nullptr)
        *usedIntensityOut = usedIntensity;
    return 0;
}
