// The texts of the layout types and the instrument names.
#include <Ostrivo/Vocabulary.h>

#include <Rebbelon/Rebbelon.h>

namespace Ostrivo {

const char gGretagNameI1[] = "Gretag EyeOne";
const char gGretagNameIO[] = "Gretag EyeOne IO";
const char gEXactName[] = "X-Rite eXact";
const char gBarbieriNameSwing[] = "Barbieri Swing";

namespace {
const char* const kTypeTexts[kLayoutTypeCount] = {
    "overprints1", "overprints", "check", "ink profiling lw", "ink profiling",
    "gradation",   "verification", "reference", "strategy check"};
}

const char* LayoutTypeText(int type)
{
    return type >= 0 && type < kLayoutTypeCount ? kTypeTexts[type] : nullptr;
}

LayoutType LayoutTypeFromText(const char* text)
{
    if (!text)
        return LayoutTypeNone;
    for (int i = 0; i < kLayoutTypeCount; ++i)
        if (strcmp_ci(text, kTypeTexts[i]) == 0)
            return static_cast<LayoutType>(i);
    return LayoutTypeNone;
}

} // namespace Ostrivo
