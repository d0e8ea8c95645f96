// Which keys are held down: an application-wide filter follows every key press and release.
#include "Pellix/FileUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include <set>
#include <utility>

namespace Tessary {

namespace {

// A held key: its Qt key and whether it is on the numeric pad.
using HeldKey = std::pair<int, bool>;

class KeyTracker : public QObject {
public:
    explicit KeyTracker(QObject* inParent) : QObject(inParent) {}

    bool IsDown(int inKey, bool inKeypad) const
    {
        for (const auto& held : m_held)
            if (held.second == HeldKey(inKey, inKeypad))
                return true;
        return false;
    }

    bool eventFilter(QObject* inWatched, QEvent* inEvent) override
    {
        const QEvent::Type type = inEvent->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto* key = static_cast<const QKeyEvent*>(inEvent);
            // Released keys are matched by scan code where there is one: Shift may change
            // the key code between press and release.
            const quint32 id = key->nativeScanCode() ? key->nativeScanCode() : 0x80000000u | key->key();
            if (type == QEvent::KeyPress)
                m_held.insert({id, HeldKey(key->key(), key->modifiers() & Qt::KeypadModifier)});
            else if (!key->isAutoRepeat())
                Release(id);
        } else if (type == QEvent::ApplicationDeactivate) {
            // Releases outside the application are never seen.
            m_held.clear();
        }
        return QObject::eventFilter(inWatched, inEvent);
    }

private:
    void Release(quint32 inId)
    {
        for (auto it = m_held.begin(); it != m_held.end();)
            it = it->first == inId ? m_held.erase(it) : std::next(it);
    }

    std::set<std::pair<quint32, HeldKey>> m_held;
};

KeyTracker* gTracker = nullptr;

void InstallKeyTracker()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || gTracker)
        return;
    gTracker = new KeyTracker(application);
    QObject::connect(gTracker, &QObject::destroyed, [] { gTracker = nullptr; });
    application->installEventFilter(gTracker);
}

}  // namespace

// Installed as soon as the application object exists, so that no press goes unseen.
Q_COREAPP_STARTUP_FUNCTION(InstallKeyTracker)

bool IsKeyPressed(Key inKey)
{
    InstallKeyTracker();
    if (!gTracker)
        return false;
    switch (inKey) {
    case KeySpace:
        return gTracker->IsDown(Qt::Key_Space, false) || gTracker->IsDown(Qt::Key_Space, true);
    case KeyPlus:
        return gTracker->IsDown(Qt::Key_Plus, true) || gTracker->IsDown(Qt::Key_Plus, false);
    case KeyMinus:
        return gTracker->IsDown(Qt::Key_Minus, true) || gTracker->IsDown(Qt::Key_Minus, false);
    case KeyZero:
        return gTracker->IsDown(Qt::Key_0, true) || gTracker->IsDown(Qt::Key_0, false);
    case KeyOne:
        return gTracker->IsDown(Qt::Key_1, true) || gTracker->IsDown(Qt::Key_1, false);
    }
    return false;
}

}  // namespace Tessary
