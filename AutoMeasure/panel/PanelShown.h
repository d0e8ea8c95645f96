// What a measuring frame shows, kept before a load or a run and shown again when the frame
// refuses the file, or its listener the measurement written after it: the chart with its
// layouts in the layout store, the ink lists, the model with its measured values, the layout
// entries and the one selected, the state with its controls, the sample selected in the view
// and the one whose values the feedback panels show (with the density line they name). The
// wizard's frame and the plug-in's window both show again through showAgain, each with the
// steps its base takes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include <Brimtal/CVCALC_CInk.h>
#include <Ivrolek/Measurement.h>

#include "LayoutEntries.h"

class QComboBox;

namespace CorvaneCalculator {
class CVCALC_TCGats;
}

namespace Measure {

class Model;
class View;

namespace Panel {

struct Shown {
    std::shared_ptr<Model> model;
    // The measured values per sample, kept before a run (which measures into the model shown);
    // a load makes a model of its own.
    std::vector<std::pair<unsigned int, Measurement>> measured;
    bool keepsValues = false;
    // The chart that holds the desired values (the plug-in keeps a copy of the one it owns).
    std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> chart;
    LayoutEntries::Kept layouts;
    std::string layoutName;
    std::string fileName;
    std::string temporaryLayoutEntry;
    std::vector<CorvaneCalculator::CVCALC_CInk> shownInks;
    std::vector<CorvaneCalculator::CVCALC_CInk> channelInks;
    std::vector<QString> entries;
    int entry = -1;
    int state = 0;
    unsigned int selectedSample = 0;
    int displayedSample = -1;

    // A chart is shown: there is something to show again.
    bool showsChart() const { return model && chart; }
};

// The members of a frame that hold what it shows.
struct ShownParts {
    std::shared_ptr<Model>& model;
    View* view;
    QComboBox* layouts;
    LayoutEntries& layoutEntries;
    std::string& layoutName;
    std::string& fileName;
    std::string& temporaryLayoutEntry;
    std::vector<CorvaneCalculator::CVCALC_CInk>& shownInks;
    std::vector<CorvaneCalculator::CVCALC_CInk>& channelInks;
    int& displayedSample;
};

// The frame's own steps of showing again.
struct ShownSteps {
    // The base's model binding.
    std::function<int(const std::shared_ptr<Model>&)> setModel;
    // The chart kept becomes the one the frame holds.
    std::function<void(const std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>&)> holdChart;
    // The state with its controls and message, writing nothing.
    std::function<void(int state)> showState;
    // The ink-values page and the references (the base's UpdateDeviceCoordinatesPanel).
    std::function<void()> updateInkValues;
    std::function<void(int sampleNr)> setDisplay;
    std::function<void()> clearDisplay;
};

// What the frame shows now; withValues keeps the model's measured values too (before a run).
Shown keepShown(const ShownParts& parts, std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> chart, int state,
                bool withValues);
// Shows before again; nothing when it shows no chart.
void showAgain(const ShownParts& parts, const ShownSteps& steps, const Shown& before);

} // namespace Panel
} // namespace Measure
