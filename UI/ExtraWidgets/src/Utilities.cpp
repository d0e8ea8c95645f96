// GUI-thread posting, shortcuts, screen geometry and the pixmap loader hook.
#include "Pellix/Utilities.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Tessary {

namespace {

QEvent::Type ExecuteInUIEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class ExecuteInUIEvent : public QEvent {
public:
    ExecuteInUIEvent() : QEvent(ExecuteInUIEventType()) {}
};

// Lives on the application's thread; runs its function once and goes.
class ExecuteInUIEventReceiver : public QObject {
public:
    explicit ExecuteInUIEventReceiver(std::function<void()> inFunction) : m_function(std::move(inFunction)) {}
    ~ExecuteInUIEventReceiver() override = default;

protected:
    void customEvent(QEvent* inEvent) override
    {
        if (inEvent->type() != ExecuteInUIEventType())
            return;
        inEvent->accept();
        m_function();
        deleteLater();
    }

private:
    std::function<void()> m_function;
};

DynamicPixmapLoader* gPixmapLoader = nullptr;

}  // namespace

void ExecuteInUI(const std::function<void()>& inFunction)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!inFunction || !application)
        return;
    auto* receiver = new ExecuteInUIEventReceiver(inFunction);
    receiver->moveToThread(application->thread());
    QCoreApplication::postEvent(receiver, new ExecuteInUIEvent, Qt::NormalEventPriority);
}

QAction* AddShortcut(QWidget* inWidget, const QKeySequence& inSequence, const std::function<void()>& inFunction)
{
    auto* action = new QAction(inWidget);
    action->setShortcut(inSequence);
    std::function<void()> function = inFunction;
    QObject::connect(action, &QAction::triggered, action, [function] {
        if (function)
            function();
    });
    inWidget->addAction(action);
    return action;
}

Qt::WidgetAttribute GetWidgetSize(const QWidget*) { return Qt::WA_MacNormalSize; }

QRect GetPrimaryScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect GetAvailablePrimaryScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

DynamicPixmapLoader::DynamicPixmapLoader() : QObject(nullptr) {}

DynamicPixmapLoader::~DynamicPixmapLoader() = default;

DynamicPixmapLoader* DynamicPixmapLoader::Instance() { return gPixmapLoader; }

void DynamicPixmapLoader::SetInstance(DynamicPixmapLoader* inInstance) { gPixmapLoader = inInstance; }

QPixmap DynamicPixmapLoader::LoadPixmap(const QString& inName)
{
    double ratio = 1.0;
    const QString path = ResolvePixmapPath(inName, &ratio);
    QPixmap pixmap(path);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace Tessary
