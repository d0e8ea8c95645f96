// The automatic measuring panel: construction, its controls and their arrangement, connecting
// the instrument, the run's buttons and messages, and the measuring states.
#include <Ubrisset/HVNAutoMeasureFrame.h>

#include "LocalText.h"

#include <cstdlib>

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Ivrolek/Controller.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>
#include <Ivrolek/View.h>

#include "PanelRun.h"
#include "PanelShown.h"
#include "PanelWindow.h"

namespace Measure {

static_assert(static_cast<int>(HVNAutoMeasureFrame::Measuring) == static_cast<int>(Panel::StateMeasuring) &&
                  static_cast<int>(HVNAutoMeasureFrame::ExistingMeasurementLoaded) ==
                      static_cast<int>(Panel::StateExistingMeasurementLoaded),
              "the frame's states are the shared run's");

const char* const HVNAutoMeasureFrame::kLayoutFromSetup = "From Setup";
const char* const HVNAutoMeasureFrame::kProfileFromSetup = "CGATSDummyProfile";

void HVNAutoMeasureFrameListener::onMeasurementDone(const std::vector<CorvaneCalculator::CVCALC_CInk>&,
                                                    const std::string&, const std::string&)
{
}

HVNAutoMeasureFrame::HVNAutoMeasureFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                                         CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                                         CorvaneCalculator::CVCALC_CMeasurement* measurement)
    : HVNAutoMeasureBase(errorHandler, curveSet, measurement), mLayoutCombo(nullptr), mConnectButton(nullptr),
      mConnectionLabel(nullptr), mStartButton(nullptr), mPauseButton(nullptr), mStopButton(nullptr),
      mFrameOkButton(nullptr), mCancelButton(nullptr), mLastMessageKind(MessageMeasured),
      mMeasureState(NoConnection), mMeasurementCount(0), mConnected(false), mListener(nullptr),
      mFeedbackArrangement(true), mLayoutsComboEnabled(true), mMouseHoverValues(true), mPatchMode(false),
      mLayoutsFromFiles(true)
{
    initFrame();
}

HVNAutoMeasureFrame::HVNAutoMeasureFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                                         CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                                         CorvaneCalculator::CVCALC_CMeasurement* measurement,
                                         const std::string& layoutFolder, bool feedbackArrangement,
                                         bool patchMode)
    : HVNAutoMeasureBase(errorHandler, curveSet, measurement), mLayoutCombo(nullptr), mConnectButton(nullptr),
      mConnectionLabel(nullptr), mStartButton(nullptr), mPauseButton(nullptr), mStopButton(nullptr),
      mFrameOkButton(nullptr), mCancelButton(nullptr), mLastMessageKind(MessageMeasured),
      mMeasureState(NoConnection), mMeasurementCount(0), mConnected(false), mLayoutFolder(layoutFolder),
      mListener(nullptr), mFeedbackArrangement(feedbackArrangement), mLayoutsComboEnabled(true),
      mMouseHoverValues(true), mPatchMode(patchMode), mLayoutsFromFiles(true)
{
    initFrame();
}

HVNAutoMeasureFrame::HVNAutoMeasureFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                                         CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                                         CorvaneCalculator::CVCALC_CMeasurement* measurement, const Charts& charts,
                                         bool feedbackArrangement, bool patchMode)
    : HVNAutoMeasureBase(errorHandler, curveSet, measurement), mLayoutCombo(nullptr), mConnectButton(nullptr),
      mConnectionLabel(nullptr), mStartButton(nullptr), mPauseButton(nullptr), mStopButton(nullptr),
      mFrameOkButton(nullptr), mCancelButton(nullptr), mLastMessageKind(MessageMeasured),
      mMeasureState(NoConnection), mMeasurementCount(0), mConnected(false), mListener(nullptr),
      mFeedbackArrangement(feedbackArrangement), mLayoutsComboEnabled(true), mMouseHoverValues(true),
      mPatchMode(patchMode), mCharts(charts), mLayoutsFromFiles(false)
{
    initFrame();
}

