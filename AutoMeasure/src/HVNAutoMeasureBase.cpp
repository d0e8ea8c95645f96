// The measuring panel base: construction, buttons and signals, model binding, the result code,
// and the display, load and save operations over the panel library's chart and display work.
#include <Ubrisset/HVNAutoMeasureBase.h>

#include "LocalText.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <Lembrac/ScopedConnection.h>

#include "LayoutEntries.h"
#include "PanelCharts.h"
#include "PanelDisplay.h"
#include "PanelWindow.h"
#include "ViewFactory.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_TCGats;

namespace Measure {

namespace {

const char* const kClass = "Measure::HVNAutoMeasureBase";

} // namespace

HVNAutoMeasureBase::HVNAutoMeasureBase(CorvaneCalculator::CErrorHandler* errorHandler,
                                       CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                                       CorvaneCalculator::CVCALC_CMeasurement* measurement)
    : QWidget(nullptr, Qt::WindowFlags()), mView(nullptr), mSampleIdLabel(nullptr),
      mDeviceCoordinatesFrame(nullptr), mColumnHeader{nullptr, nullptr}, mSwatch{nullptr, nullptr},
      mLabLabel{{nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}}, mColumnFrame{nullptr, nullptr},
      mDensityLabel{nullptr, nullptr}, mDotAreaLabel{nullptr, nullptr}, mSctvLabel{nullptr, nullptr},
      mDeltaEPSLabel{nullptr, nullptr}, mNotUsedLabel(nullptr), mDeltaELabel(nullptr),
      mDeltaECaption(nullptr), mMessageLabel(nullptr), mSaveButton(nullptr), mLoadButton(nullptr),
      mOkButton(nullptr), mErrorHandler(errorHandler), mCurveSet(curveSet), mMeasurement(measurement),
      mResult(CVMeasureFrameResultNoResults), mOptionFlag1(false), mOptionFlag2(false),
      mLayoutEntries(std::make_unique<Panel::LayoutEntries>())
{
    HVNAutoMeasureBase::init();
    Panel::prepareWindow(*this);
    mView = makeView(this);
    Panel::setUpNewView(*mView, *mErrorHandler, "Measure::HVNAutoMeasureBase::HVNAutoMeasureBase");
}

HVNAutoMeasureBase::~HVNAutoMeasureBase()
{
    // The forwarders and the view's slot go before the widgets they reach.
    mConnections.clear();
    // The widgets are made without a parent and laid out by the derived panels; those never
    // laid out (the sample label before the first ink-values page, say) are deleted here.
    Panel::deleteUnplacedWidgets(feedbackWidgets(), {mMessageLabel, mSaveButton, mLoadButton, mOkButton});
    // The layout entries go with their member: every layout the panel and its loads stored.
}

Panel::References HVNAutoMeasureBase::references()
{
    return {&mPaperColourMeasured, &mPaperColourDesired, &mPaperDesired,
            &mPaperMeasured,       mSolidDesired,        mSolidMeasured};
}

Panel::FeedbackWidgets HVNAutoMeasureBase::feedbackWidgets()
{
    return {&mSampleIdLabel, &mDeviceCoordinatesFrame,
            mColumnHeader,   mSwatch,
            mLabLabel,       mColumnFrame,
            mDensityLabel,   mDotAreaLabel,
            mSctvLabel,      mDeltaEPSLabel,
            &mNotUsedLabel,  &mDeltaELabel,
            &mDeltaECaption};
}

CVMeasureFrameResultType HVNAutoMeasureBase::getCVMeasureResult() const
{
    return mErrorHandler->hasError() ? CVMeasureFrameResultError : mResult;
}

QFrame* HVNAutoMeasureBase::createMeasurementConditionFrame()
{
    return Panel::createMeasurementConditionFrame();
}

void HVNAutoMeasureBase::show()
{
    mResult = CVMeasureFrameResultUndecided;
    QWidget::show();
}

int HVNAutoMeasureBase::init()
{
    mOptionFlag1 = false;
    mOptionFlag2 = false;
    mShownInks.clear();
    mChannelInks.clear();
    mLayoutName.clear();
    mResult = CVMeasureFrameResultUndecided;
    mPaperColourMeasured = RGBValue(255, 255, 255);
    mPaperColourDesired = RGBValue(255, 255, 255);
    mView = nullptr;
    mSampleIdLabel = nullptr;
    mDeviceCoordinatesFrame = nullptr;
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 3; ++i)
            mLabLabel[c][i] = nullptr;
        mColumnFrame[c] = nullptr;
        mDensityLabel[c] = mDotAreaLabel[c] = mSctvLabel[c] = mDeltaEPSLabel[c] = nullptr;
    }
    mNotUsedLabel = nullptr;
    mDeltaELabel = nullptr;
    return 0;
}

