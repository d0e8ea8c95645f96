// The painter's output: the buffer the whole file is composed in, and the temporary file beside
// the target that replaces it when everything was written.
//
// The buffer is a list of fixed-size chunks rather than one growing block: a growing block that
// moves copies everything written so far, and while it does both copies are held (twice the
// file, gigabytes for a plate). Chunks are never moved, so the memory held is the file's bytes
// and at most one chunk beyond them.
#pragma once

#include <Tollomir/StaleTempFiles.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace RasterOutput {

class CIP3Output {
public:
    // Creates the temporary file; false when it cannot be made.
    bool open(const std::string& targetUtf8);
    // Removes a temporary file that was not committed.
    ~CIP3Output();

    // Positions count from origin: the buffer's first byte is at that position of the file. The
    // buffer grows by chunks of chunkSize bytes (0: the default size).
    explicit CIP3Output(std::uint64_t origin = 0, std::size_t chunkSize = 0);

    std::uint64_t position() const { return m_origin + m_position; }
    // Moves to a position already written (a later one goes to the end of what was written).
    void seek(std::uint64_t position);
    // Writes at the current position, overwriting and extending the buffer.
    void write(const char* bytes, std::size_t size);
    // Writes the buffer into the temporary file, closes it and renames it over the target;
    // false (and the target untouched) when any step fails, its system cause then in cause().
    bool commit();
    // errno of the first step of commit that failed (0: a write that came short without one).
    int cause() const { return m_cause; }
    const std::string& target() const { return m_target; }

private:
    std::string m_target;
    Tollomir::TemporaryEntry m_temporary; // held until it has been moved over the target
    std::FILE* m_file = nullptr;         // writes a duplicate of the temporary's descriptor
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_size = 0; // bytes written, from the buffer's first byte to the last ever written
    std::size_t m_position = 0;
    std::uint64_t m_origin = 0;
    std::size_t m_chunkSize;
    int m_cause = 0;
};

} // namespace RasterOutput
