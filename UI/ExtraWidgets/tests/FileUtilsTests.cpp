// Revealing and opening files through a recording xdg-open, the application folder rule and
// the key tracker.
#include "QStringPrinter.h"

#include <Pellix/FileUtils.h>

#include <TestSupport/TempDir.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tessary;

namespace {

// No session bus: revealing falls back to opening the folder.
const bool kNoSessionBus = [] { return setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1) == 0; }();

// An xdg-open first in PATH that writes each argument it gets as one line into a pipe.
class RecordingOpener {
public:
    RecordingOpener()
    {
        const std::filesystem::path bin = m_dir / "bin";
        std::filesystem::create_directory(bin);
        m_fifo = (m_dir / "calls").string();
        mkfifo(m_fifo.c_str(), 0600);
        const std::string script = (bin / "xdg-open").string();
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << m_fifo << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        m_oldPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + m_oldPath).c_str(), 1);
        m_fd = open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK);
    }
    void reopen()
    {
        close(m_fd);
        m_fd = open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK);
    }

    ~RecordingOpener()
    {
        close(m_fd);
        setenv("PATH", m_oldPath.c_str(), 1);
    }

    // The arguments of the next call; empty when none came within five seconds.
    std::string next()
    {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline && (text.empty() || text.back() != '\n')) {
            pollfd fd{m_fd, POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = (fd.revents & POLLIN) ? read(m_fd, buffer, sizeof buffer) : 0;
            if (n > 0)
                text.append(buffer, static_cast<size_t>(n));
            else
                reopen();  // a writer left: a pipe reports the hang-up at once from then on
        }
        return text;
    }

private:
    TestSupport::TempDir m_dir;
    std::string m_fifo;
    std::string m_oldPath;
    int m_fd = -1;
};

}  // namespace

TEST(FileUtils, PathsReachTheOpenerIntactAndMissingPathsOpenNothing)
{
    ASSERT_TRUE(kNoSessionBus);
    RecordingOpener opener;
    TestSupport::TempDir folder;
    const std::filesystem::path odd = folder / "a b 'q' \"d\" $(x); rm";
    std::filesystem::create_directory(odd);
    const std::filesystem::path file = odd / "file $(x);.txt";
    std::ofstream(file.string()) << "x";

    ShowInPlatformFileManager(QString::fromStdString((odd / "missing").string()));
    EXPECT_FALSE(OpenInDefaultApplication(QString::fromStdString((odd / "missing").string())));
    EXPECT_TRUE(OpenInDefaultApplication(QString::fromStdString(file.string())));
    EXPECT_EQ(opener.next(), file.string() + "\n");  // the missing paths sent nothing before
    ShowInPlatformFileManager(QString::fromStdString(file.string()));
    EXPECT_EQ(opener.next(), odd.string() + "\n");  // no bus: the folder opens
    QuickLook({QString::fromStdString(file.string())});
}

TEST(FileUtils, ApplicationFolderTable)
{
    TestSupport::TempDir root;
    for (const char* folder : {"X/Package/Contents/Windows", "Y/Package/Other/Windows", "Z/Package/Contents/windows"})
        std::filesystem::create_directories(root / folder);
    const QString base = QString::fromStdString(root.path().string());
    struct Case {
        const char* program;
        QString expected;
    };
    for (const Case& c : {Case{"X/Package/Contents/Windows", base + "/X"},
                          Case{"Y/Package/Other/Windows", base + "/Y/Package/Other/Windows"},
                          Case{"Z/Package/Contents/windows", base + "/Z/Package/Contents/windows"},
                          Case{"X/Package/Contents", base + "/X/Package/Contents"}})
        EXPECT_EQ(GetApplicationFolderPath(base + "/" + c.program), c.expected) << c.program;
    EXPECT_EQ(GetApplicationFolderPath(), QCoreApplication::applicationDirPath());
}

TEST(KeyState, BothPlusKeysAndTheOthers)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        Key key;
        Qt::Key qtKey;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : {Case{KeyPlus, Qt::Key_Plus, Qt::KeypadModifier}, Case{KeyPlus, Qt::Key_Plus, Qt::NoModifier},
                          Case{KeyMinus, Qt::Key_Minus, Qt::KeypadModifier}, Case{KeyZero, Qt::Key_0, Qt::NoModifier},
                          Case{KeyZero, Qt::Key_0, Qt::KeypadModifier}, Case{KeyOne, Qt::Key_1, Qt::NoModifier},
                          Case{KeySpace, Qt::Key_Space, Qt::NoModifier}}) {
        EXPECT_FALSE(IsKeyPressed(c.key));
        QTest::keyPress(&window, c.qtKey, c.modifiers);
        EXPECT_TRUE(IsKeyPressed(c.key)) << c.qtKey;
        EXPECT_EQ(IsKeyPressed(KeySpace), c.key == KeySpace);
        QTest::keyRelease(&window, c.qtKey, c.modifiers);
        EXPECT_FALSE(IsKeyPressed(c.key)) << c.qtKey;
    }
    EXPECT_FALSE(IsKeyPressed(static_cast<Key>(9)));
}