int HVNAutoMeasureBase::initAllControlls()
{
    initFeedbackControlls();
    Panel::createWindowControls(&mLoadButton, &mSaveButton, &mMessageLabel, &mOkButton);
    return 0;
}

int HVNAutoMeasureBase::initFeedbackControlls()
{
    Panel::createFeedbackWidgets(feedbackWidgets());
    return 0;
}

int HVNAutoMeasureBase::initSignals()
{
    if (mView)
        mConnections.push_back(ScopedConnection::createShared(
            mView->signalSelectionChanged.connect([this](unsigned int n) { onSelectionChanged(n); })));
    for (const auto& button : {std::make_pair(mSaveButton, &HVNAutoMeasureBase::onMeasureExport),
                               std::make_pair(mOkButton, &HVNAutoMeasureBase::onExitOK),
                               std::make_pair(mLoadButton, &HVNAutoMeasureBase::onLoadMeasurement)})
        if (button.first)
            mConnections.push_back(Panel::onClicked(
                button.first, [this, handler = button.second](bool checked) { (this->*handler)(checked); }));
    return 0;
}

int HVNAutoMeasureBase::setModel(const std::shared_ptr<Measure::Model>& model)
{
    return Panel::bindModel(mView, model, *mErrorHandler, "Measure::HVNAutoMeasureBase::setModel", mModel);
}

void HVNAutoMeasureBase::setDisplay(int sampleNr)
{
    // The model answers an unknown number with its invalid sample, which shows as paper
    // without values.
    if (!mModel || !mView || !mSampleIdLabel)
        return;
    const Panel::PatchView view = Panel::describePatch(*mModel, static_cast<unsigned int>(sampleNr),
                                                       mView->measurementType1(), mView->measurementType2(),
                                                       mCurrentCgatsLayout.get(), mChannelInks, references());
    Panel::showPatch(view, feedbackWidgets(), mInkChannelLabels);
    Panel::showDensityRule(*this, view.tristimulus);
}

void HVNAutoMeasureBase::clearDisplay()
{
    if (mSampleIdLabel)
        Panel::showNoPatch(feedbackWidgets(), mInkChannelLabels);
}

int HVNAutoMeasureBase::SelectBadSamples()
{
    if (mModel && mView)
        Panel::selectReferences(*mModel, mView->measurementType1(), mView->measurementType2(),
                                mCurrentCgatsLayout.get(), mChannelInks, references());
    // The desired paper without spectrum: the page reads colours by the tristimulus rule.
    Panel::showDensityRule(*this, mPaperDesired.getNumMeasurements() > 0 && !mPaperDesired.hasSpectralData());
    return 1;
}

int HVNAutoMeasureBase::UpdateDeviceCoordinatesPanel()
{
    Panel::updateDeviceCoordinates(*this, mDeviceCoordinatesFrame, mSampleIdLabel, mShownInks, mChannelInks,
                                   mInkChannelLabels,
                                   [this](const CVCALC_CInk& channelInk, const CVCALC_CInk& shownInk) {
                                       return CreateInkChannelWidget(channelInk, shownInk);
                                   });
    SelectBadSamples();
    return 0;
}

