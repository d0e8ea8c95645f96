// XHtmlDraw: a line of text with simple markup (tags dropped, character entities decoded) drawn
// with a monochrome FreeType face that fontconfig finds for a family name ("Arial" resolves to a
// metric-compatible face such as Liberation Sans).
//
// Text bytes are taken as UTF-8 when they are valid UTF-8, else as Windows-1252, so that texts
// stored by older programs (the degree sign 0xB0) still draw.
#pragma once

#include <XHtmlDraw/XHtmlDraw_export.h>

#include <functional>
#include <memory>
#include <string>

namespace XHtmlDraw {

// A face at one pixel height.
class XHTMLDRAW_EXPORT Font {
public:
    static constexpr int kMaxPixelHeight = 8192;
    // Null with a message in error when no face can be found or loaded, or the height is below 1
    // or above kMaxPixelHeight.
    static std::unique_ptr<Font> Create(const std::string& family, int pixelHeight, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelHeight() const { return m_pixelHeight; }
    // The distance from one line to the next and from the top of a line to its baseline, pixels.
    int LineHeight() const { return m_lineHeight; }
    int Ascent() const { return m_ascent; }
    // The file of the face fontconfig chose.
    const std::string& FilePath() const { return m_path; }

    struct Impl;

private:
    Font() = default;
    std::unique_ptr<Impl> m_impl;
    int m_pixelHeight = 0;
    int m_lineHeight = 0;
    int m_ascent = 0;
    std::string m_path;
    friend int DrawLine(Font&, const std::string&, int, int, int, unsigned, const std::function<void(int, int)>&,
                        int*, int*);
};

// The plain text of markup as Unicode code points encoded in UTF-8: tags dropped, "&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;", "&nbsp;" and numeric entities decoded (an unknown or
// unterminated entity stays as written), tabs expanded to the next multiple of eight characters.
XHTMLDRAW_EXPORT std::string PlainText(const std::string& markup);

enum : unsigned {
    kAlignRight = 1u, // the line ends at the right edge instead of starting at the left one
};

// Draws one line of markup with its top at y inside the columns left ... right - 1 (right is only
// used for right alignment); plot(x, y) is called for every ink pixel (no call when plot is empty:
// measuring). Out: the line's width (its advances) and height (the font's line height). Returns
// 0, or -1 when a glyph cannot be rendered.
XHTMLDRAW_EXPORT int DrawLine(Font& font, const std::string& markup, int left, int right, int y, unsigned flags,
                              const std::function<void(int, int)>& plot, int* width, int* height);

} // namespace XHtmlDraw
