// The plug-in's window base: construction, buttons and signals, model binding, the result code,
// and the display, load and save operations over the panel library's chart and display work.
#include "CCVMeasureBase.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Measurement.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <Lembrac/ScopedConnection.h>

#include "PanelCharts.h"
#include "PanelDisplay.h"
#include "PanelWindow.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_TCGats;

namespace Measure {

namespace {

const char* const kClass = "Measure::CCVMeasureBase";

std::string function(const char* operation)
{
    return std::string(kClass) + "::" + operation;
}

// The form layout under root that holds widget, or null.
QFormLayout* formOf(QWidget* root, QWidget* widget)
{
    if (!root || !widget)
        return nullptr;
    for (QFormLayout* form : root->findChildren<QFormLayout*>())
        if (form->indexOf(widget) >= 0)
            return form;
    return nullptr;
}

// Moves the row of the field before the row of another field of the same form.
void moveRowBefore(QWidget* root, QWidget* field, QWidget* before)
{
    QFormLayout* form = formOf(root, field);
    if (!form || form->indexOf(before) < 0)
        return;
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(field, &row, &role);
    if (row < 0)
        return;
    const QFormLayout::TakeRowResult taken = form->takeRow(row);
    int target = -1;
    form->getWidgetPosition(before, &target, &role);
    QWidget* label = taken.labelItem ? taken.labelItem->widget() : nullptr;
    delete taken.labelItem;
    delete taken.fieldItem;
    form->insertRow(target, label, field);
}

} // namespace

CCVMeasureBase::CCVMeasureBase(CorvaneCalculator::CErrorHandler* errorHandler,
                               CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                               CorvaneCalculator::CVCALC_CMeasurement* measurement)
    : QMainWindow(nullptr, Qt::WindowFlags()), mView(nullptr), mSampleIdLabel(nullptr),
      mDeviceCoordinatesFrame(nullptr), mColumnHeader{nullptr, nullptr}, mSwatch{nullptr, nullptr},
      mLabLabel{{nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}}, mColumnFrame{nullptr, nullptr},
      mDensityLabel{nullptr, nullptr}, mDotAreaLabel{nullptr, nullptr}, mSctvLabel{nullptr, nullptr},
      mDeltaEPSLabel{nullptr, nullptr}, mNotUsedLabel(nullptr), mDeltaELabel(nullptr),
      mDeltaECaption(nullptr), mMessageLabel(nullptr), mSaveButton(nullptr), mLoadButton(nullptr),
      mOkButton(nullptr), mPatchModeCheckBox(nullptr), mErrorHandler(errorHandler), mCurveSet(curveSet),
      mMeasurement(measurement), mResult(CVMeasureFrameResultNoResults), mCurrentCgatsLayout(nullptr),
      mOptionFlag1(false), mOptionFlag2(false)
{
    // The reset of init, in place (no derived override runs from here).
    mResult = CVMeasureFrameResultUndecided;
    mPaperColourMeasured = RGBValue(255, 255, 255);
    mPaperColourDesired = RGBValue(255, 255, 255);
    Panel::prepareWindow(*this);
    mView = new View(this);
    Panel::setUpNewView(*mView, *mErrorHandler, "Measure::CCVMeasureBase::CCVMeasureBase");
}

CCVMeasureBase::~CCVMeasureBase()
{
    mConnections.clear();
    Panel::deleteUnplacedWidgets(feedbackWidgets(), {mMessageLabel, mSaveButton, mLoadButton, mOkButton});
    delete mCurrentCgatsLayout;
    mCurrentCgatsLayout = nullptr;
    // The layout entries go with their member: every layout the window and its loads stored.
}

Panel::References CCVMeasureBase::references()
{
    return {&mPaperColourMeasured, &mPaperColourDesired, &mPaperDesired,
            &mPaperMeasured,       mSolidDesired,        mSolidMeasured};
}

Panel::FeedbackWidgets CCVMeasureBase::feedbackWidgets()
{
    return {&mSampleIdLabel, &mDeviceCoordinatesFrame,
            mColumnHeader,   mSwatch,
            mLabLabel,       mColumnFrame,
            mDensityLabel,   mDotAreaLabel,
            mSctvLabel,      mDeltaEPSLabel,
            &mNotUsedLabel,  &mDeltaELabel,
            &mDeltaECaption};
}

CVMeasureFrameResultType CCVMeasureBase::getCVMeasureResult() const
{
    return mErrorHandler->hasError() ? CVMeasureFrameResultError : mResult;
}

QFrame* CCVMeasureBase::createMeasurementConditionFrame()
{
    QFrame* frame = Panel::createMeasurementConditionFrame();
    auto* box = static_cast<QVBoxLayout*>(frame->layout());
    // Neither aligned to the top nor ended by a stretch.
    box->setAlignment(Qt::Alignment());
    if (box->count() > 0 && box->itemAt(box->count() - 1)->spacerItem())
        delete box->takeAt(box->count() - 1);
    mPatchModeCheckBox = new QCheckBox(QStringLiteral("Patch Mode"));
    mPatchModeCheckBox->setChecked(false);
    box->insertWidget(0, mPatchModeCheckBox);
    return frame;
}

void CCVMeasureBase::show()
{
    mResult = CVMeasureFrameResultUndecided;
    QWidget::show();
}

int CCVMeasureBase::init()
{
    mOptionFlag1 = false;
    mOptionFlag2 = false;
    mShownInks.clear();
    mChannelInks.clear();
    mLayoutName.clear();
    mResult = CVMeasureFrameResultUndecided;
    mPaperColourMeasured = RGBValue(255, 255, 255);
    mPaperColourDesired = RGBValue(255, 255, 255);
    return 0;
}

int CCVMeasureBase::initAllControlls()
{
    initFeedbackControlls();
    Panel::createWindowControls(&mLoadButton, &mSaveButton, &mMessageLabel, &mOkButton);
    return 0;
}

int CCVMeasureBase::initFeedbackControlls()
{
    Panel::createFeedbackWidgets(feedbackWidgets());
    // The SCTV row stands before the percentage colour difference here.
    for (int c = 0; c < 2; ++c)
        moveRowBefore(mColumnFrame[c], mSctvLabel[c], mDeltaEPSLabel[c]);
    return 0;
}

int CCVMeasureBase::initSignals()
{
    if (mView)
        mConnections.push_back(ScopedConnection::createShared(
            mView->signalSelectionChanged.connect([this](unsigned int n) { onSelectionChanged(n); })));
    for (const auto& button : {std::make_pair(mSaveButton, &CCVMeasureBase::onMeasureExport),
                               std::make_pair(mOkButton, &CCVMeasureBase::onExitOK),
                               std::make_pair(mLoadButton, &CCVMeasureBase::onLoadMeasurement)})
        if (button.first)
            mConnections.push_back(Panel::onClicked(
                button.first, [this, handler = button.second](bool checked) { (this->*handler)(checked); }));
    return 0;
}

int CCVMeasureBase::setModel(const std::shared_ptr<Measure::Model>& model)
{
    return Panel::bindModel(mView, model, *mErrorHandler, "Measure::CCVMeasureBase::setModel", mModel);
}

void CCVMeasureBase::setDisplay(int sampleNr)
{
    if (!mModel || !mView || !mSampleIdLabel)
        return;
    const Panel::PatchView view =
        Panel::describePatch(*mModel, static_cast<unsigned int>(sampleNr), mView->measurementType1(),
                             mView->measurementType2(), mCurrentCgatsLayout, mChannelInks, references());
    Panel::showPatch(view, feedbackWidgets(), mInkChannelLabels);
    Panel::showDensityRule(*this, view.tristimulus);
}

void CCVMeasureBase::clearDisplay()
{
    if (mSampleIdLabel)
        Panel::showNoPatch(feedbackWidgets(), mInkChannelLabels);
}

int CCVMeasureBase::SelectBadSamples()
{
    if (mModel && mView)
        Panel::selectReferences(*mModel, mView->measurementType1(), mView->measurementType2(),
                                mCurrentCgatsLayout, mChannelInks, references());
    // The desired paper without spectrum: the page reads colours by the tristimulus rule.
    Panel::showDensityRule(*this, mPaperDesired.getNumMeasurements() > 0 && !mPaperDesired.hasSpectralData());
    return 1;
}

void CCVMeasureBase::clearAllMeasurements()
{
    if (mModel)
        Panel::clearMeasured(*mModel);
}

int CCVMeasureBase::UpdateDeviceCoordinatesPanel()
{
    Panel::updateDeviceCoordinates(*this, mDeviceCoordinatesFrame, mSampleIdLabel, mShownInks, mChannelInks,
                                   mInkChannelLabels,
                                   [this](const CVCALC_CInk& channelInk, const CVCALC_CInk& shownInk) {
                                       return CreateInkChannelWidget(channelInk, shownInk);
                                   });
    SelectBadSamples();
    return 0;
}

int CCVMeasureBase::LoadCGATSAsMeasurement(const char* fileName)
{
    const std::string f = function("LoadCGATSAsMeasurement");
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
        return mErrorHandler->AppendEvent(f.c_str(), 0, CErrorHandler::eInfo, false, "Error in AddLayoutFromCgats()");
    const std::vector<CVCALC_CInk> shownBefore = mShownInks, channelsBefore = mChannelInks;
    CVCALC_TCGats* madeDesired = nullptr;
    CVCALC_TCGats* madeMeasured = nullptr;
    const int made = CreateDesiredCGATSFromMeasurement(mFileName, chartOptions(), &madeDesired, &madeMeasured);
    std::unique_ptr<CVCALC_TCGats> desired(madeDesired), measured(madeMeasured);
    if (made != 0 || !desired || !measured)
        return mErrorHandler->AppendEvent(f.c_str(), -1, CErrorHandler::eInfo, false,
                                          "Error in CreateDesiredCGATS()");
    // The references hold 10 channels and one tint per channel ink: a wider chart is refused,
    // and the window keeps the ink lists of what it shows.
    const Panel::ChartContext context{mErrorHandler, mCurveSet, chartOptions(), kClass};
    if (const int refused = Panel::refuseWideCharts(context, *desired, *measured, mShownInks, mChannelInks,
                                                    shownBefore, channelsBefore))
        return refused;
    QCoreApplication::processEvents();

    const std::string instrument = Meter::meterName(GretagEyeOneIO);
    if (AddLayoutFromCgats(instrument.c_str(), layoutName.c_str(), desired.get()) != 0)
        return mErrorHandler->AppendEvent(f.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in AddLayoutFromCgats()");
    desired.release(); // the window holds it now
    QCoreApplication::processEvents();

    // The chart is built once, for the model with its measured values and the pane's settings.
    Panel::SceneRebuildHold oneRebuild(mView);
    if (loadLayout(layoutName, std::string()) < 0)
        return mErrorHandler->AppendEvent(f.c_str(), -1, CErrorHandler::eInfo, false, "Error in loadLayout()");
    QCoreApplication::processEvents();

    const int r = mModel->addCgats(Measured, measured.get());
    measured.reset();
    if (r != 0)
        return mErrorHandler->SetFormattedEvent(f.c_str(), -1, CErrorHandler::eError,
                                                "Error %d in mModel->addCgats()", r);
    QCoreApplication::processEvents();

    if (mSaveButton)
        mSaveButton->setEnabled(true);
    Panel::setUpViewPane(mView, true);
    oneRebuild.release();
    UpdateDeviceCoordinatesPanel();
    return 0;
}

int CCVMeasureBase::BrowseCGATSFileName(std::string& fileName)
{
    fileName.clear();
    // No filter is preselected here.
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Load Measured Data"), mLastFilePath,
                                                        tr("All files (*.*);;Cgats files(*.it8 *.txt)"));
    if (chosen.isEmpty())
        return -1;
    mLastFilePath = chosen;
    fileName = chosen.toUtf8().toStdString();
    return 0;
}

int CCVMeasureBase::loadLayout(const std::string& layoutName, const std::string& desiredName)
{
    const std::string f = function("loadLayout");
    // The layout shown before goes from the store before the new model is built, unless it is
    // the one to show: a file or an entry loaded again was just stored in its place.
    if (!mLayoutName.empty() && !Panel::sameLayoutName(mLayoutName, layoutName))
        mLayoutEntries.remove(mLayoutName);
    int made = 0;
    const std::shared_ptr<Model> model =
        Panel::modelForLayout(mLayoutEntries.storedName(layoutName), desiredName, mView, mColumnHeader[0],
                              640, 480, *mErrorHandler, f, made);
    if (!model)
        return made;
    if (setModel(model) < 0)
        return mErrorHandler->AppendFormattedEvent(f.c_str(), 0, CErrorHandler::eInfo, false,
                                                   "Error in setModel() file %s", layoutName.c_str());
    mLayoutName = layoutName;
    return 0;
}

int CCVMeasureBase::CreateDesiredCGATSFromMeasurement(const std::string& fileName, int options,
                                                      CVCALC_TCGats** desired, CVCALC_TCGats** measured)
{
    const std::string f = function("CreateDesiredCGATSFromMeasurement");
    *desired = nullptr;
    *measured = nullptr;
    const CorvaneCalculator::CVCALC_CSetup* setup = mCurveSet ? mCurveSet->GetActiveSetup() : nullptr;
    const int r = setup ? setup->CreateCGATSLayoutAndDesiredFromMeasurement(fileName.c_str(), options, desired,
                                                                            measured, mChannelInks)
                        : -1;
    if (r < 0 || !*desired || !*measured) {
        delete *desired;
        delete *measured;
        *desired = *measured = nullptr;
        return mErrorHandler->AppendEvent(
            f.c_str(), 0, CErrorHandler::eInfo, false,
            "Error in mCurveSet->GetActiveSetup()->CreateCGATSDesiredFromMeasurement()");
    }
    (*measured)->getInksInCGATS(mShownInks, nullptr, false);
    return 0;
}

int CCVMeasureBase::CreateDesiredCGATSFromLayout(const std::string& layoutFileName, int options,
                                                 CVCALC_TCGats** desired)
{
    const std::string f = function("CreateDesiredCGATSFromLayout");
    *desired = nullptr;
    const CVCALC_TCGats layout(layoutFileName.c_str(), mErrorHandler);
    const CorvaneCalculator::CVCALC_CSetup* setup = mCurveSet ? mCurveSet->GetActiveSetup() : nullptr;
    const int r = setup ? setup->SetCGATSDesiredValues(layout, options, desired, mShownInks) : -1;
    if (r < 0 || !*desired) {
        delete *desired;
        *desired = nullptr;
        return mErrorHandler->AppendEvent(f.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mCurveSet->GetActiveSetup()->SetCGATSDesiredSampleValues()");
    }
    layout.getInksInCGATS(mChannelInks, nullptr, false);
    if (layout.GetInkSetNumber() == -1)
        (*desired)->SetInkSet(-1);
    return 0;
}

int CCVMeasureBase::AddLayoutFromCgats(const char* instrument, const char* layoutName, CVCALC_TCGats* chart)
{
    delete mCurrentCgatsLayout;
    mCurrentCgatsLayout = nullptr;
    if (!chart)
        return mErrorHandler->SetEvent(function("AddLayoutFromCgats").c_str(), -1, CErrorHandler::eError,
                                       "No chart to add as layout");
    const Panel::ChartContext context{mErrorHandler, mCurveSet, chartOptions(), kClass};
    const int r = mLayoutEntries.add(context, instrument, layoutName ? layoutName : "", *chart);
    if (r != 0)
        return r;
    mCurrentCgatsLayout = chart;
    return 0;
}

int CCVMeasureBase::doSaveCgats(const std::string& fileName, const std::string& layoutName, bool& inksChanged)
{
    const std::string f = function("doSaveCgats");
    if (!mCurrentCgatsLayout || !mModel)
        return mErrorHandler->SetEvent(f.c_str(), -1, CErrorHandler::eError, "No Layout");
    std::vector<std::shared_ptr<TOneMeasurement>> measurements;
    for (Model::Iterator it = mModel->iterator(DefaultLayout); !it.end(); ++it)
        measurements.push_back(it.sample().measurement(Measured).measurement());
    const CorvaneCalculator::CVCALC_CSetup* setup = mCurveSet ? mCurveSet->GetActiveSetup() : nullptr;
    const std::vector<CVCALC_CInk> setupInks = setup ? setup->GetInks(false) : std::vector<CVCALC_CInk>();
    CVCALC_TCGats* made = nullptr;
    const int mapInks = mCurrentCgatsLayout->GetInkSetNumber() == -1 ? 1 : 0;
    const int r = mCurrentCgatsLayout->MergeCGATSData(nullptr, measurements, mapInks, &setupInks, false, false,
                                                      &made);
    std::unique_ptr<CVCALC_TCGats> measuredData(made);
    if (r != 0 || !measuredData)
        return mErrorHandler->AppendEvent(f.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mCurrentCgatsLayout->MergeCGATSData()");
    CVCALC_TCGats::TInfoTags tags = measuredData->getInfoTags();
    tags.fileDescriptor = "Automatic Measurement - Layout: " + layoutName + " - Trevalle 18.0 Build 64";
    tags.originator = "Trevalle press measurement";
    measuredData->setInfoTags(tags);
    if (measuredData->SaveAs(fileName.c_str()) != 0)
        return mErrorHandler->AppendEvent(f.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in MeasuredData->SaveAs()");
    std::vector<CVCALC_CInk> saved, held;
    measuredData->getInksInCGATS(saved, nullptr, false);
    mCurrentCgatsLayout->getInksInCGATS(held, nullptr, false);
    inksChanged = Panel::inksChanged(saved, held);
    return 0;
}

QWidget* CCVMeasureBase::CreateInkChannelWidget(const CVCALC_CInk& channelInk, const CVCALC_CInk& shownInk)
{
    return Panel::createInkChannelWidget(channelInk, shownInk);
}

void CCVMeasureBase::SetPaperBackground(int which)
{
    if (!mView)
        return;
    const RGBValue& colour = which == 1 ? mPaperColourDesired : mPaperColourMeasured;
    mView->setBackgroundBrush(QBrush(*colour.color(), Qt::SolidPattern));
}

int CCVMeasureBase::addMeasurementToColorSample(const CVCALC_CInk& ink, const Measure::Measurement& measurement,
                                                CorvaneCalculator::CVCALC_CColorSample& sample)
{
    return Panel::addMeasurementToColorSample(ink, measurement, sample);
}

void CCVMeasureBase::onLoadMeasurement(bool)
{
    LoadCGATSAsMeasurement(nullptr);
}

void CCVMeasureBase::onSelectionChanged(unsigned int sampleNr)
{
    setDisplay(static_cast<int>(sampleNr));
}

void CCVMeasureBase::onMeasureExport(bool)
{
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Export Measurement Data"), QString(),
                                                        tr("Cgats file(*.it8 *.txt)"));
    if (chosen.isEmpty())
        return;
    mLastFilePath = chosen;
    bool changed = false;
    doSaveCgats(chosen.toUtf8().toStdString(), mLayoutName, changed);
}

void CCVMeasureBase::onExitOK(bool)
{
    mResult = CVMeasureFrameResultOK;
    close();
}

} // namespace Measure
