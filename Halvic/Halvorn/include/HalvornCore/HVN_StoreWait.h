// The sign that the program waits for the printing-condition store: from the moment a store
// call begins to wait for another program's lock until the call returns, a busy cursor and a
// status text naming the store's file. The call stays on the GUI thread, which paints nothing
// while it waits: the sign is drawn at once when the wait begins.
#pragma once

#include <string>

class QStatusBar;

namespace Halvic {

// The status bar that shows the text (the main window's); null: the cursor alone.
void setStoreWaitStatusBar(QStatusBar* statusBar);
// Shows the sign, once until endStoreWait; the database wrapper calls it when the store waits.
void beginStoreWait(const std::string& storeFile);
// Takes the sign away when it is shown.
void endStoreWait();

}  // namespace Halvic
