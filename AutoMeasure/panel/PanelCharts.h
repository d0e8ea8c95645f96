// The chart work of the measuring panels: desired-value charts from the curve set's active
// setup, a measured file's charts, the ink-channel check, and the measured values written back
// as a CGATS file. Every failure is recorded in the error handler; nothing is thrown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QString>

#include <Brimtal/CVCALC_CInk.h>

namespace CorvaneCalculator {
class CErrorHandler;
class CVCALC_CCVCurveSet;
class CVCALC_TCGats;
} // namespace CorvaneCalculator

class TCgats;

namespace Measure {

class Model;

namespace Panel {

using ChartPtr = std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>;
using Inks = std::vector<CorvaneCalculator::CVCALC_CInk>;

struct ChartContext {
    CorvaneCalculator::CErrorHandler* handler;
    const CorvaneCalculator::CVCALC_CCVCurveSet* curveSet;
    // (first flag ? 2 : 0) + (second flag ? 1 : 0), passed on to the setup unchanged.
    int options;
    // The class named in events: "<owner>::<operation>".
    std::string owner;

    std::string function(const char* operation) const { return owner + "::" + operation; }
};

// The layout name of a measured file: its base name and ".meas".
std::string layoutNameOf(const QString& file);

// With a layout chart, the setup's desired values for it (shown inks from the setup, channel
// inks the layout's own); without, the setup's own chart layout (both ink lists its inks).
int createDesiredFromLayout(const ChartContext& context, const CorvaneCalculator::CVCALC_TCGats* layout,
                            ChartPtr& desired, Inks& shownInks, Inks& channelInks);
// The desired and the measured chart of a measured file (shown inks the measured chart's,
// channel inks the setup's).
int createDesiredFromMeasurement(const ChartContext& context, const std::string& file, ChartPtr& desired,
                                 ChartPtr& measured, Inks& shownInks, Inks& channelInks);
// Refuses (an Error event, its number returned) a chart of more than 10 ink channels or one
// whose samples carry more tint values than there are channel inks; 0 otherwise.
int checkInkChannels(const ChartContext& context, const char* operation,
                     const CorvaneCalculator::CVCALC_TCGats& chart, std::size_t channelInks);
// Stores the chart in the layout store under storedName for the instrument: 0, or the event
// number, naming the window's layout name (the store's reason, when it gives one, a further
// line of the event). The windows store through their layout entries (LayoutEntries.h).
int addLayout(const ChartContext& context, const char* instrument, const char* storedName,
              const TCgats& chart, const char* layoutName);
// Refuses, with the event that addLayout records, a measured file whose header already declares
// more samples than a layout's chart tables hold, before anything of its data is read: 0, or the
// event number.
int refuseOversizedFile(const ChartContext& context, const std::string& file, const char* layoutName);
// Writes the model's measured values on the desired chart's layout to file; "No Layout" without
// a desired chart or a model bound to it.
int saveMeasured(const ChartContext& context, const Model* model,
                 const CorvaneCalculator::CVCALC_TCGats* desired, const std::string& file, bool& inksChanged,
                 Inks& inks, std::string& targetType, std::string& fileDescriptor);
// True when the saved chart's inks differ from the desired chart's in count or in order.
bool inksChanged(const Inks& saved, const Inks& desired);
// Removes every measured value (type 4) of the model.
void clearMeasured(Model& model);

} // namespace Panel
} // namespace Measure
