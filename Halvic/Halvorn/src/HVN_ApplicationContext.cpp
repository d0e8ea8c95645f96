// The program's process-wide services and the ink sets the wizard offers.
#include <HalvornCore/HVN_ApplicationContext.h>

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_ProcessLog.h>

#include "HVN_Environment.h"
#include "HVN_StartupStatics.h"

#include <Brimtal/CMSWrapper.h>
#include <Colvarin/InkSets.h>
#include <Colvarin/Library.h>
#include <Quarnibel/HVNScreenSelector.h>
#include <Quarnibel/ScreenSelectionException.h>
#include <Scribbon/ErrorLogger.h>
#include <Zentrofar/ScreenServerProxy.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Halvic {

// The application-context statics. Member order is the reverse of the release order at exit:
// the context instance first (a second finalise), then the screen server proxy, the screen
// selector and the database.
namespace {
struct ServiceHandles {
    std::shared_ptr<HVN_Halvic> database;
    std::shared_ptr<HVNScreenSelector> screenSelector;
    std::shared_ptr<ScreenServerProxy> screenServerProxy;
};
}  // namespace

struct HVN_ApplicationContextAccess {
    struct Statics {
        ServiceHandles services;
        HVN_ApplicationContext context;
    };
    static Statics& statics()
    {
        static Statics made;
        return made;
    }
    static HVN_ApplicationContext& instance() { return statics().context; }
};

namespace {
ServiceHandles& services() { return HVN_ApplicationContextAccess::statics().services; }
}  // namespace

namespace {

// Built on the first start, so it is released before the services above.
struct CMSLibraryHolder {
    ~CMSLibraryHolder()
    {
        TCMSOSTRANE_Finalize();
        library.reset();
    }
    TCMSLibraryPtr library;
};

CMSLibraryHolder& cmsHolder()
{
    static CMSLibraryHolder holder;
    return holder;
}

}  // namespace

void makeApplicationContextStatics() { HVN_ApplicationContextAccess::statics(); }
void makeCMSLibraryHolder() { cmsHolder(); }

namespace {

QApplication* theApplication = nullptr;

const int kSelectableInkSets[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
const int kLastInkSetNumber = 24;

[[noreturn]] void failStart(const char* messageKey, const std::string& detailKey)
{
    showErrorMessage(messageKey, detailKey.c_str(), true);
    throw HVN_StartupFailure(std::string(messageKey) + ": " + detailKey);
}

const char* inkSetName(int number)
{
    return TIDB_InkSetNumberToInkSetName(HVN_ApplicationContext::colourLibrary(), number);
}

std::vector<TCMS::InkInfo> inksOfInkSet(const std::string& name)
{
    for (int number = 0; number <= kLastInkSetNumber; ++number) {
        const char* candidate = inkSetName(number);
        if (candidate && name == candidate)
            return TIDB_GetInksInInkSet(HVN_ApplicationContext::colourLibrary(), number);
    }
    return {};
}

void connectColourManagement()
{
    if (!environmentValue("XJ_CMS") && !environmentValue("XJ_DATA_CMS_V010"))
        failStart("hvn.cms_error", "hvn.cms_env");
    cmsHolder().library = CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true);
    if (!cmsHolder().library)
        failStart("hvn.cms_error", "hvn.cannot_initialize_CMS_DB");
}

void createScreenSelector(Scribbon::ErrorLogger& logger)
{
    try {
        logger.infoPrint("Initialize Screen Folder");
        const std::string folderText = getResourcesFolder();
        const std::filesystem::path folder(folderText);
        logger.infoPrint("Initialize tsv files");
        const std::string halvicTable = (folder / "HalvicTable.tsv").string();
        const std::string screenSetTable = (folder / "ScreenSetTable.tsv").string();
        const std::string calibrationJobsTable = (folder / "CalibrationJobsTable.tsv").string();
        logger.infoPrint("Initialize Screen Selector");
        services().screenSelector = std::make_shared<HVNScreenSelector>(halvicTable, screenSetTable, calibrationJobsTable);
    } catch (const ScreenSelectionException& failure) {
        logger.errorPrint("Screen Selection Exception: " + failure.GetDescriptionString());
        failStart(failure.GetMessage().c_str(), failure.GetDescriptionString());
    } catch (const std::runtime_error& failure) {
        logger.errorPrint(std::string("Runtime error: ") + failure.what());
        failStart("hvn.scrsel_error", "hvn.cannot_initialize_scrsel");
    } catch (const std::exception& failure) {
        logger.errorPrint(std::string("Error occurred: ") + failure.what());
        failStart("hvn.scrsel_error", "hvn.cannot_initialize_scrsel");
    } catch (...) {
        logger.errorPrint("Unknown error occurred.");
        failStart("hvn.scrsel_error", "hvn.cannot_initialize_scrsel");
    }
}

}  // namespace

