// The 1-bit drawing surface of captions and pattern scripts.
#include "MemDC.h"

#include "SampleContents_Priv.h"
#include "TextCaptionInfo.h"

#include <Dottavel/ErrorHandler.h>
#include <Dottavel/StringFormatter.h>
#include <XHtmlDraw/XHtmlDraw.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

void CQN_Rect::Normalise()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

CQN_MemDC::CQN_MemDC(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution)
    : m_handler(handler), m_resolution(resolution)
{
    if (sample != nullptr) {
        m_caption = sample->TextCaptionInfo();
        CreateDrawingContext();
    }
}

CQN_MemDC::~CQN_MemDC()
{
    DeleteCanvas();
    DeleteDrawingContext();
    m_faceName.clear();
}

int CQN_MemDC::GDIPaintCallback(int, int)
{
    return 0;
}

int CQN_MemDC::CreateDrawingContext()
{
    if (!m_context) {
        m_context = true;
        m_quarterTurn = false;
        m_clip = false;
        m_penStyle = 1;
        m_penWhite = true;
        m_brush = kNoBrush;
    }
    return 0;
}

void CQN_MemDC::ReleaseFont()
{
    m_font.reset();
}

int CQN_MemDC::DeleteDrawingContext()
{
    ReleaseFont();
    m_fonts.clear();
    m_context = false;
    return 0;
}

int CQN_MemDC::SelectFont(const std::string& face, int pixelHeight)
{
    for (const CachedFont& cached : m_fonts)
        if (cached.height == pixelHeight && cached.face == face) {
            m_font = cached.font;
            m_faceName = face;
            m_fontHeight = pixelHeight;
            return 0;
        }
    m_fontError.clear();
    m_font = XHtmlDraw::Font::Create(face, pixelHeight, &m_fontError);
    if (m_font)
        m_fonts.push_back({face, pixelHeight, m_font});
    if (!m_font) {
        m_faceName.clear();
        m_fontHeight = 0;
        return -1;
    }
    m_faceName = face;
    m_fontHeight = pixelHeight;
    return 0;
}

int CQN_MemDC::SetFont()
{
    const std::string face = m_caption != nullptr ? m_caption->GetFontName() : "";
    const int height = m_caption != nullptr ? CTextCaptionInfo::MmToPixels(m_caption->GetCharHeight_mm(), m_resolution)
                                            : 0;
    if (m_font && Screening::CStringFormatter::EqualIgnoreCase(face, m_faceName) && height == m_fontHeight)
        return 0;
    ReleaseFont();
    // The drawing layer's reason follows the text, so that a caller sees why no font came.
    if (SelectFont(face, height) != 0)
        return m_handler->SetError("CQN_MemDC::SetFont", -1, "Error in SetFont() (%s)", m_fontError.c_str());
    return 0;
}

int CQN_MemDC::CalculateTextSize(int* widthPx, int* heightPx)
{
    if (m_caption == nullptr || !m_context)
        return m_handler->SetError("CQN_MemDC::CalculateTextSize", -1, "No Text setup yet");
    CQN_Rect rect;
    int w = 0, h = 0;
    if (PaintText(true, rect, &w, &h) != 0)
        return m_handler->AppendError("CQN_MemDC::CalculateTextSize", -1, "Error in PaintText()");
    if (widthPx != nullptr)
        *widthPx = w;
    if (heightPx != nullptr)
        *heightPx = h;
    return 0;
}

int CQN_MemDC::CalculateTextSize(double* widthMm, double* heightMm)
{
    int w = 0, h = 0;
    if (CalculateTextSize(&w, &h) != 0)
        return m_handler->AppendError("CQN_MemDC::CalculateTextSize", 0, "Error in CalculateTextSize(pix)");
    if (widthMm != nullptr)
        *widthMm = w * 25.4 / m_resolution;
    if (heightMm != nullptr)
        *heightMm = h * 25.4 / m_resolution;
    return 0;
}

int CQN_MemDC::RotateMemDC(int width, int height, int textWidth, CQN_Rect* rect)
{
    if (textWidth <= 0)
        return m_handler->SetError("CQN_MemDC::RotateMemDC", 0, "Text Width too small");
    const int degrees = m_caption != nullptr ? m_caption->GetRotation_deg() : 0;
    const int q = (((degrees % 360) + 360) % 360) / 90;
    const bool centred = m_caption != nullptr && m_caption->GetHAlignment() == 1;
    CQN_Rect r;
    if (q % 2 == 1) {
        SetWorldTransform(true, height);
        const int e = std::max(centred ? (height - textWidth) / 2 : 0, 0);
        r.left = e;
        r.right = height - e;
        r.top = 0;
        r.bottom = width;
    } else {
        SetWorldTransform(false, height);
        const int e = std::max(centred ? (width - textWidth) / 2 : 0, 0);
        r.left = e;
        r.right = width - e;
        r.top = 0;
        r.bottom = height;
    }
    r.Normalise();
    if (rect != nullptr)
        *rect = r;
    return 0;
}

