// The image package registration and the application style sheet.
#include "Pellix/Resources.h"
#include "Pellix/TextFunctions.h"

#include <Babblor/Texts.h>

#include <QApplication>

// Outside every namespace, as Qt's resource macros require.
static void registerImagePackage() { Q_INIT_RESOURCE(Tessary); }

namespace Tessary {
namespace {

struct StyleSheetHolder {
    bool loaded = false;
};

// The running application, when there is one with widgets.
QApplication* application() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

StyleSheetHolder& holder()
{
    static StyleSheetHolder instance;
    return instance;
}

void loadDefaultStyleSheet(StyleSheetHolder& h)
{
    const std::string text = Babblor::GetFileContents("Tessary.qss", "");
    QApplication* app = application();
    if (!app)
        return;
    app->setStyleSheet(FromStd(text));
    h.loaded = true;
}

}  // namespace

void Initialize() { registerImagePackage(); }

void SetDefaultStyleSheet() { loadDefaultStyleSheet(holder()); }

void AppendStyleSheet(const std::string& inStyleSheet)
{
    StyleSheetHolder& h = holder();
    if (!h.loaded)
        loadDefaultStyleSheet(h);
    if (QApplication* app = application())
        app->setStyleSheet(app->styleSheet() + QLatin1Char('\n') + FromStd(inStyleSheet));
}

}  // namespace Tessary
