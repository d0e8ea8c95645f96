// What the colour library's file search may not let a name carry into a file name.
#pragma once

namespace Ostrivo {

// The characters a searched name (a preset, a meter list) may not hold.
constexpr const char* kFileNameForbidden = "$% ./\\*[]@?:|#<>\";";

} // namespace Ostrivo
