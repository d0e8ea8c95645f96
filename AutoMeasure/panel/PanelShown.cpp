// Keeping what a measuring frame shows and showing it again.
#include "PanelShown.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>
#include <Ivrolek/View.h>

namespace Measure {
namespace Panel {

Shown keepShown(const ShownParts& parts, std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> chart, int state,
                bool withValues)
{
    Shown now;
    now.model = parts.model;
    if (withValues && parts.model) {
        now.keepsValues = true;
        for (unsigned int n = 0; n < parts.model->nrSamples(); ++n) {
            const Measurement& value = parts.model->sample(n).measurement(Measured);
            if (!value.empty())
                now.measured.emplace_back(n, value);
        }
    }
    now.chart = std::move(chart);
    now.layouts = parts.layoutEntries.kept();
    now.layoutName = parts.layoutName;
    now.fileName = parts.fileName;
    now.temporaryLayoutEntry = parts.temporaryLayoutEntry;
    now.shownInks = parts.shownInks;
    now.channelInks = parts.channelInks;
    if (parts.layouts) {
        for (int i = 0; i < parts.layouts->count(); ++i)
            now.entries.push_back(parts.layouts->itemText(i));
        now.entry = parts.layouts->currentIndex();
    }
    now.state = state;
    if (parts.view)
        now.selectedSample = parts.view->selectedSample();
    now.displayedSample = parts.displayedSample;
    return now;
}

void showAgain(const ShownParts& parts, const ShownSteps& steps, const Shown& before)
{
    if (!before.showsChart())
        return;
    if (before.keepsValues) {
        // A run measured into the model shown before: its values go, the earlier ones return.
        for (unsigned int n = 0; n < before.model->nrSamples(); ++n)
            before.model->removeMeasurement(n, Measured, false, std::string());
        for (const auto& [n, value] : before.measured)
            before.model->addMeasurement(n, Measured, value, false, std::string());
        emit before.model->dataChanged(Sample::invalidNr());
    }
    // What the load stored leaves the layout store; the layouts it took out or replaced (the
    // one shown among them, by which the controller measures) come back.
    parts.layoutEntries.restore(before.layouts);
    if (parts.model != before.model)
        steps.setModel(before.model);
    parts.layoutName = before.layoutName;
    parts.fileName = before.fileName;
    parts.temporaryLayoutEntry = before.temporaryLayoutEntry;
    parts.shownInks = before.shownInks;
    parts.channelInks = before.channelInks;
    steps.holdChart(before.chart);
    if (parts.layouts) {
        const QSignalBlocker quiet(parts.layouts);
        parts.layouts->clear();
        for (const QString& entry : before.entries)
            parts.layouts->addItem(entry);
        parts.layouts->setCurrentIndex(before.entry);
    }
    steps.showState(before.state);
    steps.updateInkValues();
    if (parts.view) {
        parts.view->selectSample(before.selectedSample, false, false);
        // The panels show the values they showed, whatever the view selects.
        if (before.displayedSample >= 0) {
            steps.setDisplay(before.displayedSample);
        } else {
            steps.clearDisplay();
            parts.displayedSample = -1;
        }
    }
}

} // namespace Panel
} // namespace Measure
