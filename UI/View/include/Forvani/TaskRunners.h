// Running a function on a worker thread while the calling (GUI) thread waits and stays
// responsive, optionally behind a modal progress or busy dialog. Each returns once the task has
// finished and throws the task's exception again on the calling thread.
#pragma once

#include <Forvani/Forvani_export.h>

#include <QString>

#include <boost/function.hpp>

#include <memory>

class ProgressDialog;
class ProgressQObject;
class QWidget;

using VoidTask = boost::function<void()>;

// Processes events while waiting; looks at the task about every 100 ms.
FORVANI_EXPORT void runVoidTask(ProgressQObject* progress, const VoidTask& task);

// A dialog following progress (a busy indicator when busy or without progress), shown once the
// task has run longer than showDelay ms. The cancel button appears when showCancelButton is set
// and the class-wide cancel text is not empty. dialogOut, when given, receives the dialog (still
// shown) before the task's result is fetched.
FORVANI_EXPORT void runVoidTaskWithModalProgressDialog(QWidget* parent, ProgressQObject* progress, const VoidTask& task,
                                                       bool showCancelButton, bool busy,
                                                       std::shared_ptr<ProgressDialog>* dialogOut, int showDelay);

FORVANI_EXPORT void runVoidTaskWithModalBusyDialog(QWidget* parent, const QString& windowTitle,
                                                   const QString& labelText, const VoidTask& task,
                                                   std::shared_ptr<ProgressDialog>* dialogOut, int showDelay);
