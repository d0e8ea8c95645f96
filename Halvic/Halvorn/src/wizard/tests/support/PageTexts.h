// What an operator would see wrong on a window: a raw localisation key ("hvn." at the start of a
// text), an unexpanded placeholder ("%1", "%s"), a label cut or elided by its room (a one-line
// label's text wider than its contents), a label wider than the page it stands on, a framed
// panel or group box reaching beyond its page, any widget lying outside its page; text of
// another language than the one in use; a wizard that shrinks below what its page needs.
#pragma once

#include <QString>

#include <set>
#include <string>
#include <vector>

class QWidget;
class QWizard;

namespace HalvornTest {

// One line per fault on the visible widgets of window (its title, labels, buttons, group boxes,
// combo boxes, tooltips, item-view headers and cells), each naming the widget and the text.
// Widgets inside page are bounded by it, the others by window.
std::vector<std::string> pageTextFaults(QWidget* window, QWidget* page);
// The same, and a fault for every text that shows one of foreign (texts of another language
// than the one in use): the whole text, a line of it, a part between " - ", ": " or brackets,
// with or without a closing colon, or, for a foreign text of several words, anywhere inside it.
std::vector<std::string> pageTextFaults(QWidget* window, QWidget* page, const std::set<QString>& foreign);
// The wizard shrunk as far as it goes (asked for 1 x 1): a fault when it does not stay at its
// least size or that is below 1200 x 800, and the faults above of its current page at that
// size. Then the wizard takes its size again.
std::vector<std::string> leastSizeFaults(QWizard* wizard, const std::set<QString>& foreign);

}  // namespace HalvornTest
