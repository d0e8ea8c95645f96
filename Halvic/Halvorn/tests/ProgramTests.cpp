// The built program on a display of its own: started on a seeded copy of the demo installation,
// found by its title, compared with its reference picture, closed by the window manager's
// delete message; then its exit code, its log and the store.
#include <Bellimont/ServerProxy.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/ImageReference.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <QImage>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char kTitle[] = "Printing conditions tool";

// The first window below root whose name is the title (depth first).
Window findTitled(Display* display, Window window)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool found = std::string(name) == kTitle;
        XFree(name);
        if (found)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window result = 0;
    for (unsigned int i = 0; i < count && !result; ++i)
        result = findTitled(display, children[i]);
    if (children)
        XFree(children);
    return result;
}

QImage grab(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return QImage();
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage result(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            result.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
    XDestroyImage(image);
    return result;
}

void setVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

TEST(Program, RunsOnTheDemoInstallationAndEndsOnTheDeleteMessage)
{
    TestSupport::TempDir dir;
    const fs::path demo = dir.path() / "demo";
    fs::copy(fs::path(HALVORN_SOURCE_DIR) / "data", demo, fs::copy_options::recursive);
    const std::string mondavel = (demo / "mondavel").string() + "/";
    setVariable("xj_data_mondavel", mondavel);
    setVariable("XJ_DATA_MONDAVEL", mondavel);
    setVariable("XJ_CMS", (demo / "cms").string() + "/");
    setVariable("XJ_DATA_CMS", (demo / "cms").string() + "/");
    setVariable("XJ_DATA_DGC", (demo / "dgc").string() + "/");
    setVariable("XJ_DATA_SCREENS", (demo / "screens").string() + "/");
    setVariable("TREVALLE_AUTOMEAS_DUMMYMETER", "1");
    setVariable("XJ_SERVER", "localhost");
    // English texts and the picture of the reference whatever the suite's locale.
    setVariable("LC_ALL", "C.UTF-8");
    unsetenv("LANGUAGE");
    unsetenv("QT_QPA_PLATFORM");
    {
        Halvic::HVN_ServerProxy proxy("localhost");
        ASSERT_EQ(proxy.importPrintingConditions(TestSupport::readFile(demo / "mondavel/halvic/demo-records.json")), 5);
    }

    TestSupport::ChildProcess server = TestSupport::ChildProcess::exec(
        {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    std::string number;
    ASSERT_TRUE(server.readLine(number)) << "Xvfb did not start";
    const std::string displayName = ":" + number;
    setVariable("DISPLAY", displayName);
    // Closed before the server ends, also when an assertion ends the test early.
    std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(displayName.c_str()), XCloseDisplay);
    Display* display = connection.get();
    ASSERT_NE(display, nullptr);

    TestSupport::ChildProcess program = TestSupport::ChildProcess::exec({HALVORN_PROGRAM});
    // A deadline only for a program that never shows it: a sanitizer build on a busy machine
    // takes tens of seconds to start.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Window window = 0;
    QImage picture;
    const fs::path reference = fs::path(HALVORN_TEST_SOURCE_DIR) / "reference/program-demo.png";
    const QImage wanted(QString::fromStdString(reference.string()));
    // The window appears and paints in its own time: look again until it shows the reference.
    while (std::chrono::steady_clock::now() < until) {
        XSync(display, False);
        if (!window)
            window = findTitled(display, DefaultRootWindow(display));
        if (window) {
            picture = grab(display, window);
            if (!picture.isNull() && !wanted.isNull() && TestSupport::differingPixelShare(picture, wanted, 8) < 0.005)
                break;
            if (!picture.isNull() && wanted.isNull() && std::getenv("HALVORN_UPDATE_REFERENCES"))
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window, 0u) << "no window titled " << kTitle;
    TestSupport::expectMatchesReference(picture, "program-demo");

    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
    const TestSupport::ChildExit end = program.wait(std::chrono::seconds(30));
    connection.reset();
    server.kill(SIGTERM);
    server.wait();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);

    // The log: the eight lines of a start, whatever their time.
    std::string logText;
    for (const auto& entry : fs::directory_iterator(demo / "mondavel/logging"))
        logText += TestSupport::readFile(entry.path());
    std::istringstream lines(logText);
    std::vector<std::string> messages;
    for (std::string line; std::getline(lines, line);)
        messages.push_back(line.substr(line.find(" : ") + 3));
    EXPECT_EQ(messages, (std::vector<std::string>{"Initializing Application", "Initializing Main Dialog",
                                                  "Connect to Printing Condition Database",
                                                  "Initialize Connection to XJCMS", "Initialize Screen Folder",
                                                  "Initialize tsv files", "Initialize Screen Selector",
                                                  "Starting Application"}));
    Halvic::HVN_ServerProxy proxy("localhost");
    EXPECT_EQ(proxy.getRecordCount(), 5);
    EXPECT_TRUE(proxy.checkPrintingConditions().empty());
}

}  // namespace
