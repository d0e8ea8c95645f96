// The plug-in's measuring window: layout list, connection and run buttons, the exits and the
// list of measurement files.
#include "CCVMeasureFrame.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Colvarin/Cgats.h>
#include <Ivrolek/Controller.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Ivrolek/View.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

#include "PanelCharts.h"
#include "PanelRun.h"
#include "PanelWindow.h"

namespace Measure {

static_assert(static_cast<int>(CCVMeasureFrame::MeasureError) == static_cast<int>(Panel::StateMeasureError) &&
                  static_cast<int>(CCVMeasureFrame::MeasurementLoaded) ==
                      static_cast<int>(Panel::StateMeasurementLoaded),
              "the window's states are the shared run's");

namespace {

const char* const kFromSetup = "From Setup";

QFrame* sunkenPanel()
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

CCVMeasureFrame::CCVMeasureFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                                 CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                                 CorvaneCalculator::CVCALC_CMeasurement* measurement)
    : CCVMeasureBase(errorHandler, curveSet, measurement), mLayoutComboBox(nullptr), mConnectButton(nullptr),
      mConnectionLabel(nullptr), mStartButton(nullptr), mPauseButton(nullptr), mStopButton(nullptr),
      mExitOkButton(nullptr), mCancelButton(nullptr), mLastMessageKind(17), mMeasureState(NoConnection),
      mMeasurementCount(0), mConnected(false)
{
    setWindowTitle(tr("Automatic Measurement"));
    CCVMeasureFrame::init();
    initAllControlls();
    layoutWindow();
    loadCGATSLayouts();
    initSignals();
    SetMeasureState(NoConnection, QStringLiteral("No Connection."));
    if (const char* dummy = std::getenv("TREVALLE_AUTOMEAS_DUMMYMETER")) {
        char* end = nullptr;
        const long value = std::strtol(dummy, &end, 10);
        if (end != dummy && *end == '\0' && value > 0)
            Meter::instance().setDummy(GretagEyeOneIO);
    }
    onConnect(false);
}

CCVMeasureFrame::~CCVMeasureFrame()
{
    // An attempt still under way must not reach a deleted window.
    mConnectionComplete.disconnect();
    mFrameConnections.clear();
    disconnectController();
    mController.reset();
    // An attempt under way is joined first (connect does not start another then): its instrument
    // is disconnected too, and no connection thread outlives the window into an unload.
    if (Meter::instance().connecting())
        Meter::instance().connect(true);
    Meter::instance().disconnect();
}

void CCVMeasureFrame::onConnect(bool)
{
    enableControlls(false);
    mConnectionComplete = Meter::instance().signalConnectionComplete.connect(
        [this](bool ok, std::string text) { onSignalConnectionComplete(ok, text); });
    mConnectionLabel->setText(QStringLiteral("Connecting..."));
    Meter::instance().reconnect(false);
}

void CCVMeasureFrame::onSignalConnectionComplete(bool ok, const std::string& text)
{
    (void)text;
    enableControlls(true);
    if (ok) {
        mConnectButton->setText(QStringLiteral("Reconnect"));
        mConnectionLabel->setText(QString::fromUtf8(Meter::instance().meterName().c_str()) +
                                  QStringLiteral(" connected."));
    } else {
        mConnectButton->setText(QStringLiteral("Connect"));
        mConnectionLabel->setText(QStringLiteral("No spectrophotometer found."));
    }
    mConnectionComplete.disconnect();
    mConnected = ok;
    if (ok) {
        if (mLayoutComboBox->currentIndex() < 0)
            SetMeasureState(NoLayout, QStringLiteral("No Layout Selected."));
        else
            onLayoutSelectionChanged(mLayoutComboBox->currentIndex());
    } else {
        SetMeasureState(NoConnection, QStringLiteral("No Connection."));
    }
}

CVMeasureFrameResultType CCVMeasureFrame::getCVMeasureResult() const
{
    return CCVMeasureBase::getCVMeasureResult();
}

CVMeasureFrameResultType CCVMeasureFrame::getCVMeasureResult(std::vector<std::string>& files) const
{
    files = mMeasurementFiles;
    return getCVMeasureResult();
}

void CCVMeasureFrame::resetMeasurementsList(int count)
{
    if (count >= 0)
        mMeasurementCount = count;
    mMeasurementFiles.clear();
    if (mMessageLabel)
        mMessageLabel->clear();
}

int CCVMeasureFrame::init()
{
    mOptionFlag1 = true;
    mOptionFlag2 = false;
    mTemporaryLayoutEntry.clear();
    mLastMessageKind = 17;
    mMeasureState = NoConnection;
    mMeasurementCount = 0;
    mMeasurementFiles.clear();
    return 0;
}

int CCVMeasureFrame::initAllControlls()
{
    CCVMeasureBase::initAllControlls();
    mLayoutComboBox = new QComboBox;
    mConnectButton = new QPushButton(QStringLiteral("Connect"));
    mConnectionLabel = new QLabel(QString());
    mStartButton = new QPushButton(QStringLiteral("Start"));
    mPauseButton = new QPushButton(QStringLiteral("Pause"));
    mStopButton = new QPushButton(QStringLiteral("Stop"));
    mExitOkButton = new QPushButton(QStringLiteral("OK"));
    mCancelButton = new QPushButton(QStringLiteral("Cancel"));
    return 0;
}

int CCVMeasureFrame::initSignals()
{
    CCVMeasureBase::initSignals();
    for (const auto& button : {std::make_pair(mConnectButton, &CCVMeasureFrame::onConnect),
                               std::make_pair(mStartButton, &CCVMeasureFrame::onMeasureStart),
                               std::make_pair(mPauseButton, &CCVMeasureFrame::onMeasurePause),
                               std::make_pair(mStopButton, &CCVMeasureFrame::onMeasureStop),
                               std::make_pair(mExitOkButton, &CCVMeasureFrame::onExitResults),
                               std::make_pair(mCancelButton, &CCVMeasureFrame::onExitCancel)})
        mFrameConnections.push_back(Panel::onClicked(
            button.first, [this, handler = button.second](bool checked) { (this->*handler)(checked); }));
    mFrameConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void(int)>(
        mLayoutComboBox, "2currentIndexChanged(int)", [this](int index) { onLayoutSelectionChanged(index); })));
    return 0;
}

