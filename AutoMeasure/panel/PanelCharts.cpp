// Desired-value and measured charts of the measuring panels, and saving the measured values.
#include "PanelCharts.h"

#include <algorithm>

#include <QFileInfo>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Ivrolek/Model.h>
#include <Ostrivo/LayoutFunctions.h>

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_CSetup;
using CorvaneCalculator::CVCALC_TCGats;

namespace Measure {
namespace Panel {

namespace {

const int kMaxChannels = 10;

// The active setup, or null after recording why there is none.
const CVCALC_CSetup* activeSetup(const ChartContext& context, const char* operation)
{
    const CVCALC_CSetup* setup = context.curveSet ? context.curveSet->GetActiveSetup() : nullptr;
    if (!setup)
        context.handler->SetEvent(context.function(operation).c_str(), -1, CErrorHandler::eError,
                                  "No active setup in the curve set");
    return setup;
}

int append(const ChartContext& context, const char* operation, int number, const char* text)
{
    return context.handler->AppendEvent(context.function(operation).c_str(), number, CErrorHandler::eInfo,
                                        false, text);
}

} // namespace

std::string layoutNameOf(const QString& file)
{
    return QFileInfo(file).baseName().toUtf8().toStdString() + ".meas";
}

int createDesiredFromLayout(const ChartContext& context, const CVCALC_TCGats* layout, ChartPtr& desired,
                            Inks& shownInks, Inks& channelInks)
{
    static const char* const kOperation = "CreateDesiredCGATSFromLayout";
    const CVCALC_CSetup* setup = activeSetup(context, kOperation);
    CVCALC_TCGats* made = nullptr;
    if (layout) {
        if (!setup || setup->SetCGATSDesiredValues(*layout, context.options, &made, shownInks) < 0 || !made) {
            delete made;
            return append(context, kOperation, 0,
                          "Error in mCurveSet->GetActiveSetup()->SetCGATSDesiredSampleValues()");
        }
        layout->getInksInCGATS(channelInks, nullptr, false);
    } else {
        if (!setup || setup->CreateCGATSLayout(context.options, &made) < 0 || !made) {
            delete made;
            return append(context, kOperation, 0,
                          "Error in mCurveSet->GetActiveSetup()->CreateCGATSLayoutFromSetup()");
        }
        made->getInksInCGATS(shownInks, nullptr, false);
        channelInks = shownInks;
    }
    made->SetInkSet(-1);
    desired.reset(made);
    return 0;
}

int createDesiredFromMeasurement(const ChartContext& context, const std::string& file, ChartPtr& desired,
                                 ChartPtr& measured, Inks& shownInks, Inks& channelInks)
{
    static const char* const kOperation = "CreateDesiredCGATSFromMeasurement";
    const CVCALC_CSetup* setup = activeSetup(context, kOperation);
    CVCALC_TCGats* madeDesired = nullptr;
    CVCALC_TCGats* madeMeasured = nullptr;
    const int r = setup ? setup->CreateCGATSLayoutAndDesiredFromMeasurement(
                              file.c_str(), context.options, &madeDesired, &madeMeasured, channelInks)
                        : -1;
    std::unique_ptr<CVCALC_TCGats> d(madeDesired);
    std::unique_ptr<CVCALC_TCGats> m(madeMeasured);
    if (r < 0 || !d || !m)
        return append(context, kOperation, 0,
                      "Error in mCurveSet->GetActiveSetup()->CreateCGATSDesiredFromMeasurement()");
    m->getInksInCGATS(shownInks, nullptr, false);
    d->setInfoTags(m->getInfoTags());
    d->SetInkSet(-1);
    desired.reset(d.release());
    measured.reset(m.release());
    return 0;
}

int checkInkChannels(const ChartContext& context, const char* operation, const CVCALC_TCGats& chart,
                     std::size_t channelInks)
{
    const int channels = chart.getNrInkChannels();
    const std::string function = context.function(operation);
    if (channels > kMaxChannels || channelInks > static_cast<std::size_t>(kMaxChannels))
        return context.handler->SetFormattedEvent(function.c_str(), -1, CErrorHandler::eError,
                                                  "Chart has %d ink channels, at most 10 are supported",
                                                  std::max(channels, static_cast<int>(channelInks)));
    if (channels > static_cast<int>(channelInks))
        return context.handler->SetFormattedEvent(function.c_str(), -1, CErrorHandler::eError,
                                                  "Chart samples have %d tint values for %d channel inks",
                                                  channels, static_cast<int>(channelInks));
    return 0;
}

namespace {

// The store's refusal: its code and the layout's name, then the store's own reason (when it
// gave one) as a further line.
int layoutRefused(const ChartContext& context, int r, const char* layoutName, const std::string& reason)
{
    return context.handler->SetFormattedEvent(context.function("AddLayoutFromCgats").c_str(), -1,
                                              CErrorHandler::eError, "Error %d in load cgats file %s as layout%s%s",
                                              r, layoutName ? layoutName : "", reason.empty() ? "" : "\n",
                                              reason.c_str());
}

} // namespace

int addLayout(const ChartContext& context, const char* instrument, const char* storedName,
              const TCgats& chart, const char* layoutName)
{
    // The store answers 1 when it could not add the chart and -1 when it is not set up or could
    // not write: both are failures.
    std::string reason;
    const int r =
        TCMS_LayoutAddFromCgats(storedName, &chart, instrument ? instrument : "", {}, false, &reason);
    if (r != 0)
        return layoutRefused(context, r, layoutName, reason);
    return 0;
}

int refuseOversizedFile(const ChartContext& context, const std::string& file, const char* layoutName)
{
    std::string reason;
    if (TCMS_LayoutRefusesCgatsFile(layoutName, file.c_str(), &reason) == 0)
        return 0;
    return layoutRefused(context, 1, layoutName, reason);
}

int saveMeasured(const ChartContext& context, const Model* model, const CVCALC_TCGats* desired,
                 const std::string& file, bool& inksChanged, Inks& inks, std::string& targetType,
                 std::string& fileDescriptor)
{
    static const char* const kOperation = "doSaveCgats";
    const std::string function = context.function(kOperation);
    if (!desired || !model)
        return context.handler->SetEvent(function.c_str(), -1, CErrorHandler::eError, "No Layout");
    // The instrument readings stay owned by the model's samples while the chart is built.
    std::vector<const TOneMeasurement*> readings;
    for (Model::Iterator it = model->iterator(DefaultLayout); !it.end(); ++it)
        readings.push_back(it.sample().measurement(Measured).measurement().get());
    Inks desiredInks;
    desired->getInksInCGATS(desiredInks, nullptr, false);
    CVCALC_TCGats* made = nullptr;
    const int r = desired->MakeCGATSFromMeasurement(readings, desiredInks, &made);
    std::unique_ptr<CVCALC_TCGats> measuredData(made);
    if (measuredData) {
        if (const char* v = measuredData->getCustomTagValue("TARGET_TYPE"))
            targetType = v;
        if (const char* v = measuredData->getCustomTagValue("FILE_DESCRIPTOR"))
            fileDescriptor = v;
    }
    static const char* const kBuildText = "Error in mCurrentCgatsLayout->MakeCGATSMeasuredAndDesired()";
    if (r != 0)
        return append(context, kOperation, 0, kBuildText);
    if (!measuredData)
        return context.handler->SetEvent(function.c_str(), -1, CErrorHandler::eError, kBuildText);
    if (measuredData->SaveAs(file.c_str()) != 0)
        return append(context, kOperation, 0, "Error in MeasuredData->SaveAs()");
    measuredData->getInksInCGATS(inks, nullptr, false);
    inksChanged = Panel::inksChanged(inks, desiredInks);
    return 0;
}

bool inksChanged(const Inks& saved, const Inks& desired)
{
    if (saved.size() != desired.size())
        return true;
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (!(saved[i] == desired[i]))
            return true;
    return false;
}

void clearMeasured(Model& model)
{
    std::vector<unsigned int> numbers;
    for (Model::Iterator it = model.iterator(DefaultLayout); !it.end(); ++it)
        numbers.push_back(it.sampleNr());
    for (unsigned int n : numbers)
        model.removeMeasurement(n, Measured, true, std::string());
}

} // namespace Panel
} // namespace Measure
