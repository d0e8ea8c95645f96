// Reads an archive file of any content in one form: as the test record, and field by field
// copied into a writer that is then abandoned.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KastrelFuzz {

int WalkArchive(const uint8_t* data, std::size_t size, int ioMode);

} // namespace KastrelFuzz
