// A colour-management installation in temporary folders for layout-store tests: a read-only
// data root (with "cmn/calib.res" and the layout folder) and a separate writable area.
#pragma once

#include <memory>
#include <string>

#include <Colvarin/Types.h>
#include <Nucleorin/TCgats.h>
#include <TestSupport/TempDir.h>

namespace OstrivoTest {

// A CGATS layout file text. channels: "CMYK" or a count for nCLR; lab adds LAB columns.
struct ChartText {
    std::string guiName = "Chart";
    const char* instrument = "Gretag EyeOne IO";
    const char* version = nullptr;
    const char* targetType = nullptr;
    int inks = 4;
    int samples = 2;
    bool lab = false;
    std::string text() const;
    // The text read as a chart.
    TCgats chart() const;
};

class StoreRoot {
public:
    // calib: the calibration layouts text written to cmn/calib.res (null: no such file).
    explicit StoreRoot(const char* calib = "[Cal]\nGUINAME = \"Cal\"\nNRDEV = 4\nNRPATCHES = 1\nCOORD0 = 0 0 0 0\n");
    // Writes a layout file into the read-only ("r") or writable ("w") layout folder.
    void writeLayout(const char* mode, const std::string& file, const std::string& text);
    // Writes a file into the read-only common folder "cmn".
    void writeCommon(const std::string& file, const std::string& text);
    // A library over the two folders.
    TCMSLibraryPtr library() const;
    std::string writableLayoutFolder() const;

private:
    TestSupport::TempDir m_root;
    TestSupport::TempDir m_writable;
};

} // namespace OstrivoTest