HVNAutoMeasureFrame::~HVNAutoMeasureFrame()
{
    QObject::disconnect(mComboConnection);
    disconnectController();
    mController.reset();
    Meter& meter = Meter::instance();
    meter.signalConnectionComplete.disconnect_all_slots();
    meter.disconnect();
    // The base removes every layout the frame and its loads stored.
}

void HVNAutoMeasureFrame::initFrame()
{
    setWindowTitle(Panel::localText("Automatic Measurement"));
    initMemberVars();
    initAllControlls();
    layoutWindow();
    // Folder texts end with the separator; entries are appended to it.
    if (!mLayoutFolder.empty() && mLayoutFolder.back() != '/')
        mLayoutFolder += '/';
    // Filled before the handler is connected: entry 0 becomes current without an activation.
    loadCGATSLayouts();
    initSignals();
    const char* dummy = std::getenv("TREVALLE_AUTOMEAS_DUMMYMETER");
    if (dummy && std::atoi(dummy) > 0)
        Meter::instance().setDummy(GretagEyeOneIO);
    onConnect();
}

int HVNAutoMeasureFrame::initMemberVars()
{
    mOptionFlag1 = true;
    mOptionFlag2 = false;
    mTemporaryLayoutEntry.clear();
    mLastMessageKind = MessageMeasured;
    mMeasureState = NoConnection;
    mMeasurementCount = 0;
    mMeasurementFiles.clear();
    return 0;
}

int HVNAutoMeasureFrame::initAllControlls()
{
    HVNAutoMeasureBase::initAllControlls();
    mLayoutCombo = new QComboBox;
    mConnectButton = new QPushButton(Panel::localText("Connect"));
    mConnectionLabel = new QLabel(Panel::localText("Ready to connect."));
    mConnectionLabel->setWordWrap(true);
    mStartButton = new QPushButton(Panel::localText("Start"));
    mPauseButton = new QPushButton(Panel::localText("Pause"));
    mStopButton = new QPushButton(Panel::localText("Stop"));
    mFrameOkButton = new QPushButton(Panel::localText("OK"));
    mCancelButton = new QPushButton(Panel::localText("Cancel"));
    return 0;
}

int HVNAutoMeasureFrame::layoutWindow()
{
    auto* connectionFrame = new QFrame;
    connectionFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* connectionBox = new QVBoxLayout(connectionFrame);
    connectionBox->setSizeConstraint(QLayout::SetMinimumSize);
    connectionBox->addWidget(mConnectButton);
    connectionBox->addWidget(mConnectionLabel);
    connectionBox->addStretch();
    mConnectionLabel->setMinimumWidth(200);
    connectionFrame->setMinimumHeight(100);

    auto* runFrame = new QFrame;
    runFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* runBox = new QVBoxLayout(runFrame);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(mStartButton);
    runRow->addWidget(mPauseButton);
    runRow->addWidget(mStopButton);
    runBox->addLayout(runRow);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(mSaveButton);
    fileRow->addWidget(mLoadButton);
    runBox->addLayout(fileRow);
    runBox->addWidget(mMessageLabel);
    runBox->addStretch();
    runFrame->setMinimumHeight(100);

    auto* exitFrame = new QFrame;
    exitFrame->setFrameStyle(QFrame::NoFrame);
    auto* exitRow = new QHBoxLayout(exitFrame);
    exitRow->addWidget(mFrameOkButton);
    exitRow->addWidget(mCancelButton);
    exitRow->addStretch();
    mFrameOkButton->hide();
    mCancelButton->hide();

    auto* form = new QFormLayout;
    form->addRow(Panel::localText("Layout:"), mLayoutCombo);
    auto* formRow = new QHBoxLayout;
    formRow->addLayout(form);
    formRow->addStretch();

    auto* whole = new QVBoxLayout(this);
    whole->setSizeConstraint(QLayout::SetMinimumSize);
    whole->addLayout(formRow);
    if (mFeedbackArrangement) {
        auto* feedback = new QGridLayout;
        if (mDeviceCoordinatesFrame) {
            mDeviceCoordinatesFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            mDeviceCoordinatesFrame->setFrameStyle(QFrame::NoFrame);
            feedback->addWidget(mDeviceCoordinatesFrame, 0, 0, 1, 2);
        }
        for (int c = 0; c < 2; ++c)
            if (mColumnFrame[c]) {
                mColumnFrame[c]->setFrameShape(QFrame::Panel);
                feedback->addWidget(mColumnFrame[c], 1, c, 1, 1);
            }
        QFrame* condition = createMeasurementConditionFrame();
        condition->setFrameStyle(QFrame::NoFrame);
        feedback->addWidget(condition, 2, 0, 1, 2);
        auto* mainRow = new QHBoxLayout;
        if (mView)
            mainRow->addWidget(mView);
        mainRow->addLayout(feedback);
        whole->addLayout(mainRow);

        auto* controls = new QGridLayout;
        controls->addWidget(connectionFrame, 0, 0, 2, 2);
        controls->addWidget(runFrame, 0, 2);
        controls->addWidget(exitFrame, 0, 3);
        controls->setRowStretch(6, 1);
        whole->addLayout(controls);
    } else {
        if (mView)
            whole->addWidget(mView);
        auto* controls = new QGridLayout;
        controls->addWidget(connectionFrame, 0, 1);
        controls->addWidget(runFrame, 0, 2);
        controls->addWidget(exitFrame, 0, 3);
        whole->addLayout(controls);
        // The feedback panels are not shown in this arrangement; the frame still owns them.
        for (QWidget* w : std::initializer_list<QWidget*>{mDeviceCoordinatesFrame, mColumnFrame[0], mColumnFrame[1]})
            if (w) {
                w->setParent(this);
                w->hide();
            }
    }
    return 0;
}

