// Runs functions on the application's thread: later (queued) or while the poster waits.
#pragma once

#include <Forvani/Forvani_export.h>

#include <QObject>

#include <boost/function.hpp>

using VoidFunctionPtr = boost::function<void()>;

class FORVANI_EXPORT PostToGuiThread : public QObject {
    Q_OBJECT
public:
    // The one instance. It lives on the application's thread whichever thread asks first.
    static PostToGuiThread* instance();

    // blocking from another thread: returns after the function ran on the application's thread.
    // Otherwise the function runs later there, never inside post. With no application nothing
    // runs and an error line goes to the process log.
    void post(const VoidFunctionPtr& function, bool blocking);

signals:
    void _signalPosted(VoidFunctionPtr function);
    void _signalPostedBlocking(VoidFunctionPtr function);

private slots:
    void _onSignalPosted(VoidFunctionPtr function);
    void _onSignalPostedBlocking(VoidFunctionPtr function);

private:
    PostToGuiThread();
};
