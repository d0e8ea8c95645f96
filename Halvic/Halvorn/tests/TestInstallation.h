// Test fixtures of the program's services: a laid-out installation, a curve data root and a
// recorder of the error boxes the code under test shows.
#pragma once

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace HalvornTest {

// Sets an environment variable for the life of the object and restores it afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// An installation: "<tmp>/bin/" as the program's folder and "<tmp>/dat/Resources" holding the
// demo resources (a link), plus a curve data root "<tmp>/mondavel/" with the server catalogue;
// xj_data_mondavel names that root while the fixture lives.
class Installation : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string root() const { return (m_dir.path() / "mondavel").string() + "/"; }

    TestSupport::TempDir m_dir;
    std::optional<ScopedEnvironment> m_mondavel;
};

// One error box as shown.
struct ShownBox {
    QString title;
    QString text;
    QString detail;
    QString informative;
};

// While it lives, every message box that opens modally is recorded and closed with a click on
// its OK button.
class BoxRecorder : public QObject {
public:
    BoxRecorder();
    ~BoxRecorder() override;
    const std::vector<ShownBox>& boxes() const { return m_boxes; }

private:
    void poll();
    QTimer* m_timer;
    std::vector<ShownBox> m_boxes;
};

// Points XJ_CMS, XJ_DATA_DGC and XJ_DATA_SCREENS at the demo data where they are unset, so the
// binary also runs on its own.
void ensureDemoEnvironment();

// The local time of a date, for fixed clocks.
std::time_t localMoment(int year, int month, int day, int hour, int minute, int second);

}  // namespace HalvornTest