int CCVMeasureFrame::layoutWindow()
{
    QFrame* connection = sunkenPanel();
    auto* connectionRow = new QHBoxLayout(connection);
    connectionRow->addWidget(mConnectButton);
    connectionRow->addWidget(mConnectionLabel);
    connectionRow->addStretch();

    QFrame* run = sunkenPanel();
    auto* runBox = new QVBoxLayout(run);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(mStartButton);
    runRow->addWidget(mPauseButton);
    runRow->addWidget(mStopButton);
    runRow->addWidget(mLoadButton);
    runRow->addWidget(mSaveButton);
    runBox->addLayout(runRow);
    runBox->addWidget(mMessageLabel);

    auto* exitFrame = new QFrame;
    auto* exitRow = new QHBoxLayout(exitFrame);
    exitRow->addWidget(mExitOkButton);
    exitRow->addWidget(mCancelButton);

    auto* grid = new QGridLayout;
    grid->addWidget(mDeviceCoordinatesFrame, 0, 0, 1, 2);
    grid->addWidget(mColumnFrame[0], 1, 0);
    grid->addWidget(mColumnFrame[1], 1, 1);
    grid->addWidget(createMeasurementConditionFrame(), 2, 0, 1, 2);
    grid->addWidget(connection, 3, 0, 1, 2);
    grid->addWidget(run, 4, 0, 1, 2);
    grid->addWidget(exitFrame, 5, 1, Qt::AlignRight);
    grid->setRowStretch(6, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Layout:"), mLayoutComboBox);
    auto* mainRow = new QHBoxLayout;
    if (mView)
        mainRow->addWidget(mView);
    mainRow->addLayout(grid);

    auto* central = new QWidget;
    auto* whole = new QVBoxLayout(central);
    whole->addLayout(form);
    whole->addLayout(mainRow);
    setCentralWidget(central);
    // The base's OK is not laid out here; the exit frame has its own.
    return 0;
}

std::string CCVMeasureFrame::GetLayoutNameFullPath(const std::string& entry) const
{
    if (entry == kFromSetup)
        return entry;
    const std::size_t dot = entry.rfind('.');
    if (dot != std::string::npos && entry.substr(dot + 1) == "meas")
        return entry;
    std::string folder, extension;
    if (mCurveSet)
        mCurveSet->GetCGATSLayouts_Spec(folder, extension);
    return folder + entry;
}

int CCVMeasureFrame::ReloadMeasurementWithInkMappedLayout()
{
    if (mMeasurementFiles.empty())
        return 0;
    const std::string file = mMeasurementFiles.back();
    const int r = CCVMeasureBase::LoadCGATSAsMeasurement(file.c_str());
    if (r < 0)
        Panel::errorBox(nullptr, QStringLiteral("Error in re-loading measurement."), *mErrorHandler);
    if (r > 0)
        return 0;
    showTemporaryEntry();
    mLastMessageKind = MessageMeasured;
    return 0;
}

void CCVMeasureFrame::showTemporaryEntry()
{
    mLayoutComboBox->blockSignals(true);
    if (!mTemporaryLayoutEntry.empty()) {
        const int old = mLayoutComboBox->findText(QString::fromUtf8(mTemporaryLayoutEntry.c_str()));
        if (old >= 0)
            mLayoutComboBox->removeItem(old);
    }
    mTemporaryLayoutEntry = Panel::layoutNameOf(QString::fromUtf8(mFileName.c_str()));
    mLayoutComboBox->addItem(QString::fromUtf8(mTemporaryLayoutEntry.c_str()));
    mLayoutComboBox->setCurrentIndex(mLayoutComboBox->count() - 1);
    mLayoutComboBox->blockSignals(false);
}

void CCVMeasureFrame::enableControlls(bool enable)
{
    for (QWidget* w : {static_cast<QWidget*>(mLayoutComboBox), static_cast<QWidget*>(mConnectButton),
                       static_cast<QWidget*>(mLoadButton), static_cast<QWidget*>(mSaveButton),
                       static_cast<QWidget*>(mExitOkButton), static_cast<QWidget*>(mCancelButton)})
        if (w)
            w->setEnabled(enable);
}

int CCVMeasureFrame::loadCGATSLayouts()
{
    mLayoutComboBox->blockSignals(true);
    mLayoutComboBox->clear();
    mLayoutComboBox->addItem(QString::fromLatin1(kFromSetup));
    std::vector<std::string> names;
    std::string folder, extension;
    if (mCurveSet && mCurveSet->GetListOfCGATSLayouts(names, folder, extension) == 0)
        for (const std::string& name : names)
            mLayoutComboBox->addItem(QString::fromUtf8(name.c_str()));
    mLayoutComboBox->setCurrentIndex(-1);
    mLayoutComboBox->blockSignals(false);
    return 0;
}

void CCVMeasureFrame::SetMeasureState(int state, const QString& text)
{
    applyState(state, text, true);
}

void CCVMeasureFrame::applyState(int state, const QString& text, bool write)
{
    // A measured file is loaded as a measurement here, never as an existing one.
    if (state == Panel::StateExistingMeasurementLoaded)
        return;
    const Panel::RunControls controls{mConnectButton, mLayoutComboBox, mSaveButton, mLoadButton,
                                      mStartButton,   mPauseButton,    mStopButton, mMessageLabel};
    // Without a connection the combo box is off; otherwise it follows the connection. A loaded
    // measurement is not measured on: Start stays off.
    const Panel::StateRules rules{state != NoConnection && mConnected, false, true};
    const Panel::StateHooks hooks{[this, write] { return write ? OnMeasurementDone() : 0; },
                                  [this] { SelectBadSamples(); }};
    if (Panel::applyState(state, text, mConnected, mMeasurementFiles, controls, rules, mView, *mErrorHandler,
                          hooks))
        mMeasureState = state;
}

int CCVMeasureFrame::OnMeasurementDone()
{
    using CorvaneCalculator::CErrorHandler;
    int error = 0;
    const std::string& folder = Panel::privateTemporaryFolder(error);
    if (folder.empty())
        return mErrorHandler->SetFormattedEvent("Measure::CCVMeasureFrame::OnMeasurementDone", -1,
                                                CErrorHandler::eError, "Cannot make a temporary folder: %s",
                                                std::strerror(error));
    const std::string fileName = Panel::autoMeasurementFile(folder, mLayoutName, mMeasurementCount);
    bool inksChanged = false;
    const int r = doSaveCgats(fileName, mLayoutName, inksChanged);
    if (r == 0) {
        mMeasurementFiles.push_back(fileName);
        ++mMeasurementCount;
        if (inksChanged)
            ReloadMeasurementWithInkMappedLayout();
    }
    return r;
}

int CCVMeasureFrame::loadLayout(const std::string& layoutName, const std::string& desiredName)
{
    const int loaded = CCVMeasureBase::loadLayout(layoutName, desiredName);
    if (loaded < 0)
        return loaded;
    auto controller = std::make_shared<Controller>(layoutEntries().storedName(layoutName), mView, mModel);
    // The simulated table returns the layout file's own values; "From Setup" names no file (and
    // a measured file's layout none that can be read): there it returns the desired values.
    auto simulated = std::make_shared<TCgats>(layoutName.c_str());
    if (simulated->GetErrorCode() != 0)
        simulated = std::make_shared<TCgats>(static_cast<const TCgats*>(mCurrentCgatsLayout));
    controller->setDummyMeasurements(simulated);
    useController(std::move(controller));
    return 0;
}

void CCVMeasureFrame::disconnectController()
{
    mButtonsConnection.disconnect();
    mMessageConnection.disconnect();
}

void CCVMeasureFrame::useController(std::shared_ptr<Controller> controller)
{
    disconnectController();
    mController = std::move(controller);
    if (!mController)
        return;
    mButtonsConnection = mController->signalEnableMeasurementButtons.connect(
        [this](bool start, bool pause, bool stop) { onSignalEnableMeasurementButtons(start, pause, stop); });
    mMessageConnection = mController->signalMeasurementMessage.connect(
        [this](Message kind, std::string text) { onSignalMeasurementMessage(kind, text); });
}

void CCVMeasureFrame::onMeasureStart(bool)
{
    // A new run after a finished one measures the chart again from its first page.
    const bool again = mMeasureState == MeasurementDone;
    if (again)
        clearAllMeasurements();
    const bool patchMode = mPatchModeCheckBox && mPatchModeCheckBox->isChecked();
    Panel::setMeasureMode(mModel.get(), patchMode);
    SetMeasureState(Measuring, QStringLiteral("Measurement started..."));
    repaint();
    QCoreApplication::processEvents();
    Panel::setUpViewForRun(mView);
    if (mController) {
        if (again)
            mController->setPage(0);
        mController->start();
    }
}

void CCVMeasureFrame::onMeasurePause(bool)
{
    if (mController)
        mController->pause();
}

void CCVMeasureFrame::onMeasureStop(bool)
{
    if (mController)
        mController->stop();
}

void CCVMeasureFrame::onSignalEnableMeasurementButtons(bool start, bool pause, bool stop)
{
    Panel::enableMeasurementButtons(mStartButton, mPauseButton, mStopButton, start, pause, stop);
}

void CCVMeasureFrame::onSignalMeasurementMessage(Message kind, const std::string& text)
{
    const Panel::MessageOutcome outcome = Panel::handleMeasurementMessage(
        kind, text, mView, mLastMessageKind, mMessageLabel->text(), mController.get());
    if (outcome.state >= 0)
        SetMeasureState(outcome.state, outcome.text);
    mLastMessageKind = kind;
}

int CCVMeasureFrame::CreateDesiredCGATSFromLayout(const std::string& layoutFileName, int options,
                                                  CorvaneCalculator::CVCALC_TCGats** desired)
{
    using CorvaneCalculator::CErrorHandler;
    static const char* const kFunction = "Measure::CCVMeasureFrame::CreateDesiredCGATSFromLayout";
    static const char* const kText = "Error in mCurveSet->GetActiveSetup()->CreateCGATSLayoutFromSetup()";
    *desired = nullptr;
    if (layoutFileName != kFromSetup) {
        if (CCVMeasureBase::CreateDesiredCGATSFromLayout(layoutFileName, options, desired) != 0)
            return mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false, kText);
        return 0;
    }
    const CorvaneCalculator::CVCALC_CSetup* setup = mCurveSet ? mCurveSet->GetActiveSetup() : nullptr;
    if (!setup || setup->CreateCGATSLayout(options, desired) < 0 || !*desired) {
        delete *desired;
        *desired = nullptr;
        if (!mErrorHandler->hasError())
            return mErrorHandler->SetEvent(kFunction, -1, CErrorHandler::eError, kText);
        return mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false, kText);
    }
    (*desired)->getInksInCGATS(mShownInks, nullptr, false);
    mChannelInks = mShownInks;
    return 0;
}

