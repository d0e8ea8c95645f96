// Inks: names, identifier and flags, the static inks, parsing identifiers, display colours.
#include <Brimtal/CVCALC_CInk.h>

#include <cmath>
#include <cstdio>

#include <Colvarin/InkDatabase.h>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "CVCALC_CInk_i.h"
#include "Diagnostics.h"

namespace CorvaneCalculator {

const char CVCALC_CInk::scInkIDSep;

const std::string& CVCALC_CInk::ProcessInkBook()
{
    static const std::string book = "process";
    return book;
}

const std::string& CVCALC_CInk::ClassicInkBook()
{
    static const std::string book = "ClassicColors";
    return book;
}

const std::string& CVCALC_CInk::ComposedInkBook()
{
    static const std::string book = "Overprint";
    return book;
}

#define BRIMTAL_STATIC_INK(accessor, book, name)                                                             \
    const CVCALC_CInk& CVCALC_CInk::accessor()                                                               \
    {                                                                                                        \
        static const CVCALC_CInk ink(book, name, name);                                                      \
        return ink;                                                                                          \
    }

BRIMTAL_STATIC_INK(CyanInk, ProcessInkBook(), "cyan")
BRIMTAL_STATIC_INK(MagentaInk, ProcessInkBook(), "magenta")
BRIMTAL_STATIC_INK(YellowInk, ProcessInkBook(), "yellow")
BRIMTAL_STATIC_INK(BlackInk, ProcessInkBook(), "black")
BRIMTAL_STATIC_INK(OrangeInk, ClassicInkBook(), "Orange")
BRIMTAL_STATIC_INK(RedInk, ClassicInkBook(), "Red")
BRIMTAL_STATIC_INK(GreenInk, ClassicInkBook(), "Green")
BRIMTAL_STATIC_INK(BlueInk, ClassicInkBook(), "Blue")
BRIMTAL_STATIC_INK(VioletInk, ClassicInkBook(), "Violet")
BRIMTAL_STATIC_INK(SubstrateInk, "Substrate", "Substrate")
BRIMTAL_STATIC_INK(RedComposedInk, ComposedInkBook(), "Red (M+Y)")
BRIMTAL_STATIC_INK(GreenComposedInk, ComposedInkBook(), "Green (C+Y)")
BRIMTAL_STATIC_INK(BlueComposedInk, ComposedInkBook(), "Blue (C+M)")
BRIMTAL_STATIC_INK(CMYSolidComposedInk, ComposedInkBook(), "CMY Solid")
BRIMTAL_STATIC_INK(OtherInks, "", "Other Inks")

#undef BRIMTAL_STATIC_INK

CVCALC_CInk::CVCALC_CInk() = default;

CVCALC_CInk::CVCALC_CInk(const std::string& book, const std::string& name, const std::string& genericName)
{
    initInk(book, name, genericName);
}

CVCALC_CInk::CVCALC_CInk(const std::shared_ptr<const TInk>& ink)
{
    std::string book;
    std::string name;
    if (ink && TInk_GetName(std::const_pointer_cast<TInk>(ink), book, name) == 0)
        initInk(book, name, name);
}

CVCALC_CInk::CVCALC_CInk(const CVCALC_CInk& other)
{
    initInk(other.bookName, other.inkName, other.genericName);
}

CVCALC_CInk& CVCALC_CInk::operator=(const CVCALC_CInk& other) = default;

CVCALC_CInk::~CVCALC_CInk() = default;

void CVCALC_CInk::initInk(const std::string& book, const std::string& name, const std::string& generic)
{
    bookName = book;
    inkName = name;
    genericName = generic;
    emptyInk = book.empty() && name.empty() && generic.empty();
    otherInk = processInk = classicColor = composedInk = false;
    if (emptyInk) {
        identifier.clear();
        return;
    }
    identifier = book + scInkIDSep + name + scInkIDSep + generic;
    processInk = cvcalc_isEqualIgnoreCase(book, "process");
    classicColor = cvcalc_isEqualIgnoreCase(book, "ClassicColors");
    composedInk = cvcalc_isEqualIgnoreCase(book, "Overprint");
    static const std::string otherInksID =
        std::string() + scInkIDSep + "Other Inks" + scInkIDSep + "Other Inks";
    otherInk = (book.empty() && name == "Other Inks" && generic == "Other Inks") ||
               cvcalc_isEqualIgnoreCase(identifier, otherInksID);
}

int CVCALC_CInk::SetInkFromID(const std::string& id)
{
    const std::vector<std::string> names =
        cvcalc_tokenize(cvcalc_trim(id, " "), std::string(1, scInkIDSep), 10);
    if (names.size() != 3) {
        brimtalDiagnostic(nullptr, "%s: Invalid InkID %s, could not parse ink names.\n",
                          "CorvaneCalculator::CVCALC_CInk::SetInkFromID", id.c_str());
        return -610;
    }
    initInk(names[0], names[1], names[2]);
    return 0;
}

std::string CVCALC_CInk::toString() const
{
    return inkName + " (" + bookName + ")";
}

unsigned int CVCALC_CInk::GetRGBCode256(int order) const
{
    if (emptyInk)
        return 0;
    const TInkPtr ink = CMSWrapper::getCMSWrapper()->WRAP_TIDB_GetInk(bookName.c_str(), inkName.c_str());
    if (!ink)
        return 0;
    double rgb[3] = {0.0, 0.0, 0.0};
    if (TInk_GetRGBValue(ink, rgb, 3) != 0)
        return 0;
    unsigned int channel[3];
    for (int i = 0; i < 3; ++i) {
        const double v = std::isfinite(rgb[i]) ? std::fmin(std::fmax(rgb[i], 0.0), 1.0) : 0.0;
        channel[i] = static_cast<unsigned int>(v * 255.0);
    }
    if (order == 0)
        return (channel[0] << 16) + (channel[1] << 8) + channel[2];
    return (channel[2] << 16) + (channel[1] << 8) + channel[0];
}

bool CVCALC_CInk::operator==(const CVCALC_CInk& other) const
{
    return cvcalc_isEqualIgnoreCase(identifier, other.identifier);
}

bool CVCALC_CInk::operator<(const CVCALC_CInk& other) const
{
    return CVCALC_CInk_i::inkLess(*this, other);
}

} // namespace CorvaneCalculator
