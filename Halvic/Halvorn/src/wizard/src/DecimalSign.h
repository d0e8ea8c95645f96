// The decimal sign of number fields: in a locale whose decimal sign is the comma, the point that
// operators type from habit (and from the numeric keypad) is the decimal sign too.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace Halvic {

inline QString withPointAsDecimalSign(QString text, const QLocale& locale)
{
    const QChar sign = locale.decimalPoint();
    if (sign == QLatin1Char(','))
        text.replace(QLatin1Char('.'), sign);
    return text;
}

}  // namespace Halvic