void CCVMeasureFrame::onLayoutSelectionChanged(int index)
{
    using CorvaneCalculator::CErrorHandler;
    using CorvaneCalculator::CVCALC_TCGats;
    static const char* const kFunction = "Measure::CCVMeasureFrame::onLayoutSelectionChanged";
    if (index < 0)
        return;
    const std::string entry = mLayoutComboBox->itemText(index).toUtf8().toStdString();
    const auto activate = [&]() -> bool {
        if (entry.empty()) {
            mErrorHandler->SetEvent(kFunction, -110, CErrorHandler::eError, "Invalid Layout Name");
            return false;
        }
        const int options = (mOptionFlag1 ? 2 : 0) + (mOptionFlag2 ? 1 : 0);
        const std::string fullPath = GetLayoutNameFullPath(entry);
        const std::size_t dot = entry.rfind('.');
        if (dot != std::string::npos && entry.substr(dot + 1) == "meas")
            return true;
        if (!mTemporaryLayoutEntry.empty()) {
            const int old = mLayoutComboBox->findText(QString::fromUtf8(mTemporaryLayoutEntry.c_str()));
            if (old >= 0) {
                mLayoutComboBox->blockSignals(true);
                mLayoutComboBox->removeItem(old);
                mLayoutComboBox->blockSignals(false);
            }
            mTemporaryLayoutEntry.clear();
        }
        CVCALC_TCGats* made = nullptr;
        if (CreateDesiredCGATSFromLayout(fullPath, options, &made) != 0) {
            delete made;
            mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false,
                                       "Error in CreateDesiredCGATSFromLayout()");
            return false;
        }
        std::unique_ptr<CVCALC_TCGats> desired(made);
        // The export keeps to its folder: an entry that names another folder writes nothing.
        if (const char* folder = std::getenv("TREVALLE_CORVANE_DESIREDCGATSPATH")) {
            if (entry.find('/') == std::string::npos && entry.find('\\') == std::string::npos &&
                entry.find("..") == std::string::npos) {
                const std::string file = std::string(folder) + "/" + entry + "__Desired.it8";
                char message[512] = "";
                (void)TCMS_CGATSSave(desired.get(), file.c_str(), message, sizeof message);
            }
        }
        if (!mConnected) {
            mConnectionLabel->setText(QStringLiteral("No connection with spectrophotometer."));
            mErrorHandler->SetEvent(kFunction, -111, CErrorHandler::eError,
                                    "Layout could not be loaded: No Connection with spectrophotometer");
            return false;
        }
        const std::string meter = Meter::instance().meterName();
        if (AddLayoutFromCgats(meter.c_str(), fullPath.c_str(), desired.get()) != 0) {
            mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false, "Error in AddLayoutFromCgats()");
            return false;
        }
        desired.release(); // held by the base now
        if (loadLayout(fullPath, std::string()) < 0) {
            mErrorHandler->AppendFormattedEvent(kFunction, 0, CErrorHandler::eInfo, false,
                                                "Error in loadLayout() file %s", fullPath.c_str());
            return false;
        }
        SetMeasureState(ReadyToMeasure, QStringLiteral("Ready to measure"));
        UpdateDeviceCoordinatesPanel();
        return true;
    };
    if (activate())
        return;
    Panel::errorBox(nullptr, QStringLiteral("Error Loading Layout ") + QString::fromUtf8(entry.c_str()),
                    *mErrorHandler);
    if (mLayoutName == kFromSetup) {
        mLayoutName.clear();
        mLayoutComboBox->setCurrentIndex(0);
    } else if (!mLayoutName.empty()) {
        const QString base = QFileInfo(QString::fromUtf8(mLayoutName.c_str())).completeBaseName() + ".it8";
        mLayoutName.clear();
        mLayoutComboBox->setCurrentIndex(mLayoutComboBox->findText(base));
    } else {
        mLayoutComboBox->blockSignals(true);
        mLayoutComboBox->setCurrentIndex(-1);
        mLayoutComboBox->blockSignals(false);
        SetMeasureState(NoLayout, QStringLiteral("No Layout Selected."));
    }
}

