// The layouts one measuring window keeps in the process-wide layout store.
//
// Whatever a window adds there (the chart layouts it activates, the layouts of the files it
// loads) goes through the one object of this class the window holds, and whatever that object
// added it removes when the window goes: no layout of a window is left for the next window of
// the process to be refused by. A window replaces only its own layout of a name, never one of
// another window that still lives (a frame is made before the one it replaces is deleted, and
// the store refuses a name it holds): a layout is stored under the name the window gives it
// where the store holds no layout of that name, else under that name followed by " (n)", the
// first n from 2 that the store does not hold. The name stays the window's: the combo box, the
// measurement files, their headers and the events keep it; only the layout store and what reads
// the layout from it (the model built for it, the measuring controller) see the stored name.
// Names are compared without regard to case, as the store compares them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PanelCharts.h"

class TCgats;

namespace Ostrivo {
class TLayout;
}

namespace Measure {
namespace Panel {

// Whether two layout names name one layout of the store.
bool sameLayoutName(const std::string& a, const std::string& b);

class LayoutEntries {
public:
    // One layout of the window: its name, the name it is stored under, and the layout itself
    // (shared, so that the window can tell it from another stored under that name since).
    struct Entry {
        std::string name;
        std::string stored;
        std::shared_ptr<const Ostrivo::TLayout> layout;
    };
    // The window's layouts at one moment, to go back to.
    using Kept = std::vector<Entry>;

    LayoutEntries() = default;
    // Removes every layout of the window that the store still holds.
    ~LayoutEntries();
    LayoutEntries(const LayoutEntries&) = delete;
    LayoutEntries& operator=(const LayoutEntries&) = delete;

    // Stores chart as the window's layout name for the instrument, in place of the window's
    // layout of that name: 0, or the event number (addLayout's event, naming name).
    int add(const ChartContext& context, const char* instrument, const std::string& name,
            const TCgats& chart);
    // The name the window's layout name is stored under; name itself when the window holds none.
    std::string storedName(const std::string& name) const;
    // Takes the window's layout name out of the store (nothing when the window holds none).
    void remove(const std::string& name);

    Kept kept() const { return m_entries; }
    // The window's layouts as they were kept: those added or replaced since leave the store,
    // those taken out or replaced since come back.
    void restore(const Kept& kept);

private:
    std::vector<Entry>::iterator find(const std::string& name);
    // The store still holds the entry's layout under its stored name.
    static bool stillStored(const Entry& entry);
    static void takeOut(const Entry& entry);
    // name, or name with the first " (n)" the store does not hold.
    static std::string freeName(const std::string& name);

    std::vector<Entry> m_entries;
};

} // namespace Panel
} // namespace Measure