int HVNAutoMeasureBase::LoadCGATSAsMeasurement(const char* fileName)
{
    static const char* const kFunction = "Measure::HVNAutoMeasureBase::LoadCGATSAsMeasurement";
    if (!fileName) {
        if (BrowseCGATSFileName(mFileName) != 0)
            return 1;
    } else {
        mFileName = fileName;
    }
    const std::string layoutName = Panel::layoutNameOf(QString::fromUtf8(mFileName.c_str()));
    QCoreApplication::processEvents();

    // A file whose header declares more samples than a layout holds is refused unread.
    if (Panel::refuseOversizedFile(Panel::ChartContext{mErrorHandler, mCurveSet, chartOptions(), kClass}, mFileName,
                                   layoutName.c_str()) != 0)
        return mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false, "Error in AddLayoutFromCgats()");
    const std::vector<CVCALC_CInk> shownBefore = mShownInks, channelsBefore = mChannelInks;
    std::shared_ptr<CVCALC_TCGats> desired, measured;
    if (CreateDesiredCGATSFromMeasurement(mFileName, desired, measured) != 0)
        return mErrorHandler->AppendEvent(kFunction, -1, CErrorHandler::eInfo, false,
                                          "Error in CreateDesiredCGATS()");
    // The references hold 10 channels and one tint per channel ink: a wider chart is refused,
    // and the window keeps the ink lists of what it shows.
    const Panel::ChartContext context{mErrorHandler, mCurveSet, chartOptions(), kClass};
    if (const int refused = Panel::refuseWideCharts(context, *desired, *measured, mShownInks, mChannelInks,
                                                    shownBefore, channelsBefore))
        return refused;
    QCoreApplication::processEvents();

    const std::string instrument = Meter::meterName(GretagEyeOneIO);
    if (AddLayoutFromCgats(instrument.c_str(), layoutName.c_str(), desired) != 0)
        return mErrorHandler->AppendEvent(kFunction, 0, CErrorHandler::eInfo, false,
                                          "Error in AddLayoutFromCgats()");
    QCoreApplication::processEvents();

    // The chart is built once, for the model with its measured values and the pane's settings.
    Panel::SceneRebuildHold oneRebuild(mView);
    if (loadLayout(layoutName, std::string()) < 0)
        return mErrorHandler->AppendEvent(kFunction, -1, CErrorHandler::eInfo, false,
                                          ("Error Loading Layout " + layoutName).c_str());
    QCoreApplication::processEvents();

    const int r = mModel->addCgats(Measured, measured.get());
    if (r != 0)
        return mErrorHandler->SetFormattedEvent(kFunction, -1, CErrorHandler::eError,
                                                "Error %d in mModel->addCgats()", r);
    QCoreApplication::processEvents();

    if (mSaveButton)
        mSaveButton->setEnabled(true);
    Panel::setUpViewPane(mView, true);
    oneRebuild.release();
    UpdateDeviceCoordinatesPanel();
    return 0;
}

int HVNAutoMeasureBase::BrowseCGATSFileName(std::string& fileName)
{
    fileName.clear();
    QString filter = tr("Cgats files(*.it8 *.txt)");
    const QString chosen =
        QFileDialog::getOpenFileName(this, Panel::localText("Load Measured Data"), mLastFilePath,
                                     tr("All files (*.*);;Cgats files(*.it8 *.txt)"), &filter);
    if (chosen.isEmpty())
        return -1;
    mLastFilePath = chosen;
    fileName = chosen.toUtf8().toStdString();
    return 0;
}

int HVNAutoMeasureBase::loadLayout(const std::string& layoutName, const std::string& desiredName)
{
    static const char* const kFunction = "Measure::HVNAutoMeasureBase::loadLayout";
    int made = 0;
    const std::shared_ptr<Model> model =
        Panel::modelForLayout(storedLayoutName(layoutName), desiredName, mView, mColumnHeader[0], 640, 450,
                              *mErrorHandler, kFunction, made);
    if (!model)
        return made;
    if (setModel(model) < 0)
        return mErrorHandler->AppendFormattedEvent(kFunction, 0, CErrorHandler::eInfo, false,
                                                   "Error in setModel() file %s", layoutName.c_str());
    mLayoutName = layoutName;
    return 0;
}

int HVNAutoMeasureBase::doSaveCgats(const std::string& fileName, const std::string& layoutName,
                                    bool& inksChanged, std::vector<CVCALC_CInk>& inks,
                                    std::string& targetType, std::string& fileDescriptor)
{
    (void)layoutName;
    const Panel::ChartContext context{mErrorHandler, mCurveSet, chartOptions(), kClass};
    return Panel::saveMeasured(context, mModel.get(), mCurrentCgatsLayout.get(), fileName, inksChanged, inks,
                               targetType, fileDescriptor);
}

