// The demo colour installation (data/cms) with a temporary writable area, the measuring library
// started on it, and a capturing process error log.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <Colvarin/Types.h>
#include <Nucleorin/TCgats.h>
#include <Scribbon/ErrorLogger.h>
#include <TestSupport/TempDir.h>

namespace IvrolekTest {

// Keeps every error line (without its line end) for the test to read.
class CapturingLogger : public Scribbon::ErrorLogger {
public:
    std::vector<std::string> errors() const;
    void clear();

private:
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string& message) override;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_errors;
};

// The device values of sample s of chartText: cyan s % 100, magenta s / 100 * 10, yellow
// s % 5 * 10, black 0.
std::vector<double> chartCoordinates(int s);
// A CMYK chart layout of `samples` patches, with the layout keywords (NUMBER_OF_ROWS rows,
// NUMBER_OF_COLUMNS columns) when both are given, and optionally Lab; `coordinates` replaces the
// device values when not empty. The last (here often the only) table of such a chart is laid out
// by its row length, the column count: a full last table of m samples has m / columns columns of
// `columns` rows, so (24, 8, 3) shows 8 columns and 3 rows, and (24, 3, 8) 3 columns and 8 rows.
std::string chartText(int samples, int rows, int columns, int pages, bool lab = false,
                      const char* instrument = "Gretag EyeOne IO",
                      const std::vector<std::vector<double>>& coordinates = {});
// Adds a chart layout (not saved) under the name; false when the store refuses it.
bool addChart(const std::string& name, const std::string& text, const char* instrument = "Gretag EyeOne IO");

// The device values of a CGATS chart file with spectra that the kernel matches to its Lab,
// as simulated measurements.
TCgats spectralChart(const TCMSLibraryPtr& library, const std::string& file);

// One place of a resource chart: columns, rows, origin and pitch.
struct Place {
    int nx, ny;
    double x, y, dx, dy;
};
// The four resource files and calib.res of one resource chart topic (tables of pages of places)
// as cmn files for an Installation.
std::vector<std::pair<std::string, std::string>>
resourceChart(const std::string& topic, const char* instrument,
              const std::vector<std::vector<std::vector<Place>>>& tables);

class Installation {
public:
    // cmnFiles: files written into the writable "cmn" area before the start (name, text).
    explicit Installation(const std::vector<std::pair<std::string, std::string>>& cmnFiles = {});
    ~Installation();
    const TCMSLibraryPtr& library() const { return m_library; }
    CapturingLogger& log() { return *m_log; }
    const TestSupport::TempDir& writable() const { return m_writable; }

private:
    TestSupport::TempDir m_writable;
    TCMSLibraryPtr m_library;
    CapturingLogger* m_log;
};

} // namespace IvrolekTest