int HVNAutoMeasureFrame::initSignals()
{
    HVNAutoMeasureBase::initSignals();
    mComboConnection = QObject::connect(mLayoutCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                                        [this](int index) { onLayoutSelectionChanged(index); });
    QObject::connect(mConnectButton, &QPushButton::clicked, this, [this] { onConnect(); });
    QObject::connect(mStartButton, &QPushButton::clicked, this, [this] { onMeasureStart(); });
    QObject::connect(mPauseButton, &QPushButton::clicked, this, [this] { onMeasurePause(); });
    QObject::connect(mStopButton, &QPushButton::clicked, this, [this] { onMeasureStop(); });
    QObject::connect(mFrameOkButton, &QPushButton::clicked, this, [this] { onExitResults(); });
    QObject::connect(mCancelButton, &QPushButton::clicked, this, [this] { onExitCancel(); });
    return 0;
}

void HVNAutoMeasureFrame::setEnableLayoutsCombobox(bool on)
{
    if (!mLayoutCombo)
        return;
    mLayoutsComboEnabled = on;
    mLayoutCombo->setEnabled(on);
}

void HVNAutoMeasureFrame::setEnableMouseHoverValues(bool on)
{
    mMouseHoverValues = on;
}

void HVNAutoMeasureFrame::stopMeasuring()
{
    if (mMeasureState == Measuring && mController)
        mController->stop();
}

void HVNAutoMeasureFrame::setEventsListener(HVNAutoMeasureFrameListener* listener)
{
    mListener = listener;
}

void HVNAutoMeasureFrame::setMeasurementsBaseFileName(const std::string& baseFileName)
{
    mMeasurementsBaseFileName = baseFileName;
}

CVMeasureFrameResultType HVNAutoMeasureFrame::getCVMeasureResult() const
{
    return HVNAutoMeasureBase::getCVMeasureResult();
}

void HVNAutoMeasureFrame::onConnect()
{
    enableControlls(false);
    Meter& meter = Meter::instance();
    mMeterConnection.disconnect();
    mMeterConnection = meter.signalConnectionComplete.connect(
        [this](bool ok, std::string text) { onSignalConnectionComplete(ok, text); });
    mConnectionLabel->setText(Panel::localText("Connecting..."));
    // The meter posts its result to the GUI thread, so waiting for the attempt here cannot
    // block on this thread; the result arrives from the event loop afterwards.
    meter.reconnect(true);
}