QWidget* HVNAutoMeasureBase::CreateInkChannelWidget(const CVCALC_CInk& channelInk,
                                                    const CVCALC_CInk& shownInk)
{
    return Panel::createInkChannelWidget(channelInk, shownInk);
}

void HVNAutoMeasureBase::SetPaperBackground(int which)
{
    if (!mView)
        return;
    const RGBValue& colour = which == 1 ? mPaperColourDesired : mPaperColourMeasured;
    mView->setBackgroundBrush(QBrush(*colour.color(), Qt::SolidPattern));
}

void HVNAutoMeasureBase::clearAllMeasurements()
{
    if (mModel)
        Panel::clearMeasured(*mModel);
}

int HVNAutoMeasureBase::AddLayoutFromCgats(const char* instrument, const char* layoutName,
                                           std::shared_ptr<CVCALC_TCGats> chart)
{
    const Panel::ChartContext context{mErrorHandler, mCurveSet, chartOptions(), kClass};
    if (!chart)
        return mErrorHandler->SetEvent("Measure::HVNAutoMeasureBase::AddLayoutFromCgats", -1,
                                       CErrorHandler::eError, "No chart to add as layout");
    const int r = layoutEntries().add(context, instrument, layoutName ? layoutName : "", *chart);
    if (r != 0)
        return r;
    mCurrentCgatsLayout = std::move(chart);
    return 0;
}

std::string HVNAutoMeasureBase::storedLayoutName(const std::string& layoutName) const
{
    return mLayoutEntries->storedName(layoutName);
}

int HVNAutoMeasureBase::CreateDesiredCGATSFromLayout(const CVCALC_TCGats* layout,
                                                     std::shared_ptr<CVCALC_TCGats>& desired)
{
    const Panel::ChartContext context{mErrorHandler, mCurveSet, chartOptions(), kClass};
    const int r = Panel::createDesiredFromLayout(context, layout, desired, mShownInks, mChannelInks);
    if (r != 0)
        return r;
    return Panel::checkInkChannels(context, "CreateDesiredCGATSFromLayout", *desired, mChannelInks.size());
}

int HVNAutoMeasureBase::CreateDesiredCGATSFromMeasurement(const std::string& fileName,
                                                          std::shared_ptr<CVCALC_TCGats>& desired,
                                                          std::shared_ptr<CVCALC_TCGats>& measured)
{
    const Panel::ChartContext context{mErrorHandler, mCurveSet, chartOptions(), kClass};
    return Panel::createDesiredFromMeasurement(context, fileName, desired, measured, mShownInks,
                                               mChannelInks);
}

int HVNAutoMeasureBase::addMeasurementToColorSample(const CVCALC_CInk& ink,
                                                    const Measure::Measurement& measurement,
                                                    CorvaneCalculator::CVCALC_CColorSample& sample)
{
    return Panel::addMeasurementToColorSample(ink, measurement, sample);
}

void HVNAutoMeasureBase::onLoadMeasurement(bool)
{
    LoadCGATSAsMeasurement(nullptr);
}

void HVNAutoMeasureBase::onSelectionChanged(unsigned int sampleNr)
{
    setDisplay(static_cast<int>(sampleNr));
}

void HVNAutoMeasureBase::onMeasureExport(bool)
{
    const QString chosen = QFileDialog::getSaveFileName(this, Panel::localText("Export Measurement Data"), QString(),
                                                        tr("Cgats file(*.it8 *.txt)"));
    if (chosen.isEmpty())
        return;
    mLastFilePath = chosen;
    bool changed = false;
    std::vector<CVCALC_CInk> inks;
    std::string targetType, descriptor;
    doSaveCgats(chosen.toUtf8().toStdString(), mLayoutName, changed, inks, targetType, descriptor);
}

void HVNAutoMeasureBase::onExitOK(bool)
{
    mResult = CVMeasureFrameResultOK;
    close();
}

} // namespace Measure
