// A host shows a stored measurement of 10,000 patches in the plug-in's window: the steps of
// TQLMEAS_showMeasurement from the new window until its chart of the file is painted
// (offscreen), when the host's event loop is ended. The patches are FOGRA39L's measured rows (icc-profiles-free)
// repeated, as measured, and with their colours made more saturated than any screen shows
// (CIELAB a and b times 1.5), which the window draws as the closest screen colour. The smoke
// run shows 100 patches.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QWidget>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <NumberText/NumberText.h>
#include <Scribbon/ErrorLogger.h>
#include <TestSupport/BenchSmoke.h>

#include "CCVMeasureInfoFrame.h"
#include "DemoInstallation.h"

namespace {

class QuietLogger : public Scribbon::ErrorLogger {
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string&) override {}
};

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

// `samples` rows of FOGRA39L (its keywords; SAMPLE_ID, CMYK and CIELAB), repeated from the start,
// CIELAB a and b times `chroma`; empty when the file is missing.
std::string chartText(int samples, double chroma)
{
    std::ifstream in(kFogra);
    std::string line, keywords;
    std::vector<std::vector<double>> rows;
    bool inData = false;
    while (std::getline(in, line)) {
        if (line.rfind("BEGIN_DATA_FORMAT", 0) == 0 || line.rfind("END_DATA_FORMAT", 0) == 0)
            continue;
        if (line.rfind("BEGIN_DATA", 0) == 0 || line.rfind("END_DATA", 0) == 0) {
            inData = line.rfind("BEGIN_DATA", 0) == 0;
            continue;
        }
        if (!inData) {
            // The file's keywords (its colour representation among them) stay.
            if (line.rfind("NUMBER_OF_", 0) != 0 && line.rfind("CTI3", 0) != 0 && line.rfind("SAMPLE_ID", 0) != 0)
                keywords += line + "\n";
            continue;
        }
        // SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B
        std::vector<double> values;
        std::size_t at = 0;
        while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
            const std::size_t end = line.find(' ', at);
            values.push_back(NumberText::atof(line.substr(at, end - at).c_str()));
            at = end;
        }
        if (values.size() == 11)
            rows.push_back(values);
    }
    if (rows.empty())
        return std::string();
    std::string text = "CGATS.17\n" + keywords + "NUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                       "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                       "NUMBER_OF_SETS " + std::to_string(samples) + "\nBEGIN_DATA\n";
    for (int s = 0; s < samples; ++s) {
        const std::vector<double>& r = rows[static_cast<std::size_t>(s) % rows.size()];
        text += std::to_string(s + 1) + NumberText::format(" %g %g %g %g %.2f %.2f %.2f\n", r[1], r[2], r[3], r[4],
                                                           r[8], r[9] * chroma, r[10] * chroma);
    }
    return text + "END_DATA\n";
}

// Ends the host's event loop at the first paint of a chart view after the window has taken the
// file's name as its title, which it does when the load is complete.
class FirstChartPaint : public QObject {
public:
    explicit FirstChartPaint(const std::string& fileName) : m_title(QString::fromStdString(fileName)) {}
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange) {
            if (auto* window = qobject_cast<QWidget*>(object); window && window->windowTitle() == m_title)
                m_loaded = true;
        } else if (event->type() == QEvent::Paint && m_loaded && !m_painted) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && qobject_cast<QGraphicsView*>(widget->parentWidget())) {
                m_painted = true;
                QCoreApplication::exit(0);
            }
        }
        return false;
    }

private:
    QString m_title;
    bool m_loaded = false;
    bool m_painted = false;
};

// The host: the demo installation, its application, a CMYK curve set and the measuring
// library started on the installation.
struct Host : DemoEnvironment {
    Host()
    {
        static int argc = 1;
        static char name[] = "YarnovalShowMeasurementBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        Scribbon::ErrorLogger::install(new QuietLogger);
        folder = std::filesystem::temp_directory_path() / ("yarnoval-show-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const int samples = benchSmokeRun() ? 100 : 10000;
        for (const double chroma : {1.0, 1.5}) {
            const std::string text = chartText(samples, chroma);
            if (text.empty())
                return;
            files.push_back((folder / (chroma == 1.0 ? "fogra39.it8" : "saturated.it8")).string());
            std::ofstream(files.back()) << text;
        }
        std::filesystem::create_directories(folder / "cms");
        library = TCMS_Init(root + "cms/", (folder / "cms").string() + "/", nullptr, false, false);
        if (Measure::initialize(library) != 0)
            return;
        if (!makeCmykCurveSet(curveSet))
            return;
        handler.ClearEvent();
        ready = true;
    }

    ~Host()
    {
        frame.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // One show of the file as TQLMEAS_showMeasurement makes it, in its order: a new window, the
    // file checked, the window shown and the file loaded, then the host's event loop, here until
    // the chart is painted. False when that did not happen.
    bool showOnce(const std::string& file)
    {
        FirstChartPaint watcher(file);
        app->installEventFilter(&watcher);
        frame.reset();
        frame = std::make_unique<Measure::CCVMeasureInfoFrame>(&handler, &curveSet, nullptr, file.c_str());
        bool shown = frame->canShowFile(file.c_str());
        if (shown) {
            frame->show(nullptr);
            frame->activateWindow();
            frame->raise();
            QCoreApplication::processEvents();
            frame->show(file.c_str());
            if (!handler.hasError())
                app->exec();
        }
        app->removeEventFilter(&watcher);
        shown = shown && watcher.painted() && !handler.hasError();
        return shown;
    }

    std::unique_ptr<QApplication> app;
    std::filesystem::path folder;
    std::vector<std::string> files;
    CorvaneCalculator::CErrorHandler handler{0};
    CorvaneCalculator::CVCALC_CCVCurveSet curveSet{handler};
    TCMSLibraryPtr library;
    std::unique_ptr<Measure::CCVMeasureInfoFrame> frame;
    bool ready = false;
};

Host& host()
{
    static Host h;
    return h;
}

void ShowMeasurement(benchmark::State& state)
{
    Host& h = host();
    if (!h.ready || h.files.size() != 2)
        return state.SkipWithError("no installation or FOGRA39L (icc-profiles-free)");
    const std::string& file = h.files[static_cast<std::size_t>(state.range(0))];
    bool shown = true;
    for (auto _ : state)
        if (!(shown = h.showOnce(file)))
            break;
    if (!shown)
        state.SkipWithError(("not shown: " + std::string(h.handler.GetEventString())).c_str());
    // Closed while Qt is whole: a window left to the exit handlers outlives Qt's thread data.
    h.frame.reset();
}

} // namespace

// 0: FOGRA39L as measured; 1: the colours beyond the screen's gamut.
BENCHMARK(ShowMeasurement)->ArgName("saturated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
