// The program's process-wide services: the printing-condition database, the colour-management
// library, the screen selector and the screen server proxy, and the ink sets the wizard offers.
#pragma once

#include <Colvarin/Types.h>

#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace Halvic {

class HVN_Halvic;
class HVNScreenSelector;
class ScreenServerProxy;

class HVN_ApplicationContext {
public:
    // Builds every service in the logged order. A service that cannot be had shows its error
    // box and throws HVN_StartupFailure (exit code 1); the services built before it stay.
    static void initializeApplicationContext();

    static HVN_ApplicationContext& getApplicationContext();
    // Empty handles and null pointers until initializeApplicationContext has built them.
    static std::shared_ptr<HVN_Halvic>& getPrintingConditionDatabase();
    static HVNScreenSelector* getScreenSelector();
    static ScreenServerProxy* getScreenServerProxy();
    static TCMSLibraryPtr& getCMSLibrary();
    // The library the program's colour work uses: the one start-up put in place, before that the
    // calculation library's own (the same library once the program runs). Never whichever
    // library the process happened to open last.
    static TCMSLibraryPtr colourLibrary();
    // Puts a screen selector and a screen server proxy in place without a start (tests and
    // tools); null empties the service.
    static void setScreenServices(std::shared_ptr<HVNScreenSelector> selector,
                                  std::shared_ptr<ScreenServerProxy> proxy);

    static void setApplication(QApplication* application);
    static QApplication* getApplication();

    // The names of the selectable ink sets: numbers 0 and 2 to 18 of the ink database, in that
    // order, those without a name passed over.
    static std::vector<std::string> getInkSetNames();
    // The ink names of the ink set with exactly this name (case-sensitive); empty when none has it.
    static std::vector<std::string> getInksInInkSet(const std::string& inkSetName);
    // Empties both lists, then fills them in parallel with ink and book names of the ink set.
    static void getInksAndBooksInInkSet(const std::string& inkSetName, std::vector<std::string>& inkNames,
                                        std::vector<std::string>& bookNames);

    ~HVN_ApplicationContext();
    HVN_ApplicationContext(const HVN_ApplicationContext&) = delete;
    HVN_ApplicationContext& operator=(const HVN_ApplicationContext&) = delete;

private:
    HVN_ApplicationContext() = default;
    friend struct HVN_ApplicationContextAccess;

    // Never filled; released after the second finalise at exit.
    TCMSLibraryPtr m_cmsLibrary;
};

}  // namespace Halvic
