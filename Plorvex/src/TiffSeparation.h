// One TIFF separation read through the TIFF reader with the file library's calls. The reader's
// callbacks only record the first error; every call here checks it and throws there.
#pragma once

#include <memory>
#include <string>

#include <Rastovin/TiffRead.h>

namespace Plorvex {

class TiffSeparation {
public:
    // Opens the file, reads its contone header and checks that its strips hold the lines the
    // header declares; throws XJ_ECIP3Exception on failure. Before any throw, cause (when given)
    // receives the reader's first report ("module: text"), if it made one. A page that is not one
    // gray sample of 8 bits per pixel is refused with "Problems reading TIFF input header", the
    // cause naming it by its PhotometricInterpretation ("palette page (PhotometricInterpretation
    // 3): ..."), a separated page of fewer than four inks with its sample count as well
    // ("separated page (PhotometricInterpretation 5) of 1 sample: ..."), a gray page by its bit
    // depth.
    TiffSeparation(const std::string& utf8Path, int line, std::string* cause = nullptr);
    TiffSeparation(const TiffSeparation&) = delete;
    TiffSeparation& operator=(const TiffSeparation&) = delete;

    // Pixels per line, lines, and the horizontal and vertical resolutions in dots per inch.
    unsigned width() const { return m_width; }
    unsigned lines() const { return m_lines; }
    double resolution() const { return m_resolution; }
    double yResolution() const { return m_yResolution; }
    // Reads the next line into buffer (width() bytes).
    void readLine(unsigned char* buffer);

    struct Errors {
        std::string first;
        std::string cause; // the reader's own first report
    };

private:
    void check(int result, const char* message, int line);
    // Throws the header refusal naming the page's kind, when its kind is why it is refused.
    void refuseKind(int line);

    struct EndReader {
        void operator()(TIFFRD_Reader* reader) const { TIFFRD_end(reader); }
    };

    Errors m_errors;
    std::string* m_cause;
    // Ended also when the constructor throws.
    std::unique_ptr<TIFFRD_Reader, EndReader> m_reader;
    unsigned m_width = 0;
    unsigned m_lines = 0;
    double m_resolution = 0.0;
    double m_yResolution = 0.0;
};

} // namespace Plorvex
