// The painter's output: the text buffer the whole file is composed in, and the temporary file
// beside the target that replaces it when everything was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace RasterOutput {

class CIP3Output {
public:
    // Creates the temporary file; false when it cannot be made.
    bool open(const std::string& targetUtf8);
    // Removes a temporary file that was not committed.
    ~CIP3Output();

    // Positions count from origin: the buffer's first byte is at that position of the file.
    explicit CIP3Output(std::uint64_t origin = 0) : m_origin(origin) {}

    std::uint64_t position() const { return m_origin + m_position; }
    void seek(std::uint64_t position) { m_position = static_cast<std::size_t>(position - m_origin); }
    // Writes at the current position, overwriting and extending the buffer.
    void write(const char* bytes, std::size_t size);
    // Writes the buffer into the temporary file, closes it and renames it over the target;
    // false (and the target untouched) when any step fails.
    bool commit();

private:
    std::string m_target;
    std::string m_temporary;
    std::FILE* m_file = nullptr;
    std::string m_text;
    std::size_t m_position = 0;
    std::uint64_t m_origin = 0;
};

} // namespace RasterOutput
