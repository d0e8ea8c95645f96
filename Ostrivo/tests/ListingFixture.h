// The demo installation (data/cms) as the read-only root with a temporary writable area, the
// library started on it, and writers of measurement files into the writable "cmn" area.
#pragma once

#include <string>

#include <Colvarin/Types.h>
#include <TestSupport/TempDir.h>

namespace OstrivoTest {

// A measurement file of the colour library: nInks inks of `steps` steps, then the extra samples
// when the file carries them; sample i has XYZ (20 + i % 60, 30, 40).
struct MeasFile {
    int inks = 1;
    int allChannels = 1;
    int steps = 3;
    double at100 = 100.0;
    double at0 = 0.0;
    int noGrid = 0;
    std::string firstXyz; // replaces the XYZ of sample 0 when set ("X Y Z")
    std::string text() const;
};

class DemoInstallation {
public:
    DemoInstallation();
    ~DemoInstallation();
    void writeCmn(const std::string& file, const std::string& text) const;
    void writeConfig(const std::string& text) const;
    // Reads the installation's files again.
    void synchronize() const;
    const TestSupport::TempDir& writable() const { return m_writable; }
    const TCMSLibraryPtr& library() const { return m_library; }

private:
    TestSupport::TempDir m_writable;
    TCMSLibraryPtr m_library;
};

} // namespace OstrivoTest
