// Acting on a modal window or popup that code under test opens and waits on.
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace TestSupport {

// Once a modal window or a popup is open, runs action on it from the event loop, so a test can
// click or type into a dialog that the code under test runs with exec(). Call it before the
// code that opens the window. Fails the test when none opens within a few hundred event-loop
// turns.
void whenShown(std::function<void(QWidget*)> action);

// Once a file dialog opens, it picks the file at path (in the path's folder) and is accepted; an
// empty path rejects it. title, when not empty, must be its title; seen, when given, is set.
void whenFileDialog(const QString& path, const QString& title = QString(), bool* seen = nullptr);

}  // namespace TestSupport
