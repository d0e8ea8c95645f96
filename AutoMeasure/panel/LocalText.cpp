// The measuring windows' texts, looked up in their string table.
#include "LocalText.h"

#include <Pendra/Localization.h>

namespace Measure {
namespace Panel {

const char* const kStringTable = "UbrissetLocalizable";

QString localText(const char* english)
{
    return QString::fromStdU16String(Pendra::GetString(english, kStringTable, ""));
}

} // namespace Panel
} // namespace Measure
