// Parsers that read a small arithmetic expression (2*(3+4), 12.5/2) into a number model.
#pragma once

#include <Pellix/Model.h>

namespace Tessary {

// + - * /, parentheses and unary signs over real numbers with "." as decimal point. Text that
// is not one whole expression, a result that is not finite, nesting over 64 and texts over
// 1024 characters are refused silently.
class PELLIX_EXPORT DoubleModelArithmeticParser : public ModelParser {
public:
    DoubleModelArithmeticParser() = default;
    ~DoubleModelArithmeticParser() override;
    DoubleModelArithmeticParser(const DoubleModelArithmeticParser&) = default;
    DoubleModelArithmeticParser(DoubleModelArithmeticParser&&) = default;
    DoubleModelArithmeticParser& operator=(const DoubleModelArithmeticParser&) = default;
    DoubleModelArithmeticParser& operator=(DoubleModelArithmeticParser&&) = default;
    void SetString(Model& ioModel, const QString& inText) const override;
};

// The same over 32-bit integers, dividing toward zero; division by 0 and results outside the
// int range are refused.
class PELLIX_EXPORT IntegerModelArithmeticParser : public ModelParser {
public:
    IntegerModelArithmeticParser() = default;
    ~IntegerModelArithmeticParser() override;
    IntegerModelArithmeticParser(const IntegerModelArithmeticParser&) = default;
    IntegerModelArithmeticParser(IntegerModelArithmeticParser&&) = default;
    IntegerModelArithmeticParser& operator=(const IntegerModelArithmeticParser&) = default;
    IntegerModelArithmeticParser& operator=(IntegerModelArithmeticParser&&) = default;
    void SetString(Model& ioModel, const QString& inText) const override;
};

}  // namespace Tessary
