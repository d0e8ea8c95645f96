// TCgats layout keywords: rows, columns, pages, patch and gap sizes, layout kind, mirroring.
#include <Nucleorin/TCgats.h>

#include <cmath>

#include <NumberText/NumberText.h>

#include "CgatsData.h"

namespace {

int intKeyword(const TCgats::Data& d, const char* name, int fallback)
{
    const TCgatsTag* t = d.find(name);
    double v;
    if (!t || !Nucleorin::parseNumber(t->value, v) || v < -2147483647.0 || v > 2147483647.0)
        return fallback;
    return static_cast<int>(v);
}

double doubleKeyword(const TCgats::Data& d, const char* name, double fallback)
{
    const TCgatsTag* t = d.find(name);
    double v;
    if (!t || !Nucleorin::parseNumber(t->value, v))
        return fallback;
    return v;
}

} // namespace

TCMS::TLayoutInfo::TLayoutInfo(int rows_, int columns_, int pages_, int layoutKind_, double patchHeight_,
                               double patchWidth_, double gapHeight_, double gapWidth_, int option1_,
                               int option2_, int inkSet_, int mirroredX_, const char* text_, int flag1_,
                               int flag2_, int flag3_, int gapMode_, const std::vector<unsigned char>& bytes_)
    : rows(rows_), columns(columns_), pages(pages_), layoutKind(layoutKind_), patchHeight(patchHeight_),
      patchWidth(patchWidth_), gapHeight(gapHeight_), gapWidth(gapWidth_), option1(option1_),
      option2(option2_), inkSet(inkSet_), mirroredX(mirroredX_), text(text_ ? text_ : ""), flag1(flag1_),
      flag2(flag2_), flag3(flag3_), gapMode(gapMode_), bytes(bytes_)
{
}

int TCgats::GetNrOfRows() const
{
    const int a = intKeyword(*m_data, "NUMBER_OF_ROWS", 0);
    if (a > 0)
        return a;
    const int b = intKeyword(*m_data, "LAYOUT_ROWS", 0);
    return b > 0 ? b : 0;
}

int TCgats::GetNrOfCols() const
{
    const int c = intKeyword(*m_data, "NUMBER_OF_COLUMNS", 0);
    return c > 0 ? c : 0;
}

int TCgats::GetNrOfPages() const
{
    const int p = intKeyword(*m_data, "NUMBER_OF_PAGES", 0);
    return p > 0 ? p : 0;
}

int TCgats::GetRowLength() const
{
    const int l = intKeyword(*m_data, "LGOROWLENGTH", 0);
    return l > 0 ? l : GetNrOfCols();
}

double TCgats::GetPatchWidth() const
{
    return doubleKeyword(*m_data, "PATCH_WIDTH", 0.0);
}

double TCgats::GetPatchHeight() const
{
    return doubleKeyword(*m_data, "PATCH_HEIGHT", 0.0);
}

double TCgats::GetGapSizeX() const
{
    return doubleKeyword(*m_data, "GAP_WIDTH", -1.0);
}

double TCgats::GetGapSizeY() const
{
    return doubleKeyword(*m_data, "GAP_HEIGHT", -1.0);
}

bool TCgats::IsZandorLayout() const
{
    return intKeyword(*m_data, "LAYOUT_KIND", 0) != 0;
}

int TCgats::GetIsMirroredX() const
{
    return intKeyword(*m_data, "MIRRORED_X", 0);
}

std::shared_ptr<TCMS::TLayoutInfo> TCgats::GetLayoutInfo() const
{
    if (GetNrOfRows() <= 0)
        return nullptr;
    const TCgatsTag* text = m_data->find("LAYOUT_TEXT");
    return std::make_shared<TCMS::TLayoutInfo>(
        GetNrOfRows(), GetNrOfCols(), GetNrOfPages(), IsZandorLayout() ? 1 : 0, GetPatchHeight(),
        GetPatchWidth(), GetGapSizeY(), GetGapSizeX(), intKeyword(*m_data, "LAYOUT_OPTION_1", 0),
        intKeyword(*m_data, "LAYOUT_OPTION_2", -1), GetInkSetNumber(), GetIsMirroredX(),
        text ? text->value.c_str() : nullptr);
}

int TCgats::AddLayoutInfo(int rows, int columns, int pages, int layoutKind, double patchHeight,
                          double patchWidth, double gapHeight, double gapWidth, int option1, int option2,
                          int inkSet, int mirroredX, const char* text)
{
    for (double v : {patchHeight, patchWidth, gapHeight, gapWidth})
        if (!std::isfinite(v)) {
            SetError(kCgatsErrorArgument, "layout sizes must be finite");
            return kCgatsErrorArgument;
        }
    Data& d = *m_data;
    d.set("NUMBER_OF_ROWS", std::to_string(rows));
    d.set("NUMBER_OF_COLUMNS", std::to_string(columns));
    d.set("NUMBER_OF_PAGES", std::to_string(pages));
    d.set("LAYOUT_KIND", std::to_string(layoutKind));
    d.set("PATCH_HEIGHT", Nucleorin::cgatsNumberText(patchHeight));
    d.set("PATCH_WIDTH", Nucleorin::cgatsNumberText(patchWidth));
    d.set("GAP_HEIGHT", Nucleorin::cgatsNumberText(gapHeight));
    d.set("GAP_WIDTH", Nucleorin::cgatsNumberText(gapWidth));
    d.set("LAYOUT_OPTION_1", std::to_string(option1));
    d.set("LAYOUT_OPTION_2", std::to_string(option2));
    d.set("MIRRORED_X", std::to_string(mirroredX));
    if (text && *text)
        d.set("LAYOUT_TEXT", text);
    else
        d.remove("LAYOUT_TEXT");
    SetInkSet(inkSet);
    SetError(0);
    return 0;
}

int TCgats::AddLayoutInfo(const TCMS::TLayoutInfo& i)
{
    return AddLayoutInfo(i.rows, i.columns, i.pages, i.layoutKind, i.patchHeight, i.patchWidth, i.gapHeight,
                         i.gapWidth, i.option1, i.option2, i.inkSet, i.mirroredX, i.text.c_str());
}

int TCgats::CopyLayoutInfoFrom(const TCgats& other)
{
    static const char* const names[] = {
        "NUMBER_OF_ROWS",  "LAYOUT_ROWS", "NUMBER_OF_COLUMNS", "LAYOUT_OPTION_1", "LAYOUT_OPTION_2",
        "NUMBER_OF_PAGES", "LAYOUT_KIND", "PATCH_WIDTH",       "PATCH_HEIGHT",    "MIRRORED_X",
        "GAP_WIDTH",       "GAP_HEIGHT",  "LAYOUT_TEXT",       "LGOROWLENGTH"};
    for (const char* n : names) {
        if (const TCgatsTag* t = other.m_data->find(n))
            m_data->set(n, t->value);
        else
            m_data->remove(n);
    }
    SetError(0);
    return 0;
}
