// The plug-in's measuring window: layout list, connection and run buttons, the exits and the
// list of measurement files.
#include "CCVMeasureFrame.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Ivrolek/View.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

namespace Measure {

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
    // The init steps, in place.
    mOptionFlag1 = true;
    mOptionFlag2 = false;
    mTemporaryLayoutEntry.clear();
    mLastMessageKind = 17;
    mMeasureState = NoConnection;
    mMeasurementCount = 0;
    mMeasurementFiles.clear();
    initAllControlls();
    layoutWindow();
    loadCGATSLayouts();
    initSignals();
    SetMeasureState(NoConnection, QStringLiteral("No Connection."));
}

CCVMeasureFrame::~CCVMeasureFrame()
{
    mFrameConnections.clear();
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
    const auto button = [this](QPushButton* b, void (CCVMeasureFrame::*handler)(bool)) {
        mFrameConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void(bool)>(
            b, "2clicked(bool)", [this, handler](bool checked) { (this->*handler)(checked); })));
    };
    button(mExitOkButton, &CCVMeasureFrame::onExitResults);
    button(mCancelButton, &CCVMeasureFrame::onExitCancel);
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
    return 0;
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
    mMeasureState = state;
    if (mMessageLabel)
        mMessageLabel->setText(text);
    const bool running = state == Measuring || state == Paused;
    mLayoutComboBox->setEnabled(state != NoConnection && !running && mConnected);
    mStartButton->setEnabled(mConnected && (state == ReadyToMeasure || state == Stopped || state == MeasurementDone));
    mPauseButton->setEnabled(running);
    mStopButton->setEnabled(running);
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
