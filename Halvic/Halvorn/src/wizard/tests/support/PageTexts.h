// What an operator would see wrong on a window: a raw localisation key ("hvn." at the start of a
// text), an unexpanded placeholder ("%1", "%s"), a label cut or elided by its room, or a label
// wider than the page it stands on.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace HalvornTest {

// One line per fault on the visible widgets of window (its title, labels, buttons, group boxes,
// combo boxes, tooltips, item-view headers and cells), each naming the widget and the text.
// Widgets inside page are bounded by it, the others by window.
std::vector<std::string> pageTextFaults(QWidget* window, QWidget* page);

}  // namespace HalvornTest
