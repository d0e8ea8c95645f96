// CQN_MemDC: a drawing surface over our own 1-bit canvas (bottom-up rows padded to 32 bits, pixel
// 0 of a row in the most significant bit of its first byte) with pens, rectangles, a rectangular
// clip, the quarter-turn world transform of rotated captions and text through XHtmlDraw. Drawing
// "white" sets bits (ink), "black" clears them; a new canvas is clear. The text-caption and
// pattern-script images draw their pictures through GDIPaintCallback.
#pragma once

#include <XHtmlDraw/XHtmlDraw.h>

#include <memory>
#include <string>
#include <vector>

class CQN_ErrorHandler;
class CSampleContents_Priv;
class CTextCaptionInfo;

namespace XHtmlDraw {
class Font;
}

struct CQN_Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    void Normalise();
};

class CQN_MemDC {
public:
    enum Brush { kNoBrush = -1, kBlackBrush = 0, kWhiteBrush = 1 };
    enum Align { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    CQN_MemDC(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution);
    virtual ~CQN_MemDC();
    CQN_MemDC(const CQN_MemDC&) = delete;
    CQN_MemDC& operator=(const CQN_MemDC&) = delete;

    // The paint step of a canvas; 0 on success.
    virtual int GDIPaintCallback(int width, int height);

    int CreateDrawingContext();
    // The caption's font at its character height; a height the drawing layer cannot draw (below
    // one pixel or above kMaxCharPixels) or a face it cannot load fails with the layer's reason.
    int SetFont();
    // The largest character height the drawing layer draws, in pixels and in millimetres at a
    // resolution: captions are laid out within it.
    static constexpr int kMaxCharPixels = XHtmlDraw::Font::kMaxPixelHeight;
    static double LargestCharHeight_mm(double resolution) { return kMaxCharPixels * 25.4 / resolution; }
    // The largest canvas: rows padded to 32 bits, at most 2 GiB.
    static bool CanvasFits(int width, int height)
    {
        return width > 0 && height > 0 && static_cast<long long>(CanvasStride(width)) * height <= 0x7FFFFFFFLL;
    }
    int CalculateTextSize(double* widthMm, double* heightMm);
    int CalculateTextSize(int* widthPx, int* heightPx);
    int RotateMemDC(int width, int height, int textWidth, CQN_Rect* rect);
    int PaintText(bool measure, const CQN_Rect& rect, int* width, int* height);
    int CreateBMPCanvas(int width, int height, unsigned char** pixels);
    int DeleteCanvas();
    int DeleteDrawingContext();

    // ---- The canvas ------------------------------------------------------------------------------
    int CanvasWidth() const { return m_canvasWidth; }
    int CanvasHeight() const { return m_canvasHeight; }
    static int CanvasStride(int width) { return static_cast<int>((static_cast<long long>(width) + 31) / 32 * 4); }
    const unsigned char* CanvasPixels() const { return m_canvas.empty() ? nullptr : m_canvas.data(); }
    // Device pixel (x, y), y counted from the top row; false outside the canvas.
    bool CanvasPixel(int x, int y) const;

    // ---- Drawing (logical coordinates, through the world transform and the clip) -----------------
    void SetSolidPen(bool white);
    // Dashes of on/off pixel counts from the first pixel of every line.
    void SetDashedPen(bool white, const std::vector<int>& pattern);
    void SetNullPen();
    void SetBrush(int brush) { m_brush = brush; }
    // The pen's frame on the outermost pixels of columns left ... right - 1 and rows top ...
    // bottom - 1, the brush inside it.
    void Rectangle(int left, int top, int right, int bottom);
    void MoveTo(int x, int y);
    // A line from the current position to (x, y), the end point excluded; (x, y) becomes current.
    void LineTo(int x, int y);
    // Replaces the clip area by the rectangle (through the world transform); ClearClip lifts it.
    void SetClipRect(int left, int top, int right, int bottom);
    void ClearClip();
    // With quarterTurn, (x, y) is drawn at device (y, height - 1 - x).
    void SetWorldTransform(bool quarterTurn, int height);
    // Text: a font of a face and pixel height; -1 when it cannot be made.
    int SelectFont(const std::string& face, int pixelHeight);
    void ReleaseFont();
    // Lines of text split at "\n": the widest and the total height; -1 without a font.
    int MeasureText(const std::string& text, int* width, int* height);
    // Every line aligned within the rectangle's columns, lines downwards from its top.
    int DrawTextBox(const std::string& text, const CQN_Rect& rect, int align, bool white);

protected:
    CQN_ErrorHandler* m_handler;
    CTextCaptionInfo* m_caption = nullptr;
    double m_resolution;

private:
    void Plot(int x, int y, bool white);
    void DevicePlot(int x, int y, bool white);

    bool m_context = false;
    struct CachedFont {
        std::string face;
        int height;
        std::shared_ptr<XHtmlDraw::Font> font;
    };
    std::vector<CachedFont> m_fonts; // the fonts made for this context
    std::shared_ptr<XHtmlDraw::Font> m_font;
    std::string m_faceName;
    int m_fontHeight = 0;
    std::string m_fontError; // the drawing layer's reason for the last font it could not give
    std::vector<unsigned char> m_canvas;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    // Pen: 0 none, 1 solid, 2 dashed.
    int m_penStyle = 1;
    bool m_penWhite = true;
    std::vector<int> m_dashes;
    int m_brush = kNoBrush;
    int m_curX = 0, m_curY = 0;
    bool m_clip = false;
    int m_clipLeft = 0, m_clipTop = 0, m_clipRight = 0, m_clipBottom = 0; // device, right/bottom excluded
    bool m_quarterTurn = false;
    int m_turnHeight = 0;
};
