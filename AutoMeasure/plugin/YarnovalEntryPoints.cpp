// The plug-in's entry points and its module state: one application object, one measuring
// window and one stored-measurement window per process, for the curve set and measurement last
// passed in. Every failure is an event in the curve set's error handler and the answer 1.
#include "YarnovalEntryPoints.h"

#include <clocale>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QThread>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Fylgrin/Fylgrin.h>
#include <Ivrolek/Library.h>
#include <Scribbon/ErrorLogger.h>

#include "CCVMeasureFrame.h"
#include "CCVMeasureInfoFrame.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CCVCurveSet;
using CorvaneCalculator::CVCALC_CMeasurement;
using Measure::CVMeasureFrameResultType;

namespace {

struct ModuleState {
    // The application the plug-in made (deleted by TQLMEAS_End); null when it uses the host's.
    QApplication* ownApplication = nullptr;
    Measure::CCVMeasureFrame* measureFrame = nullptr;
    Measure::CCVMeasureInfoFrame* infoFrame = nullptr;
    CVCALC_CCVCurveSet* curveSet = nullptr;
    CVCALC_CMeasurement* measurement = nullptr;
    CErrorHandler* errorHandler = nullptr;
    bool loggerInstalled = false;
};

ModuleState& state()
{
    static ModuleState s;
    return s;
}

// Load and unload: the measuring library is started on a newly opened colour library when the
// module is loaded and ended when it is unloaded.
struct LoadHooks {
    LoadHooks()
    {
        CorvaneCalculator::CMSWrapper* wrapper = CorvaneCalculator::CMSWrapper::getCMSWrapper();
        TCMSLibraryPtr library = wrapper ? wrapper->GetCMSLib(true) : TCMSLibraryPtr();
        (void)Measure::initialize(library);
    }
    ~LoadHooks() { Measure::finalize(); }
    LoadHooks(const LoadHooks&) = delete;
    LoadHooks& operator=(const LoadHooks&) = delete;
};

const LoadHooks hooks;

const CVMeasureFrameResultType kError = Measure::CVMeasureFrameResultError;

// The application the windows run in: the host's when it made one, else the plug-in's.
QApplication* application()
{
    return state().ownApplication ? state().ownApplication : qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Calls from any other thread than the application's are refused.
bool onApplicationThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void installLogger()
{
    ModuleState& s = state();
    if (s.loggerInstalled)
        return;
    s.loggerInstalled = true;
    // A host with a logger of its own keeps it.
    if (!Scribbon::ErrorLogger::isInstalled())
        Scribbon::ErrorLogger::install(new Scribbon::CerrErrorLogger);
}

// Makes the plug-in's application when the process has none; the host's is used as it is.
bool ensureApplication()
{
    ModuleState& s = state();
    if (application())
        return true;
    // QApplication keeps references to both for its life.
    static int argc = 0;
    static char* argv[] = {nullptr};
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    const std::string numericBefore = numeric ? numeric : "C";
    try {
        s.ownApplication = new QApplication(argc, argv);
    } catch (...) {
        s.ownApplication = nullptr;
    }
    // Qt sets the process locale from the environment; numbers are read and written in the
    // locale the host had.
    std::setlocale(LC_NUMERIC, numericBefore.c_str());
    return s.ownApplication != nullptr;
}

template <class Window> bool failedWindow(Window* window)
{
    return !window || state().errorHandler->hasError();
}

CVMeasureFrameResultType failCreation()
{
    TQLMEAS_End();
    state().errorHandler->AppendEvent("TQLMEAS_Init", 0, CErrorHandler::eInfo, false,
                                      "Error in creating measurement frame.");
    return kError;
}

bool hasMeasurementWindow()
{
    return application() && state().measureFrame;
}

} // namespace

CVMeasureFrameResultType TQLMEAS_Init(void* curveSetPointer, void* measurementPointer, const char* fileName)
{
    try {
        auto* curveSet = static_cast<CVCALC_CCVCurveSet*>(curveSetPointer);
        auto* measurement = static_cast<CVCALC_CMeasurement*>(measurementPointer);
        if (!curveSet || !measurement || !onApplicationThread())
            return kError;
        installLogger();
        ModuleState& s = state();
        CErrorHandler* handler = &curveSet->GetErrorHandler();
        if (curveSet != s.curveSet || measurement != s.measurement || handler != s.errorHandler) {
            TQLMEAS_End();
            s.curveSet = curveSet;
            s.measurement = measurement;
            s.errorHandler = handler;
        }
        if (!ensureApplication()) {
            handler->SetEvent("TQLMEAS_Init", -90, CErrorHandler::eError, "Error new QApplication()");
            return kError;
        }
        if (fileName) {
            delete s.infoFrame;
            s.infoFrame = new Measure::CCVMeasureInfoFrame(handler, curveSet, measurement, fileName);
            return failedWindow(s.infoFrame) ? failCreation() : Measure::CVMeasureFrameResultUndecided;
        }
        if (!s.measureFrame) {
            s.measureFrame = new Measure::CCVMeasureFrame(handler, curveSet, measurement);
            if (failedWindow(s.measureFrame))
                return failCreation();
        }
        s.measureFrame->resetMeasurementsList(-1);
        return Measure::CVMeasureFrameResultUndecided;
    } catch (...) {
        return kError;
    }
}

CVMeasureFrameResultType TQLMEAS_startMeasurement(void* curveSet, void* measurement)
{
    try {
        if (TQLMEAS_Init(curveSet, measurement, nullptr) == kError)
            return kError;
        Measure::CCVMeasureFrame* frame = state().measureFrame;
        frame->show();
        frame->activateWindow();
        frame->raise();
        return frame->getCVMeasureResult();
    } catch (...) {
        return kError;
    }
}

CVMeasureFrameResultType TQLMEAS_showMeasurement(void* curveSet, void* measurement, const char* fileName)
{
    try {
        if (!fileName)
            return kError;
        if (TQLMEAS_Init(curveSet, measurement, fileName) == kError)
            return kError;
        ModuleState& s = state();
        // A file that cannot be read is refused before the window waits on the event loop; the
        // open never waits (a named pipe of that name would block the host).
        FILE* readable = fopen_regular_utf8(fileName);
        if (readable)
            std::fclose(readable);
        if (!readable) {
            s.errorHandler->SetFormattedEvent("TQLMEAS_showMeasurement", -1, CErrorHandler::eError,
                                              "Cannot read measurement file %s", fileName);
            return kError;
        }
        Measure::CCVMeasureInfoFrame* frame = s.infoFrame;
        // Nor is a file that exists but holds no measurement the window can show (empty, not
        // CGATS, a folder): answered at once, without a message box or the event loop.
        if (!frame->canShowFile(fileName)) {
            s.errorHandler->AppendFormattedEvent("TQLMEAS_showMeasurement", -1, CErrorHandler::eError, false,
                                                 "Cannot show measurement file %s", fileName);
            return kError;
        }
        frame->show(nullptr);
        frame->activateWindow();
        frame->raise();
        QCoreApplication::processEvents();
        frame->show(fileName);
        if (frame->getCVMeasureResult() == kError)
            return kError;
        application()->exec();
        return s.infoFrame ? s.infoFrame->getCVMeasureResult() : kError;
    } catch (...) {
        return kError;
    }
}

CVMeasureFrameResultType TQLMEAS_DoQTEvents(int block)
{
    try {
        if (!hasMeasurementWindow() || !onApplicationThread())
            return kError;
        if (block)
            application()->exec();
        else
            QCoreApplication::processEvents();
        return state().measureFrame ? state().measureFrame->getCVMeasureResult() : kError;
    } catch (...) {
        return kError;
    }
}

CVMeasureFrameResultType TQLMEAS_GetMeasurementResult(std::vector<std::string>& files)
{
    try {
        if (!state().measureFrame || !onApplicationThread()) {
            files.clear();
            return kError;
        }
        return state().measureFrame->getCVMeasureResult(files);
    } catch (...) {
        files.clear();
        return kError;
    }
}

void TQLMEAS_End()
{
    try {
        if (!onApplicationThread())
            return;
        ModuleState& s = state();
        delete s.infoFrame;
        s.infoFrame = nullptr;
        delete s.measureFrame;
        s.measureFrame = nullptr;
        // Only the plug-in's own application goes; a host's stays.
        delete s.ownApplication;
        s.ownApplication = nullptr;
    } catch (...) {
    }
}
