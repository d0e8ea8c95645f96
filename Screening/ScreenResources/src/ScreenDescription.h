// The machine-readable piece of the screen generation parameters in a screen description.
#pragma once

#include <NumberText/NumberText.h>

#include <string>

namespace Kovaterm {

// "DB:[<count>; " then each value with its kind (1 whole number, 2 five decimals, any other a
// marker with a leading blank), each followed by ";", then "]\n".
inline std::string ScreenGenParametersPiece(int count, const double* values, const int* kinds)
{
    std::string piece = NumberText::format("DB:[%d; ", count);
    for (int i = 0; i < count; ++i) {
        if (kinds[i] == 1)
            piece += NumberText::format("%.0f;", values[i]);
        else if (kinds[i] == 2)
            piece += NumberText::format("%.5f;", values[i]);
        else
            piece += NumberText::format(" %.0f;", values[i]);
    }
    piece += "]\n";
    return piece;
}

} // namespace Kovaterm
