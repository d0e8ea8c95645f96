// Formatters and parsers of the double, integer and string models.
#include "Pellix/NumberFormatters.h"

#include <cmath>

namespace Tessary {

DoubleModelFormatter::DoubleModelFormatter(unsigned int inPrecision, Options inOptions)
    : m_precision(inPrecision), m_options(inOptions)
{
}
DoubleModelFormatter::~DoubleModelFormatter() = default;

QString DoubleModelFormatter::GetString(const Model& inModel) const
{
    const double v = static_cast<const DoubleModel&>(inModel).GetValue();
    QString text = QString::number(v, 'f', static_cast<int>(m_precision));
    if ((m_options & ShowPlusSign) && v > 0)  // tested on the value, before rounding
        text.prepend(QLatin1Char('+'));
    return text;
}

IntegerModelFormatter::IntegerModelFormatter(Options inOptions) : m_options(inOptions) {}
IntegerModelFormatter::~IntegerModelFormatter() = default;

QString IntegerModelFormatter::GetString(const Model& inModel) const
{
    if (inModel.IsMixedState())
        return GetMixedStateString();
    const int v = static_cast<const IntegerModel&>(inModel).GetValue();
    QString text = QString::number(v, 10);
    if ((m_options & ShowPlusSign) && v > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

StringModelFormatter::~StringModelFormatter() = default;

QString StringModelFormatter::GetString(const Model& inModel) const
{
    if (inModel.IsMixedState())
        return GetMixedStateString();
    if (inModel.IsEmptyState())
        return GetEmptyStateString();
    return static_cast<const StringModel&>(inModel).GetValue();
}

DoubleModelParser::~DoubleModelParser() = default;

void DoubleModelParser::SetString(Model& ioModel, const QString& inText) const
{
    bool ok = false;
    const double v = inText.toDouble(&ok);
    // "nan", "inf" and overflowing texts never reach the model: no value may be infinite or NaN.
    if (ok && std::isfinite(v))
        static_cast<DoubleModel&>(ioModel).SetValue(v, true);
}

IntegerModelParser::~IntegerModelParser() = default;

void IntegerModelParser::SetString(Model& ioModel, const QString& inText) const
{
    bool ok = false;
    const int v = inText.toInt(&ok, 10);
    if (ok)
        static_cast<IntegerModel&>(ioModel).SetValue(v, true);
}

StringModelParser::~StringModelParser() = default;

void StringModelParser::SetString(Model& ioModel, const QString& inText) const
{
    static_cast<StringModel&>(ioModel).SetValue(inText, true);
}

}  // namespace Tessary
