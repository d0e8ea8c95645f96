// The arithmetic parsers of the double and integer models.
#include "Pellix/ArithmeticParsers.h"
#include "Calculator.h"
#include "Pellix/TextFunctions.h"

namespace Tessary {

DoubleModelArithmeticParser::~DoubleModelArithmeticParser() = default;

void DoubleModelArithmeticParser::SetString(Model& ioModel, const QString& inText) const
{
    if (const boost::optional<double> value = EvaluateDouble(inText.toStdString()))
        static_cast<DoubleModel&>(ioModel).SetValue(*value, true);
}

IntegerModelArithmeticParser::~IntegerModelArithmeticParser() = default;

void IntegerModelArithmeticParser::SetString(Model& ioModel, const QString& inText) const
{
    if (const boost::optional<int> value = EvaluateInteger(ToStd(inText)))
        static_cast<IntegerModel&>(ioModel).SetValue(*value, true);
}

}  // namespace Tessary
