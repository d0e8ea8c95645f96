// Fuzz entry: typed text through every parser of the value fields, Babblor's quantity and
// formula readers, the duration text and the natural-order comparison.
#include <Pellix/ArithmeticParsers.h>
#include <Pellix/DisplayUnits.h>
#include <Pellix/Duration.h>
#include <Pellix/NumberFormatters.h>
#include <Pellix/PersistentModels.h>
#include <Pellix/QuantityFormatters.h>
#include <Pellix/TextFunctions.h>

#include <Babblor/QuantityText.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Tessary;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString text = FromStd(bytes);

    PersistentDoubleModel number(0);
    DoubleModelParser().SetString(number, text);
    DoubleModelArithmeticParser().SetString(number, text);
    if (!std::isfinite(number.GetValue()))
        std::abort();  // typed text never makes a value that is not finite
    PersistentIntegerModel integer(0);
    IntegerModelParser().SetString(integer, text);
    IntegerModelArithmeticParser().SetString(integer, text);
    PersistentStringModel string;
    StringModelParser().SetString(string, text);

    const Babblor::Unit mm("mm");
    PersistentQuantityModel length(Babblor::Quantity(1, mm));
    QuantityModelParser(mm).SetString(length, text);
    QuantityModelArithmeticParser(LengthDisplayUnit()).SetString(length, text);
    for (const Babblor::Unit& unit : {mm, Babblor::Unit()}) {
        const auto quantity = Babblor::GetQuantity(bytes, unit);
        const auto formula = Babblor::GetQuantityFromFormula(bytes, unit);
        for (const auto& q : {quantity, formula}) {
            if (q && !std::isfinite(q->GetValue()))
                std::abort();
            if (q)
                (void)Babblor::GetString(*q, unit, 3);
        }
    }

    const Duration duration(bytes);
    if (duration.IsValid() && Duration(duration.GetISO8601String()) != duration)
        std::abort();  // a valid duration reads back from its own text

    const std::size_t half = size / 2;
    const std::string a = bytes.substr(0, half);
    const std::string b = bytes.substr(half);
    if (NumericCompare(a, b) != -NumericCompare(b, a) || NumericCompare(a, a) != 0)
        std::abort();
    (void)CaseInsensitiveNumericCompare(a, b);
    (void)ToStd(text);
    return 0;
}