HVN_ApplicationContext::~HVN_ApplicationContext()
{
    TCMSOSTRANE_Finalize();
    m_cmsLibrary.reset();
}

void HVN_ApplicationContext::initializeApplicationContext()
{
    // The instance exists before the library holder, so the holder is released first at exit.
    getApplicationContext();
    Scribbon::ErrorLogger& logger = *getProcessLogger();
    logger.infoPrint("Connect to Printing Condition Database");
    services().database = std::make_shared<HVN_Halvic>();
    logger.infoPrint("Initialize Connection to XJCMS");
    connectColourManagement();
    createScreenSelector(logger);
    if (!environmentValue("XJ_DATA_DGC") && !environmentValue("XJ_DATA_DGC_V010"))
        failStart("hvn.curve_error", "hvn.curve_env");
    try {
        const auto host = environmentValue("XJ_SERVER");
        services().screenServerProxy = std::make_shared<ScreenServerProxy>(host ? *host : std::string("localhost"));
    } catch (...) {
        failStart("hvn.scr_error", "hvn.cannot_initialize_scr");
    }
}

HVN_ApplicationContext& HVN_ApplicationContext::getApplicationContext()
{
    return HVN_ApplicationContextAccess::instance();
}

std::shared_ptr<HVN_Halvic>& HVN_ApplicationContext::getPrintingConditionDatabase() { return services().database; }
HVNScreenSelector* HVN_ApplicationContext::getScreenSelector() { return services().screenSelector.get(); }
ScreenServerProxy* HVN_ApplicationContext::getScreenServerProxy() { return services().screenServerProxy.get(); }
TCMSLibraryPtr& HVN_ApplicationContext::getCMSLibrary() { return cmsHolder().library; }
TCMSLibraryPtr HVN_ApplicationContext::colourLibrary()
{
    if (const TCMSLibraryPtr& library = cmsHolder().library)
        return library;
    return CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(false);
}
void HVN_ApplicationContext::setScreenServices(std::shared_ptr<HVNScreenSelector> selector,
                                               std::shared_ptr<ScreenServerProxy> proxy)
{
    services().screenSelector = std::move(selector);
    services().screenServerProxy = std::move(proxy);
}
void HVN_ApplicationContext::setApplication(QApplication* application) { theApplication = application; }
QApplication* HVN_ApplicationContext::getApplication() { return theApplication; }

std::vector<std::string> HVN_ApplicationContext::getInkSetNames()
{
    // Sets of one name (the seven-ink number that layouts derive and the one it stands for) are
    // one choice: records keep the name.
    std::vector<std::string> names;
    for (int number : kSelectableInkSets)
        if (const char* name = inkSetName(number))
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.emplace_back(name);
    return names;
}

std::vector<std::string> HVN_ApplicationContext::getInksInInkSet(const std::string& inkSetName)
{
    std::vector<std::string> names;
    for (const TCMS::InkInfo& ink : inksOfInkSet(inkSetName))
        names.push_back(ink.GetInkName());
    return names;
}

void HVN_ApplicationContext::getInksAndBooksInInkSet(const std::string& inkSetName, std::vector<std::string>& inkNames,
                                                     std::vector<std::string>& bookNames)
{
    inkNames.clear();
    bookNames.clear();
    for (const TCMS::InkInfo& ink : inksOfInkSet(inkSetName)) {
        inkNames.push_back(ink.GetInkName());
        bookNames.push_back(ink.GetBookName());
    }
}

}  // namespace Halvic
