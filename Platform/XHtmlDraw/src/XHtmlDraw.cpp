// The XHtmlDraw line drawing: markup to plain text, fontconfig face lookup and FreeType's
// monochrome glyph rendering.
#include <XHtmlDraw/XHtmlDraw.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace XHtmlDraw {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

namespace {

// Windows-1252 code points of the bytes 0x80 ... 0x9F (undefined bytes map to themselves).
const char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178};

// Decodes valid UTF-8; false when the bytes are not.
bool DecodeUtf8(const std::string& text, std::u32string& out)
{
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (extra > 0 && i + static_cast<size_t>(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned d = p[i + k];
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::u32string DecodeText(const std::string& text)
{
    std::u32string out;
    if (DecodeUtf8(text, out))
        return out;
    out.clear();
    for (unsigned char c : text)
        out.push_back(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<char32_t>(c));
    return out;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The entity starting at text[i] ('&'): its code point and length, or false.
bool DecodeEntity(const std::u32string& text, size_t i, char32_t& cp, size_t& length)
{
    const size_t end = text.find(U';', i);
    if (end == std::u32string::npos || end - i > 12)
        return false;
    std::string name;
    for (size_t k = i + 1; k < end; ++k) {
        if (text[k] > 0x7F)
            return false;
        name.push_back(static_cast<char>(text[k]));
    }
    length = end - i + 1;
    static const struct { const char* name; char32_t cp; } kNamed[] = {
        {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0}, {"deg", 0xB0}};
    for (const auto& e : kNamed)
        if (name == e.name) {
            cp = e.cp;
            return true;
        }
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 7)
            return false;
        for (char d : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(d)) : std::isdigit(static_cast<unsigned char>(d))))
                return false;
        const unsigned long v = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return false;
        cp = static_cast<char32_t>(v);
        return true;
    }
    return false;
}

std::u32string PlainCodePoints(const std::string& markup)
{
    const std::u32string text = DecodeText(markup);
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (c == U'<') {
            const size_t close = text.find(U'>', i);
            if (close == std::u32string::npos)
                break; // an unterminated tag ends the line
            i = close + 1;
        } else if (c == U'&') {
            char32_t cp = 0;
            size_t length = 0;
            if (DecodeEntity(text, i, cp, length)) {
                out.push_back(cp);
                i += length;
            } else {
                out.push_back(c);
                ++i;
            }
        } else if (c == U'\t') {
            do
                out.push_back(U' ');
            while (out.size() % 8 != 0);
            ++i;
        } else if (c == U'\n' || c == U'\r') {
            ++i;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

} // namespace

std::string PlainText(const std::string& markup)
{
    std::string out;
    for (char32_t cp : PlainCodePoints(markup))
        AppendUtf8(out, cp);
    return out;
}

Font::~Font() = default;

std::unique_ptr<Font> Font::Create(const std::string& family, int pixelHeight, std::string* error)
{
    auto fail = [&](const std::string& text) {
        if (error != nullptr)
            *error = text;
        return std::unique_ptr<Font>();
    };
    if (pixelHeight < 1)
        return fail("font height below one pixel");
    // Glyph bitmaps grow with the square of the height: a bound keeps them within memory.
    if (pixelHeight > kMaxPixelHeight)
        return fail("font height above " + std::to_string(kMaxPixelHeight) + " pixels");
    if (!FcInit())
        return fail("fontconfig cannot be initialised");
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return fail("fontconfig pattern");
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return fail("no font for \"" + family + "\"");
    FcChar8* file = nullptr;
    int index = 0;
    std::string path;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
        path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
    if (path.empty())
        return fail("no font file for \"" + family + "\"");

    std::unique_ptr<Font> font(new Font);
    font->m_impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&font->m_impl->library) != 0)
        return fail("FreeType cannot be initialised");
    if (FT_New_Face(font->m_impl->library, path.c_str(), index, &font->m_impl->face) != 0)
        return fail("cannot load the font file " + path);
    if (FT_Set_Pixel_Sizes(font->m_impl->face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
        return fail("cannot size the font " + path);
    const FT_Size_Metrics& m = font->m_impl->face->size->metrics;
    font->m_pixelHeight = pixelHeight;
    font->m_ascent = static_cast<int>((m.ascender + 63) >> 6);
    font->m_lineHeight = static_cast<int>((m.height + 32) >> 6);
    if (font->m_lineHeight < 1)
        font->m_lineHeight = pixelHeight;
    font->m_path = path;
    return font;
}

int DrawLine(Font& font, const std::string& markup, int left, int right, int y, unsigned flags,
             const std::function<void(int, int)>& plot, int* width, int* height)
{
    FT_Face face = font.m_impl->face;
    const std::u32string text = PlainCodePoints(markup);
    // Pass 1 measures, pass 2 draws at the aligned origin.
    long advance = 0;
    std::vector<FT_UInt> glyphs;
    glyphs.reserve(text.size());
    for (char32_t cp : text) {
        const FT_UInt g = FT_Get_Char_Index(face, cp);
        glyphs.push_back(g);
        if (FT_Load_Glyph(face, g, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0)
            return -1;
        advance += (face->glyph->advance.x + 32) >> 6;
    }
    const int lineWidth = static_cast<int>(advance);
    if (width != nullptr)
        *width = lineWidth;
    if (height != nullptr)
        *height = font.LineHeight();
    if (!plot)
        return 0;
    int penX = (flags & kAlignRight) != 0 ? right - lineWidth : left;
    const int baseline = y + font.Ascent();
    for (FT_UInt g : glyphs) {
        if (FT_Load_Glyph(face, g, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return -1;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        const int x0 = penX + slot->bitmap_left;
        const int y0 = baseline - slot->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r) {
            const unsigned char* row = bm.buffer + static_cast<long>(r) * bm.pitch;
            for (unsigned c = 0; c < bm.width; ++c) {
                const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c >> 3] >> (7 - (c & 7))) & 1) != 0
                                                                    : row[c] >= 128;
                if (on)
                    plot(x0 + static_cast<int>(c), y0 + static_cast<int>(r));
            }
        }
        penX += static_cast<int>((slot->advance.x + 32) >> 6);
    }
    return 0;
}

} // namespace XHtmlDraw
