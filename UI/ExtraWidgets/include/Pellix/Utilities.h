// Running functions on the GUI thread, shortcuts bound to functions, screen and size questions,
// and the replaceable pixmap loader.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QKeySequence>
#include <QObject>
#include <QPixmap>
#include <QRect>

#include <functional>

class QAction;
class QWidget;

namespace Tessary {

// Runs a copy of the function later, from the event loop of the application object's thread;
// callable from any thread. An empty function, or a call without application object, does
// nothing.
PELLIX_EXPORT void ExecuteInUI(const std::function<void()>& inFunction);

// An action of the widget that runs the function when the key sequence is pressed.
PELLIX_EXPORT QAction* AddShortcut(QWidget* inWidget, const QKeySequence& inSequence,
                                   const std::function<void()>& inFunction);

// Always the normal size.
PELLIX_EXPORT Qt::WidgetAttribute GetWidgetSize(const QWidget* inWidget);
PELLIX_EXPORT QRect GetPrimaryScreenGeometry();
PELLIX_EXPORT QRect GetAvailablePrimaryScreenGeometry();

// Loads pixmaps by name from the file and at the device pixel ratio a derived loader chooses.
class PELLIX_EXPORT DynamicPixmapLoader : public QObject {
    Q_OBJECT
public:
    DynamicPixmapLoader();
    ~DynamicPixmapLoader() override;

    static DynamicPixmapLoader* Instance();
    // The old instance is not deleted.
    static void SetInstance(DynamicPixmapLoader* inInstance);

    virtual QString ResolvePixmapPath(const QString& inName, double* ioDevicePixelRatio) const = 0;
    // A null pixmap when nothing could be loaded.
    virtual QPixmap LoadPixmap(const QString& inName);

signals:
    void UpdateDynamicIcon();
};

}  // namespace Tessary