int CQN_MemDC::PaintText(bool measure, const CQN_Rect& rect, int* width, int* height)
{
    if (SetFont() != 0)
        return m_handler->AppendError("CQN_MemDC::PaintText", 0, "Error in SetFont()");
    CQN_Rect r = rect;
    r.Normalise();
    const unsigned flags = m_caption != nullptr && m_caption->GetHAlignment() == 2 ? XHtmlDraw::kAlignRight : 0u;
    int total = 0, widest = 0;
    const int lines = m_caption != nullptr ? m_caption->GetNumberOfLines() : 0;
    for (int i = 0; i < lines; ++i) {
        int w = 0, h = 0;
        std::function<void(int, int)> plot;
        if (!measure)
            plot = [this](int x, int y) { Plot(x, y, true); };
        if (XHtmlDraw::DrawLine(*m_font, m_caption->GetLine(i, true), r.left, r.right, r.top + total, flags, plot, &w,
                                &h) != 0)
            return m_handler->SetError("CQN_MemDC::PaintText", -1, "Error in drawing line %d", i);
        total += h;
        widest = std::max(widest, w);
    }
    if (width != nullptr)
        *width = widest;
    if (height != nullptr)
        *height = total;
    return 0;
}

int CQN_MemDC::CreateBMPCanvas(int width, int height, unsigned char** pixels)
{
    const char* where = "CQN_MemDC::CreateBMPCanvas";
    if (pixels != nullptr)
        *pixels = nullptr;
    DeleteCanvas();
    int result = 0;
    // A canvas is at most 2 GiB, like the picture of a bitmap file.
    if (!CanvasFits(width, height)) {
        result = m_handler->SetError(where, -1, "Error in CreateDIBSection(memDC,%d,%d)", width, height);
    } else {
        try {
            m_canvas.assign(static_cast<size_t>(CanvasStride(width)) * static_cast<size_t>(height), 0);
            m_canvasWidth = width;
            m_canvasHeight = height;
        } catch (const std::bad_alloc&) {
            result = m_handler->SetError(where, -1, "Error in CreateDIBSection(memDC,%d,%d)", width, height);
        }
    }
    if (result == 0) {
        CreateDrawingContext();
        if (GDIPaintCallback(width, height) != 0) {
            result = m_handler->AppendError(where, 0, "Error in GDIPaintCallback()");
            DeleteCanvas();
        }
    }
    // A context serves one canvas.
    DeleteDrawingContext();
    if (pixels != nullptr && result == 0)
        *pixels = m_canvas.data();
    return result;
}

int CQN_MemDC::DeleteCanvas()
{
    std::vector<unsigned char>().swap(m_canvas);
    m_canvasWidth = 0;
    m_canvasHeight = 0;
    return 0;
}

bool CQN_MemDC::CanvasPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_canvasWidth || y >= m_canvasHeight)
        return false;
    const size_t row = static_cast<size_t>(m_canvasHeight - 1 - y) * static_cast<size_t>(CanvasStride(m_canvasWidth));
    return ((m_canvas[row + static_cast<size_t>(x >> 3)] >> (7 - (x & 7))) & 1) != 0;
}

void CQN_MemDC::DevicePlot(int x, int y, bool white)
{
    if (x < 0 || y < 0 || x >= m_canvasWidth || y >= m_canvasHeight)
        return;
    if (m_clip && (x < m_clipLeft || x >= m_clipRight || y < m_clipTop || y >= m_clipBottom))
        return;
    const size_t row = static_cast<size_t>(m_canvasHeight - 1 - y) * static_cast<size_t>(CanvasStride(m_canvasWidth));
    unsigned char& byte = m_canvas[row + static_cast<size_t>(x >> 3)];
    const unsigned char bit = static_cast<unsigned char>(0x80u >> (x & 7));
    if (white)
        byte = static_cast<unsigned char>(byte | bit);
    else
        byte = static_cast<unsigned char>(byte & ~bit);
}

void CQN_MemDC::Plot(int x, int y, bool white)
{
    if (m_quarterTurn)
        DevicePlot(y, m_turnHeight - 1 - x, white);
    else
        DevicePlot(x, y, white);
}

