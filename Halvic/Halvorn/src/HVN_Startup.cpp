// The program's life: the statics made before main in a fixed order, the module initialiser
// and the run from the Qt application to the end of the event loop.
#include <HalvornCore/HVN_Application.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MainDialog.h>
#include <HalvornCore/HVN_ProcessLog.h>
#include <HalvornCore/HVN_SplashScreen.h>

#include "HVN_StartupStatics.h"

#include <Bellimont/ServerProxy.h>
#include <Brimtal/CMSWrapper.h>
#include <Ivrolek/Library.h>
#include <Scribbon/ErrorLogger.h>
#include <Setrabel/Setrabel.h>
#include <Zentrofar/ScreenServerProxy.h>

#include <QApplication>
#include <QTranslator>

#include <clocale>
#include <memory>

// The pictures the widget libraries ask of the program (Qt resource paths ":/...").
static void registerProgramImages() { Q_INIT_RESOURCE(HalvornImages); }

namespace Halvic {

namespace {

// Prepares the environment, the colour-management library and the measuring library before
// main; ends the measuring library's use of it at exit.
struct StartupEnvironment {
    StartupEnvironment()
    {
        XJ_EnvironmentSetupEx(0);
        // Nothing may escape before main; a library that cannot be had shows itself later,
        // when the services start.
        try {
            TCMSLibraryPtr library = CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true);
            Measure::initialize(library);
        } catch (...) {
        }
    }
    ~StartupEnvironment() { Measure::finalize(); }
};

// Made in this order, so released in the reverse: the start-up object first, then the library
// holder, then the application context.
const bool applicationContextMade = (makeApplicationContextStatics(), true);
const bool cmsLibraryHolderMade = (makeCMSLibraryHolder(), true);
StartupEnvironment startupEnvironment;

bool moduleInitialized = false;
std::function<bool()> serverProxyInitializer;
std::function<bool()> screenServerProxyInitializer;

bool initializeServerProxy()
{
    return serverProxyInitializer ? serverProxyInitializer() : __XJ_INITIALIZATION_FUNCTION_HVNServerProxy__();
}

bool initializeScreenServerProxy()
{
    return screenServerProxyInitializer ? screenServerProxyInitializer()
                                        : __XJ_INITIALIZATION_FUNCTION_ScreenServerProxy__();
}

}  // namespace

void setModuleInitializers(std::function<bool()> serverProxy, std::function<bool()> screenServerProxy)
{
    (void)applicationContextMade;
    (void)cmsLibraryHolderMade;
    serverProxyInitializer = std::move(serverProxy);
    screenServerProxyInitializer = std::move(screenServerProxy);
    moduleInitialized = false;
}

int runApplication(int argc, char** argv)
{
    int result = 0;
    QApplication application(argc, argv);
    // Qt sets the locale from the environment; numbers and times are written the "C" way.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    registerProgramImages();
    registerApplicationPackage();
    const std::unique_ptr<QTranslator> qtTexts = loadQtTranslations();
    if (qtTexts)
        application.installTranslator(qtTexts.get());
    auto splash = std::make_unique<HVN_SplashScreen>();
    splash->show();
    __XJ_INITIALIZATION_FUNCTION_Halvorn__();
    Scribbon::ErrorLogger* logger = getProcessLogger();
    logger->infoPrint("Initializing Application");
    HVN_ApplicationContext::setApplication(&application);
    logger->infoPrint("Initializing Main Dialog");
    std::unique_ptr<HVN_MainDialog> mainDialog;
    try {
        mainDialog = std::make_unique<HVN_MainDialog>();
    } catch (const HVN_StartupFailure& failure) {
        splash.reset();
        HVN_ApplicationContext::setApplication(nullptr);
        return failure.exitCode();
    }
    mainDialog->show();
    logger->infoPrint("Starting Application");
    QCoreApplication::setApplicationName(QString::fromUtf8(translateKey("hvn.printing_conditions_tool").c_str()));
    splash->finish(mainDialog->parentWidget());
    result = QApplication::exec();
    mainDialog.reset();
    splash.reset();
    HVN_ApplicationContext::setApplication(nullptr);
    return result;
}

}  // namespace Halvic

bool __XJ_INITIALIZATION_FUNCTION_Halvorn__()
{
    using namespace Halvic;
    if (moduleInitialized)
        return true;
    if (!initializeServerProxy()) {
        moduleInitialized = false;
        return false;
    }
    if (!initializeScreenServerProxy()) {
        moduleInitialized = false;
        return false;
    }
    moduleInitialized = true;
    return true;
}
