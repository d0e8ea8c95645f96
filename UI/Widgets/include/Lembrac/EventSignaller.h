// Runs a function whenever an event of one type reaches an object; the event still goes on.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QEvent>
#include <QObject>

#include <functional>

class LEMBRAC_EXPORT EventSignaller : public QObject {
public:
    // A child of the watched object, installed as its event filter.
    EventSignaller(QObject* watched, QEvent::Type type, std::function<void()> function);
    ~EventSignaller() override;
    static EventSignaller* create(QObject* watched, QEvent::Type type, std::function<void()> function);

    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QEvent::Type type;
    std::function<void()> function;
};