void CQN_MemDC::SetSolidPen(bool white)
{
    m_penStyle = 1;
    m_penWhite = white;
    m_dashes.clear();
}

void CQN_MemDC::SetDashedPen(bool white, const std::vector<int>& pattern)
{
    m_penStyle = 2;
    m_penWhite = white;
    m_dashes.clear();
    for (int d : pattern)
        m_dashes.push_back(std::max(d, 0));
    int sum = 0;
    for (int d : m_dashes)
        sum += d;
    if (m_dashes.empty() || sum == 0)
        m_penStyle = 1;
}

void CQN_MemDC::SetNullPen()
{
    m_penStyle = 0;
}

void CQN_MemDC::Rectangle(int left, int top, int right, int bottom)
{
    CQN_Rect r{left, top, right, bottom};
    r.Normalise();
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    const bool frame = m_penStyle != 0;
    if (m_brush != kNoBrush) {
        const int inset = frame ? 1 : 0;
        for (int y = r.top + inset; y < r.bottom - inset; ++y)
            for (int x = r.left + inset; x < r.right - inset; ++x)
                Plot(x, y, m_brush == kWhiteBrush);
    }
    if (frame) {
        for (int x = r.left; x < r.right; ++x) {
            Plot(x, r.top, m_penWhite);
            Plot(x, r.bottom - 1, m_penWhite);
        }
        for (int y = r.top; y < r.bottom; ++y) {
            Plot(r.left, y, m_penWhite);
            Plot(r.right - 1, y, m_penWhite);
        }
    }
}

void CQN_MemDC::MoveTo(int x, int y)
{
    m_curX = x;
    m_curY = y;
}

void CQN_MemDC::LineTo(int x1, int y1)
{
    const int x0 = m_curX, y0 = m_curY;
    m_curX = x1;
    m_curY = y1;
    if (m_penStyle == 0)
        return;
    // Bresenham from (x0, y0); the end point is not drawn.
    const long dx = std::labs(static_cast<long>(x1) - x0), dy = -std::labs(static_cast<long>(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long err = dx + dy;
    int x = x0, y = y0;
    size_t dash = 0;
    int dashLeft = m_penStyle == 2 ? m_dashes[0] : 0;
    while (x != x1 || y != y1) {
        bool on = true;
        if (m_penStyle == 2) {
            while (dashLeft == 0) {
                dash = (dash + 1) % m_dashes.size();
                dashLeft = m_dashes[dash];
            }
            on = dash % 2 == 0;
            --dashLeft;
        }
        if (on)
            Plot(x, y, m_penWhite);
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void CQN_MemDC::SetClipRect(int left, int top, int right, int bottom)
{
    CQN_Rect r{left, top, right, bottom};
    r.Normalise();
    if (m_quarterTurn)
        r = CQN_Rect{r.top, m_turnHeight - r.right, r.bottom, m_turnHeight - r.left};
    m_clip = true;
    m_clipLeft = r.left;
    m_clipTop = r.top;
    m_clipRight = r.right;
    m_clipBottom = r.bottom;
}

void CQN_MemDC::ClearClip()
{
    m_clip = false;
}

void CQN_MemDC::SetWorldTransform(bool quarterTurn, int height)
{
    m_quarterTurn = quarterTurn;
    m_turnHeight = height;
}

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

int CQN_MemDC::MeasureText(const std::string& text, int* width, int* height)
{
    if (!m_font)
        return -1;
    int total = 0, widest = 0;
    for (const std::string& line : SplitLines(text)) {
        int w = 0, h = 0;
        if (XHtmlDraw::DrawLine(*m_font, line, 0, 0, 0, 0, {}, &w, &h) != 0)
            return -1;
        total += h;
        widest = std::max(widest, w);
    }
    if (width != nullptr)
        *width = widest;
    if (height != nullptr)
        *height = total;
    return 0;
}

int CQN_MemDC::DrawTextBox(const std::string& text, const CQN_Rect& rect, int align, bool white)
{
    if (!m_font)
        return -1;
    CQN_Rect r = rect;
    r.Normalise();
    int y = r.top;
    for (const std::string& line : SplitLines(text)) {
        int w = 0, h = 0;
        if (XHtmlDraw::DrawLine(*m_font, line, 0, 0, 0, 0, {}, &w, &h) != 0)
            return -1;
        const int x = align == kAlignCentre ? r.left + (r.right - r.left - w) / 2
                                            : (align == kAlignRight ? r.right - w : r.left);
        if (XHtmlDraw::DrawLine(*m_font, line, x, x, y, 0, [&](int px, int py) { Plot(px, py, white); }, &w, &h) != 0)
            return -1;
        y += h;
    }
    return 0;
}
