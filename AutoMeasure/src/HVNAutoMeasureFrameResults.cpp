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

#include <Brimtal/CErrorHandler.h>

#include "PanelRun.h"
#include "PanelShown.h"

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

void HVNAutoMeasureFrame::showAgainWhenWithdrawn(const Panel::Shown& before)
{
    if (!mWrittenWithdrawn)
        return;
    mWrittenWithdrawn = false;
    showAgain(before);
}

int HVNAutoMeasureFrame::loadCGATS(const char* fileName)
{
    const Panel::Shown before = shown(false);
    const int r = HVNAutoMeasureBase::LoadCGATSAsMeasurement(fileName);
    // A load refused part-way leaves what its steps changed: the file's ink lists, its chart or
    // layout, its model. Over a chart shown (a layout, a run, a loaded or stored file) the
    // operator keeps what the frame showed whole, before the box tells why the file was refused.
    const bool keptShown = r < 0 && before.showsChart();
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
    const Panel::Shown before = shown(false);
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

Panel::ShownParts HVNAutoMeasureFrame::shownParts()
{
    return {mModel,       mView,           mLayoutCombo,          layoutEntries(),
            mLayoutName,  mFileName,       mTemporaryLayoutEntry, mShownInks,
            mChannelInks, mDisplayedSample};
}

Panel::Shown HVNAutoMeasureFrame::shown(bool withValues)
{
    return Panel::keepShown(shownParts(), mCurrentCgatsLayout, mMeasureState, withValues);
}

void HVNAutoMeasureFrame::showAgain(const Panel::Shown& before)
{
    const Panel::ShownSteps steps{
        [this](const std::shared_ptr<Model>& model) { return setModel(model); },
        [this](const std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>& chart) {
            mCurrentCgatsLayout = chart;
        },
        // A measurement shown again is one the frame holds, not one to write again.
        [this](int state) {
            const auto kept = static_cast<MeasureState>(state);
            SetMeasureState(showsMeasurement(kept) ? ExistingMeasurementLoaded : kept, QString());
        },
        [this] { UpdateDeviceCoordinatesPanel(); }, [this](int sampleNr) { setDisplay(sampleNr); },
        [this] { clearDisplay(); }};
    Panel::showAgain(shownParts(), steps, before);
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