int CCVMeasureFrame::LoadCGATSAsMeasurement(const char* fileName)
{
    const Panel::Shown before = shown();
    const std::shared_ptr<Controller> controllerBefore = mController;
    const int r = CCVMeasureBase::LoadCGATSAsMeasurement(fileName);
    if (r > 0)
        return r; // the choice was cancelled
    if (r < 0) {
        // A load refused part-way leaves what its steps changed: the file's ink lists, its chart
        // or layout, its model and controller, the shown layout taken out of the store. The
        // operator keeps what the window showed whole; nothing was loaded, so there is no entry
        // for the file and no state change.
        if (before.showsChart()) {
            showAgain(before);
            if (mController != controllerBefore)
                useController(controllerBefore);
        }
        Panel::errorBox(nullptr, QStringLiteral("Error in loading CGATS measurement file."), *mErrorHandler);
        return 0;
    }
    showTemporaryEntry();
    SetMeasureState(MeasurementLoaded, QString());
    mLastMessageKind = 17;
    return 0;
}

void CCVMeasureFrame::setDisplay(int sampleNr)
{
    mDisplayedSample = sampleNr;
    CCVMeasureBase::setDisplay(sampleNr);
}

Panel::ShownParts CCVMeasureFrame::shownParts()
{
    return {mModel,       mView,           mLayoutComboBox,       layoutEntries(),
            mLayoutName,  mFileName,       mTemporaryLayoutEntry, mShownInks,
            mChannelInks, mDisplayedSample};
}

