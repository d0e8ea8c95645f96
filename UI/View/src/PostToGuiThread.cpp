// The process-wide poster of functions to the application's thread.
#include "Forvani/PostToGuiThread.h"

#include <Scribbon/ErrorLogger.h>

#include <QCoreApplication>
#include <QMetaType>
#include <QThread>

#include <exception>
#include <memory>
#include <mutex>

PostToGuiThread::PostToGuiThread()
{
    qRegisterMetaType<VoidFunctionPtr>("VoidFunctionPtr");
    connect(this, &PostToGuiThread::_signalPosted, this, &PostToGuiThread::_onSignalPosted, Qt::QueuedConnection);
    connect(this, &PostToGuiThread::_signalPostedBlocking, this, &PostToGuiThread::_onSignalPostedBlocking,
            Qt::BlockingQueuedConnection);
}

PostToGuiThread* PostToGuiThread::instance()
{
    static std::once_flag once;
    static std::unique_ptr<PostToGuiThread> poster;
    std::call_once(once, [] {
        poster.reset(new PostToGuiThread);
        // Made on a worker, it still belongs to the application's thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            poster->moveToThread(app->thread());
    });
    return poster.get();
}

void PostToGuiThread::post(const VoidFunctionPtr& function, bool blocking)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || thread() != app->thread()) {
        Scribbon::ErrorLogger::instance()->errorPrint(
            std::string("PostToGuiThread::post: no application thread to run the function on"));
        return;
    }
    if (blocking && QThread::currentThread() != thread())
        emit _signalPostedBlocking(function);
    else
        emit _signalPosted(function);
}

namespace {
// An exception must not unwind through the event loop: it is logged and dropped.
void runPosted(const VoidFunctionPtr& function)
{
    if (!function)
        return;
    try {
        function();
    } catch (const std::exception& error) {
        Scribbon::ErrorLogger::instance()->errorPrint(std::string("PostToGuiThread: a posted function failed: ") +
                                                      error.what());
    } catch (...) {
        Scribbon::ErrorLogger::instance()->errorPrint(std::string("PostToGuiThread: a posted function failed"));
    }
}
}  // namespace

void PostToGuiThread::_onSignalPosted(VoidFunctionPtr function) { runPosted(function); }

void PostToGuiThread::_onSignalPostedBlocking(VoidFunctionPtr function) { runPosted(function); }
