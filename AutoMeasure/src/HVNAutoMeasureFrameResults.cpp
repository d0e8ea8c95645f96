// Finished measurements of the automatic measuring panel: the file names, writing and reporting
// a measurement, loading measured files and the result a caller reads.
#include <Ubrisset/HVNAutoMeasureFrame.h>

#include "LocalText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>

#include <Brimtal/CErrorHandler.h>

#include "PanelCharts.h"
#include "PanelRun.h"

#include <Ostrivo/LayoutFunctions.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>
#include <Ivrolek/View.h>

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CInk;

namespace Measure {

namespace {

std::string baseNameOf(const std::string& path)
{
    return QFileInfo(QString::fromUtf8(path.c_str())).completeBaseName().toUtf8().toStdString();
}

} // namespace

CVMeasureFrameResultType HVNAutoMeasureFrame::getCVMeasureResult(std::vector<std::string>& files) const
{
    if (&files != &mMeasurementFiles)
        files = mMeasurementFiles;
    return getCVMeasureResult();
}

int HVNAutoMeasureFrame::OnMeasurementDone()
{
    std::string fileName;
    int r = 0;
    if (mMeasurementsBaseFileName.empty()) {
        int error = 0;
        const std::string& folder = Panel::privateTemporaryFolder(error);
        if (folder.empty())
            r = mErrorHandler->SetFormattedEvent("Measure::HVNAutoMeasureFrame::OnMeasurementDone", -1,
                                                 CErrorHandler::eError, "Cannot make a temporary folder: %s",
                                                 std::strerror(error));
        else
            fileName = Panel::autoMeasurementFile(folder, mLayoutName, mMeasurementCount);
    } else if (mMeasurementCount == 0) {
        fileName = mMeasurementsBaseFileName + ".it8";
    } else {
        fileName = mMeasurementsBaseFileName + "_" + std::to_string(mMeasurementCount) + ".it8";
    }

    bool inksChanged = false;
    std::vector<CVCALC_CInk> inks;
    std::string targetType, fileDescriptor;
    if (r == 0)
        r = doSaveCgats(fileName, mLayoutName, inksChanged, inks, targetType, fileDescriptor);
    if (r == 0) {
        mMeasurementFiles.push_back(fileName);
        ++mMeasurementCount;
        if (inksChanged)
            ReloadMeasurementWithInkMappedLayout(fileName.c_str());
    } else {
        inks.clear();
    }
    mWrittenFile = r == 0 ? fileName : std::string();
    mWrittenWithdrawn = false;
    if (mListener)
        mListener->onMeasurementDone(inks, targetType, fileDescriptor);
    mWrittenFile.clear();
    return r;
}

void HVNAutoMeasureFrame::withdrawMeasurement(const std::string& fileName)
{
    const auto listed = std::find(mMeasurementFiles.begin(), mMeasurementFiles.end(), fileName);
    if (listed == mMeasurementFiles.end())
        return;
    mMeasurementFiles.erase(listed);
    if (!mWrittenFile.empty() && fileName == mWrittenFile)
        mWrittenWithdrawn = true;
}

void HVNAutoMeasureFrame::showAgainWhenWithdrawn(const Shown& before)
{
    if (!mWrittenWithdrawn)
        return;
    mWrittenWithdrawn = false;
    showAgain(before);
}

int HVNAutoMeasureFrame::loadCGATS(const char* fileName)
{
    const Shown before = shown(false);
    const int r = HVNAutoMeasureBase::LoadCGATSAsMeasurement(fileName);
    // A load refused part-way leaves what its steps changed: the file's ink lists, its chart or
    // layout, its model. Over a measurement shown (a run, a loaded or stored file) the operator
    // keeps that measurement whole, before the box tells why the file was refused.
    const bool keptShown = r < 0 && showsMeasurement(before.state);
    if (keptShown)
        showAgain(before);
    if (r < 0)
        errorBox(Panel::localText("Error in loading CGATS measurement file."));
    if (r <= 0 && !keptShown)
        mTemporaryLayoutEntry = baseNameOf(mFileName) + ".meas";
    return r;
}

int HVNAutoMeasureFrame::LoadCGATSAsMeasurement(const char* fileName)
{
    const Shown before = shown(false);
    if (loadCGATS(fileName) == 0) {
        SetMeasureState(MeasurementLoaded, QString());
        mLastMessageKind = MessageMeasured;
        // Written and then refused by the listener: the loaded chart is no measurement of this
        // frame.
        showAgainWhenWithdrawn(before);
    }
    return 0;
}

bool HVNAutoMeasureFrame::showsMeasurement(MeasureState state)
{
    return state == MeasurementDone || state == MeasurementLoaded || state == ExistingMeasurementLoaded;
}

HVNAutoMeasureFrame::Shown HVNAutoMeasureFrame::shown(bool withValues) const
{
    Shown now;
    now.model = mModel;
    if (withValues && mModel) {
        now.keepsValues = true;
        for (unsigned int n = 0; n < mModel->nrSamples(); ++n) {
            const Measurement& value = mModel->sample(n).measurement(Measured);
            if (!value.empty())
                now.measured.emplace_back(n, value);
        }
    }
    now.chart = mCurrentCgatsLayout;
    now.layoutName = mLayoutName;
    now.fileName = mFileName;
    now.temporaryLayoutEntry = mTemporaryLayoutEntry;
    now.shownInks = mShownInks;
    now.channelInks = mChannelInks;
    if (mLayoutCombo) {
        for (int i = 0; i < mLayoutCombo->count(); ++i)
            now.entries.push_back(mLayoutCombo->itemText(i));
        now.entry = mLayoutCombo->currentIndex();
    }
    now.state = mMeasureState;
    if (mView)
        now.selectedSample = mView->selectedSample();
    now.displayedSample = mDisplayedSample;
    return now;
}

void HVNAutoMeasureFrame::showAgain(const Shown& before)
{
    if (!before.model || !before.chart)
        return;
    if (before.keepsValues) {
        // A run measured into the model shown before: its values go, the earlier ones return.
        for (unsigned int n = 0; n < before.model->nrSamples(); ++n)
            before.model->removeMeasurement(n, Measured, false, std::string());
        for (const auto& [n, value] : before.measured)
            before.model->addMeasurement(n, Measured, value, false, std::string());
        emit before.model->dataChanged(Sample::invalidNr());
    }
    // A load stored its file's chart as a layout named after the file (also a load refused at
    // a later step): that layout leaves the layout store. Where it took the name of the one
    // shown before, or a refused load took that one out, the one shown before comes back (the
    // controller measures by it).
    if (mCurrentCgatsLayout != before.chart) {
        const std::string stored = Panel::layoutNameOf(QString::fromUtf8(mFileName.c_str()));
        const bool sameName =
            QString::fromUtf8(stored.c_str())
                .compare(QString::fromUtf8(before.layoutName.c_str()), Qt::CaseInsensitive) == 0;
        if (!sameName && !mAddedLayouts.count(stored))
            TCMS_LayoutRemove(stored.c_str());
        if (sameName)
            AddLayoutFromCgats(Meter::instance().meterName().c_str(), before.layoutName.c_str(), before.chart);
    }
    if (!TCMS_LayoutExists(before.layoutName.c_str()))
        AddLayoutFromCgats(Meter::instance().meterName().c_str(), before.layoutName.c_str(), before.chart);
    if (mModel != before.model)
        setModel(before.model);
    mLayoutName = before.layoutName;
    mCurrentCgatsLayout = before.chart;
    mFileName = before.fileName;
    mTemporaryLayoutEntry = before.temporaryLayoutEntry;
    mShownInks = before.shownInks;
    mChannelInks = before.channelInks;
    if (mLayoutCombo) {
        const QSignalBlocker quiet(mLayoutCombo);
        mLayoutCombo->clear();
        for (const QString& entry : before.entries)
            mLayoutCombo->addItem(entry);
        mLayoutCombo->setCurrentIndex(before.entry);
    }
    SetMeasureState(showsMeasurement(before.state) ? ExistingMeasurementLoaded : before.state, QString());
    UpdateDeviceCoordinatesPanel();
    if (mView) {
        mView->selectSample(before.selectedSample, false, false);
        // The panels show the values they showed, whatever the view selects.
        if (before.displayedSample >= 0) {
            setDisplay(before.displayedSample);
        } else {
            clearDisplay();
            mDisplayedSample = -1;
        }
    }
}

void HVNAutoMeasureFrame::setDisplay(int sampleNr)
{
    mDisplayedSample = sampleNr;
    HVNAutoMeasureBase::setDisplay(sampleNr);
}

bool HVNAutoMeasureFrame::LoadExistingMeasurement(const char* fileName)
{
    if (loadCGATS(fileName) == 0) {
        mMeasurementFiles.push_back(fileName ? fileName : mFileName);
        ++mMeasurementCount;
        SetMeasureState(ExistingMeasurementLoaded, QString());
        mLastMessageKind = MessageMeasured;
    }
    return true;
}

void HVNAutoMeasureFrame::resetMeasurementsList(int count)
{
    if (count >= 0)
        mMeasurementCount = count;
    mMeasurementFiles.clear();
    if (mMessageLabel)
        mMessageLabel->clear();
}

void HVNAutoMeasureFrame::ReloadMeasurementWithInkMappedLayout(const char* fileName)
{
    const int r = HVNAutoMeasureBase::LoadCGATSAsMeasurement(fileName);
    if (r < 0)
        errorBox(Panel::localText("Error in re-loading measurement."));
    if (r > 0)
        return;
    mTemporaryLayoutEntry = baseNameOf(mFileName) + ".meas";
    const QString entry = QString::fromUtf8(mTemporaryLayoutEntry.c_str());
    mLayoutCombo->setCurrentIndex(-1);
    const int existing = comboIndexOf(entry);
    if (existing >= 0)
        mLayoutCombo->removeItem(existing);
    mLayoutCombo->addItem(entry);
    mLayoutCombo->setCurrentIndex(mLayoutCombo->count() - 1);
    mLastMessageKind = MessageMeasured;
}

} // namespace Measure