Panel::Shown CCVMeasureFrame::shown()
{
    // The window owns its chart and deletes it when a load replaces it: the copy is kept.
    auto chart = mCurrentCgatsLayout
                     ? std::make_shared<CorvaneCalculator::CVCALC_TCGats>(*mCurrentCgatsLayout)
                     : nullptr;
    return Panel::keepShown(shownParts(), std::move(chart), mMeasureState, false);
}

void CCVMeasureFrame::showAgain(const Panel::Shown& before)
{
    const Panel::ShownSteps steps{[this](const std::shared_ptr<Model>& model) { return setModel(model); },
                                  [this](const std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>& chart) {
                                      delete mCurrentCgatsLayout;
                                      mCurrentCgatsLayout = new CorvaneCalculator::CVCALC_TCGats(*chart);
                                  },
                                  // Shown again, not written again.
                                  [this](int state) { applyState(state, QString(), false); },
                                  [this] { UpdateDeviceCoordinatesPanel(); },
                                  [this](int sampleNr) { setDisplay(sampleNr); }, [this] { clearDisplay(); }};
    Panel::showAgain(shownParts(), steps, before);
}

void CCVMeasureFrame::onExitResults(bool)
{
    mResult = mMeasurementFiles.empty() ? CVMeasureFrameResultNoResults : CVMeasureFrameResultOK;
    close();
}

void CCVMeasureFrame::onExitCancel(bool)
{
    mResult = CVMeasureFrameResultNoResults;
    close();
}

} // namespace Measure
