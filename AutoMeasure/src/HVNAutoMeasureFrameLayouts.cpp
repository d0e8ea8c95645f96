// The chart layouts of the automatic measuring panel: the combo box's entries, an entry's full
// path, and activating an entry (desired values, the layout store, the model and a new
// controller with what a simulated meter reads), with the one message box of a failure and the
// way back to the previous layout.
#include <Ubrisset/HVNAutoMeasureFrame.h>

#include "LocalText.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Ivrolek/Controller.h>
#include <Ivrolek/Meter.h>

#include "PanelWindow.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_TCGats;

namespace Measure {

namespace {

bool isTemporaryEntry(const std::string& name)
{
    return QFileInfo(QString::fromUtf8(name.c_str())).suffix() == QLatin1String("meas");
}

} // namespace

int HVNAutoMeasureFrame::loadCGATSLayouts()
{
    mLayoutCombo->clear();
    if (!mLayoutsFromFiles) {
        for (const auto& chart : mCharts)
            if (chart)
                mLayoutCombo->addItem(QString::fromUtf8(chart->getCgatsFileName().c_str()));
    } else if (!mLayoutFolder.empty()) {
        // Sorted by name without regard to case, so the listing is the same on every file system.
        const QDir folder(QString::fromUtf8(mLayoutFolder.c_str()));
        if (folder.exists())
            mLayoutCombo->addItems(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                        QDir::System,
                                                    QDir::Name | QDir::IgnoreCase));
    } else {
        mLayoutCombo->addItem(QString::fromUtf8(kLayoutFromSetup));
        if (mCurveSet) {
            std::vector<std::string> names;
            std::string folder, extension;
            mCurveSet->GetListOfCGATSLayouts(names, folder, extension);
            for (const std::string& name : names)
                mLayoutCombo->addItem(QString::fromUtf8(name.c_str()));
        }
    }
    return 0;
}

int HVNAutoMeasureFrame::GetLayoutNameFullPath(const std::string& name, std::string& fullPath)
{
    if (name == kLayoutFromSetup) {
        fullPath = kLayoutFromSetup;
    } else if (!mLayoutFolder.empty()) {
        fullPath = mLayoutFolder + name;
    } else if (isTemporaryEntry(name)) {
        fullPath = name;
    } else {
        std::string folder, extension;
        if (mCurveSet)
            mCurveSet->GetCGATSLayouts_Spec(folder, extension);
        fullPath = folder + name;
    }
    return 0;
}

int HVNAutoMeasureFrame::comboIndexOf(const QString& text) const
{
    for (int i = 0; i < mLayoutCombo->count(); ++i)
        if (mLayoutCombo->itemText(i) == text)
            return i;
    return -1;
}

void HVNAutoMeasureFrame::errorBox(const QString& text)
{
    Panel::errorBox(this, text, *mErrorHandler);
}

void HVNAutoMeasureFrame::onLayoutSelectionChanged(int index)
{
    if (index < 0)
        return;
    const std::string name = mLayoutCombo->itemText(index).toUtf8().toStdString();
    bool activated = false;
    bool failed = false;
    if (name.empty()) {
        mErrorHandler->SetEvent("Measure::HVNAutoMeasureFrame::onLayoutSelectionChanged", -110,
                                CErrorHandler::eError, "Invalid Layout Name");
        failed = true;
    } else {
        activated = !mLayoutsFromFiles && !mCharts.empty() ? selectedLayoutChangedCGats(index, name)
                                                           : selectedLayoutChangedFile(index, name);
        // A temporary entry activates nothing and raises no event.
        failed = !activated && mErrorHandler->hasEvent();
    }
    if (activated) {
        SetMeasureState(ReadyToMeasure, Panel::localText("Ready to measure"));
        UpdateDeviceCoordinatesPanel();
        return;
    }
    if (!failed)
        return;
    const QString text = Panel::localText("Error Loading Layout %1").arg(QString::fromUtf8(name.c_str()));
    errorBox(text);
    if (mLayoutName == kLayoutFromSetup) {
        mLayoutName.clear();
        mLayoutCombo->setCurrentIndex(0);
    } else if (!mLayoutName.empty()) {
        const QString previous =
            QFileInfo(QString::fromUtf8(mLayoutName.c_str())).completeBaseName() + QStringLiteral(".it8");
        mLayoutName.clear();
        mLayoutCombo->setCurrentIndex(comboIndexOf(previous));
    } else {
        SetMeasureState(NoLayout, text);
    }
}