void HVNAutoMeasureFrame::onSignalConnectionComplete(bool ok, const std::string& text)
{
    (void)text;
    enableControlls(true);
    Meter& meter = Meter::instance();
    if (ok) {
        mConnectButton->setText(Panel::localText("Reconnect"));
        mConnectionLabel->setText(Panel::localText("%1 connected.").arg(QString::fromUtf8(meter.meterName().c_str())));
    } else {
        mConnectButton->setText(Panel::localText("Connect"));
        mConnectionLabel->setText(Panel::localText("No spectrophotometer found."));
    }
    mMeterConnection.disconnect();
    mConnected = ok;
    if (mLayoutCombo->currentIndex() < 0)
        SetMeasureState(NoLayout, Panel::localText("No Layout Selected."));
    else
        onLayoutSelectionChanged(mLayoutCombo->currentIndex());
    if (!ok)
        SetMeasureState(NoConnection, Panel::localText("No Connection."));
}

void HVNAutoMeasureFrame::onMeasureStart()
{
    // Start also goes on with a paused or prompting run: what the frame showed is kept at the
    // run's first press only.
    if (mMeasureState != Measuring && mMeasureState != Paused)
        mBeforeRun = std::make_unique<Panel::Shown>(shown(true));
    Panel::setMeasureMode(mModel.get(), mPatchMode);
    SetMeasureState(Measuring, Panel::localText("Measurement started..."));
    repaint();
    QCoreApplication::processEvents();
    Panel::setUpViewForRun(mView);
    if (mController)
        mController->start();
}

void HVNAutoMeasureFrame::onMeasurePause()
{
    if (mController)
        mController->pause();
}

void HVNAutoMeasureFrame::onMeasureStop()
{
    if (mController)
        mController->stop();
}

void HVNAutoMeasureFrame::onSignalEnableMeasurementButtons(bool start, bool pause, bool stop)
{
    Panel::enableMeasurementButtons(mStartButton, mPauseButton, mStopButton, start, pause, stop);
}

void HVNAutoMeasureFrame::onSignalMeasurementMessage(Message kind, const std::string& text)
{
    const Panel::MessageOutcome outcome = Panel::handleMeasurementMessage(
        kind, text, mView, mLastMessageKind, mMessageLabel->text(), mController.get());
    if (outcome.state >= 0)
        SetMeasureState(static_cast<MeasureState>(outcome.state), outcome.text);
    mLastMessageKind = kind;
    if (outcome.state == MeasurementDone && mBeforeRun)
        showAgainWhenWithdrawn(*mBeforeRun);
}

void HVNAutoMeasureFrame::showCountedMessage()
{
    if (mMessageLabel)
        mMessageLabel->setText(Panel::countedMessage(mMeasurementFiles.size()));
}

HVNAutoMeasureFrame::MeasureState HVNAutoMeasureFrame::SetMeasureState(MeasureState state, const QString& text)
{
    const Panel::RunControls controls{mConnectButton, mLayoutCombo, mSaveButton, mLoadButton,
                                      mStartButton,   mPauseButton, mStopButton, mMessageLabel};
    const Panel::StateRules rules{mLayoutsComboEnabled, true, mMouseHoverValues};
    const Panel::StateHooks hooks{[this] { return OnMeasurementDone(); }, [this] { SelectBadSamples(); }};
    if (Panel::applyState(state, text, mConnected, mMeasurementFiles, controls, rules, mView, *mErrorHandler,
                          hooks))
        mMeasureState = state;
    return state;
}

void HVNAutoMeasureFrame::setupViewPane()
{
    Panel::setUpViewPane(mView, mMouseHoverValues);
}

void HVNAutoMeasureFrame::enableControlls(bool on)
{
    for (QPushButton* b : {mConnectButton, mStartButton, mPauseButton, mStopButton, mSaveButton, mLoadButton,
                           mFrameOkButton})
        if (b)
            b->setEnabled(on);
    if (mLayoutCombo)
        mLayoutCombo->setEnabled(on && mLayoutsComboEnabled);
}

void HVNAutoMeasureFrame::onExitResults()
{
    mResult = mMeasurementFiles.empty() ? CVMeasureFrameResultNoResults : CVMeasureFrameResultOK;
    close();
}

void HVNAutoMeasureFrame::onExitCancel()
{
    mResult = CVMeasureFrameResultNoResults;
    close();
}

void HVNAutoMeasureFrame::disconnectController()
{
    mButtonsConnection.disconnect();
    mMessageConnection.disconnect();
}

} // namespace Measure
