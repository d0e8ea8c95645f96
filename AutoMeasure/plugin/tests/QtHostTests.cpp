// A host that made its own application and installed its own logger loads the plug-in: both
// stay through init and TQLMEAS_End.
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CMeasurement.h>
#include <Scribbon/ErrorLogger.h>
#include <TestSupport/Files.h>

#include "YarnovalEntryPoints.h"

namespace {

using Result = Measure::CVMeasureFrameResultType;

class HostLogger : public Scribbon::ErrorLogger {
public:
    std::vector<std::string> lines;

private:
    void infoPrintImpl(const std::string& message) override { lines.push_back(message); }
    void errorPrintImpl(const std::string& message) override { lines.push_back(message); }
};

TEST(YarnovalQtHost, TheHostsApplicationAndLoggerStay)
{
    setenv("XJ_DATA_CMS", ((TestSupport::dataDir() / "cms").string() + "/").c_str(), 1);
    QCoreApplication* hostApplication = QCoreApplication::instance();
    ASSERT_NE(qobject_cast<QApplication*>(hostApplication), nullptr);
    auto* logger = new HostLogger;
    Scribbon::ErrorLogger::install(logger);

    void* handle = dlopen(YARNOVAL_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto start = reinterpret_cast<Result (*)(void*, void*)>(dlsym(handle, "_Z24TQLMEAS_startMeasurementPvS_"));
    auto events = reinterpret_cast<Result (*)(int)>(dlsym(handle, "_Z18TQLMEAS_DoQTEventsi"));
    auto end = reinterpret_cast<void (*)()>(dlsym(handle, "_Z11TQLMEAS_Endv"));
    ASSERT_TRUE(start && events && end);

    CorvaneCalculator::CErrorHandler handler(0);
    CorvaneCalculator::CVCALC_CCVCurveSet curveSet(handler);
    std::vector<CorvaneCalculator::CVCALC_CInk> inks{
        CorvaneCalculator::CVCALC_CInk::CyanInk(), CorvaneCalculator::CVCALC_CInk::MagentaInk(),
        CorvaneCalculator::CVCALC_CInk::YellowInk(), CorvaneCalculator::CVCALC_CInk::BlackInk()};
    ASSERT_GE(curveSet.CreateCurveSet(CorvaneCalculator::eLogicCMYK, inks, {}), 0);
    CorvaneCalculator::CVCALC_CMeasurement* measurement =
        curveSet.StartNewMeasurement(CorvaneCalculator::eMeasurementFromCGATS, nullptr);
    handler.ClearEvent();

    EXPECT_EQ(start(&curveSet, measurement), Measure::CVMeasureFrameResultUndecided) << handler.GetEventString();
    EXPECT_EQ(QCoreApplication::instance(), hostApplication);
    EXPECT_EQ(events(0), Measure::CVMeasureFrameResultUndecided);
    end();
    end();
    EXPECT_EQ(QCoreApplication::instance(), hostApplication);
    EXPECT_EQ(Scribbon::ErrorLogger::instance(), logger);
    // Starting again uses the host's application once more.
    EXPECT_EQ(start(&curveSet, measurement), Measure::CVMeasureFrameResultUndecided);
    EXPECT_EQ(QCoreApplication::instance(), hostApplication);
    end();
    EXPECT_EQ(dlclose(handle), 0);
    EXPECT_EQ(Scribbon::ErrorLogger::instance(), logger);
    Scribbon::ErrorLogger::install(nullptr);
}

} // namespace