bool HVNAutoMeasureFrame::selectedLayoutChangedFile(int index, const std::string& name)
{
    (void)index;
    static const char* const kFunction = "Measure::HVNAutoMeasureFrame::selectedLayoutChangedFile";
    if (isTemporaryEntry(name))
        return false;
    std::string fullPath;
    GetLayoutNameFullPath(name, fullPath);
    if (!mTemporaryLayoutEntry.empty()) {
        const int at = comboIndexOf(QString::fromUtf8(mTemporaryLayoutEntry.c_str()));
        mTemporaryLayoutEntry.clear();
        if (at >= 0)
            mLayoutCombo->removeItem(at);
    }
    std::shared_ptr<CVCALC_TCGats> desired;
    int r = 0;
    if (fullPath == kLayoutFromSetup) {
        r = CreateDesiredCGATSFromLayout(nullptr, desired);
    } else {
        const CVCALC_TCGats chart(fullPath.c_str(), mErrorHandler);
        r = mErrorHandler->hasError() ? -1 : CreateDesiredCGATSFromLayout(&chart, desired);
        if (r == 0 && !desired)
            r = -1;
    }
    if (r != 0) {
        mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false,
                                   "Error in CreateDesiredCGATSFromLayout()");
        return false;
    }
    if (activeateLayout(fullPath, desired, std::string()) != 0) {
        mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false, "Error in activeateLayout()");
        return false;
    }
    return true;
}

bool HVNAutoMeasureFrame::selectedLayoutChangedCGats(int index, const std::string& name)
{
    static const char* const kFunction = "Measure::HVNAutoMeasureFrame::selectedLayoutChangedCGats";
    if (isTemporaryEntry(name))
        return false;
    const std::size_t at = index >= 0 && static_cast<std::size_t>(index) < mCharts.size() ? index : 0;
    std::shared_ptr<CVCALC_TCGats> desired;
    const int r = CreateDesiredCGATSFromLayout(mCharts[at].get(), desired);
    if (r != 0 || !desired) {
        mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false,
                                   "Error in CreateDesiredCGATSFromLayout()");
        return false;
    }
    if (activeateLayout(name, desired, std::string()) != 0) {
        mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false, "Error in activeateLayout()");
        return false;
    }
    return true;
}

void HVNAutoMeasureFrame::setSimulatedPrint(SimulatedPrint print)
{
    mSimulatedPrint = std::move(print);
    if (mController && mCurrentCgatsLayout)
        mController->setDummyMeasurements(simulatedValues(mCurrentCgatsLayout));
}

std::shared_ptr<TCgats>
HVNAutoMeasureFrame::simulatedValues(const std::shared_ptr<CVCALC_TCGats>& desired) const
{
    if (!mSimulatedPrint || !desired)
        return desired;
    auto printed = std::make_shared<TCgats>(static_cast<const TCgats&>(*desired));
    mSimulatedPrint(*printed);
    return printed;
}

int HVNAutoMeasureFrame::activeateLayout(const std::string& layoutName, std::shared_ptr<CVCALC_TCGats> desired,
                                         const std::string& desiredName)
{
    Meter& meter = Meter::instance();
    if (!meter.connected())
        mConnectionLabel->setText(Panel::localText("No connection with spectrophotometer."));
    const std::string instrument = meter.meterName();
    if (AddLayoutFromCgats(instrument.c_str(), layoutName.c_str(), desired) != 0) {
        const int r = mErrorHandler->AppendEvent("Measure::HVNAutoMeasureFrame::activeateLayout", 0,
                                                 CErrorHandler::eInfo, false, "Error in AddLayoutFromCgats()");
        return r < 0 ? r : -1;
    }
    const int loaded = loadLayout(layoutName, desiredName);
    if (loaded < 0)
        return loaded;
    disconnectController();
    mController = std::make_shared<Controller>(storedLayoutName(layoutName), mView, mModel);
    mController->setDummyMeasurements(simulatedValues(desired));
    mButtonsConnection = mController->signalEnableMeasurementButtons.connect(
        [this](bool start, bool pause, bool stop) { onSignalEnableMeasurementButtons(start, pause, stop); });
    mMessageConnection = mController->signalMeasurementMessage.connect(
        [this](Message kind, std::string text) { onSignalMeasurementMessage(kind, text); });
    return 0;
}

} // namespace Measure
