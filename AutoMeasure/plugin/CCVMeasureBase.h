// The window base of the press-measuring plug-in: the measuring panel base on a main window of
// its own, with a "Patch Mode" box in the measurement condition frame and an owned chart. Every
// failure is recorded in the curve set's error handler; nothing is thrown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>

#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Ivrolek/Values.h>
#include <Ubrisset/CVMeasureFrameResultType.h>

#include "LayoutEntries.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class ScopedConnection;

namespace CorvaneCalculator {
class CErrorHandler;
class CVCALC_CCVCurveSet;
class CVCALC_CMeasurement;
class CVCALC_TCGats;
} // namespace CorvaneCalculator

namespace Measure {

namespace Panel {
struct FeedbackWidgets;
struct References;
} // namespace Panel

class Measurement;
class Model;
class View;

// Lives on the GUI thread. The derived window's constructor calls initAllControlls, its own
// layoutWindow and initSignals, in this order.
class CCVMeasureBase : public QMainWindow {
public:
    static const int kMaxInkChannels = 10;

    // None of the three is owned; the handler and the curve set must outlive the window.
    CCVMeasureBase(CorvaneCalculator::CErrorHandler* errorHandler,
                   CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                   CorvaneCalculator::CVCALC_CMeasurement* measurement);
    // Deletes the held chart and removes the layouts this window and its loads added to the
    // layout store.
    ~CCVMeasureBase() override;

    // 1 while the error handler holds an error, else the stored result.
    virtual CVMeasureFrameResultType getCVMeasureResult() const;
    virtual QFrame* createMeasurementConditionFrame();
    // Result back to 0, then shown.
    virtual void show();

protected:
    virtual int init();
    virtual int initAllControlls();
    virtual int initFeedbackControlls();
    virtual int initSignals();
    virtual int setModel(const std::shared_ptr<Measure::Model>& model);
    virtual void setDisplay(int sampleNr);
    // The feedback panels as before any patch was shown.
    void clearDisplay();
    virtual int SelectBadSamples();
    virtual void clearAllMeasurements();
    virtual int UpdateDeviceCoordinatesPanel();
    // A measured file (null: the user chooses): 0, 1 when the choice was cancelled, else the
    // event number.
    virtual int LoadCGATSAsMeasurement(const char* fileName);
    // 0 chosen, -1 cancelled.
    virtual int BrowseCGATSFileName(std::string& fileName);
    virtual int loadLayout(const std::string& layoutName, const std::string& desiredName);
    // The caller owns the charts made.
    virtual int CreateDesiredCGATSFromMeasurement(const std::string& fileName, int options,
                                                  CorvaneCalculator::CVCALC_TCGats** desired,
                                                  CorvaneCalculator::CVCALC_TCGats** measured);
    virtual int CreateDesiredCGATSFromLayout(const std::string& layoutFileName, int options,
                                             CorvaneCalculator::CVCALC_TCGats** desired);
    // Takes the chart over on success; on failure the caller still owns it. The chart is stored
    // as the window's layout of that name (replacing the window's own, never another window's).
    virtual int AddLayoutFromCgats(const char* instrument, const char* layoutName,
                                   CorvaneCalculator::CVCALC_TCGats* chart);
    virtual int doSaveCgats(const std::string& fileName, const std::string& layoutName, bool& inksChanged);
    virtual QWidget* CreateInkChannelWidget(const CorvaneCalculator::CVCALC_CInk& channelInk,
                                            const CorvaneCalculator::CVCALC_CInk& shownInk);
    virtual void SetPaperBackground(int which);

    static int addMeasurementToColorSample(const CorvaneCalculator::CVCALC_CInk& ink,
                                           const Measure::Measurement& measurement,
                                           CorvaneCalculator::CVCALC_CColorSample& sample);

    // The chart options of the setup's chart operations.
    int chartOptions() const { return (mOptionFlag1 ? 2 : 0) + (mOptionFlag2 ? 1 : 0); }
    // Every layout the window stores goes through these; a layout is read from the store by the
    // name it is stored under.
    Panel::LayoutEntries& layoutEntries() { return mLayoutEntries; }

    Measure::View* mView;
    std::shared_ptr<Measure::Model> mModel;
    QString mLastFilePath;
    QLabel* mSampleIdLabel;
    QFrame* mDeviceCoordinatesFrame;
    QLabel* mColumnHeader[2];
    QLabel* mSwatch[2];
    QLabel* mLabLabel[2][3];
    QFrame* mColumnFrame[2];
    QLabel* mDensityLabel[2];
    QLabel* mDotAreaLabel[2];
    QLabel* mSctvLabel[2];
    QLabel* mDeltaEPSLabel[2];
    QLabel* mNotUsedLabel;
    QLabel* mDeltaELabel;
    QLabel* mDeltaECaption;
    std::vector<QLabel*> mInkChannelLabels;
    QLabel* mMessageLabel;
    QPushButton* mSaveButton;
    QPushButton* mLoadButton;
    QPushButton* mOkButton;
    QCheckBox* mPatchModeCheckBox;
    Measure::RGBValue mPaperColourMeasured;
    Measure::RGBValue mPaperColourDesired;
    CorvaneCalculator::CVCALC_CColorSample mPaperDesired;
    CorvaneCalculator::CVCALC_CColorSample mPaperMeasured;
    CorvaneCalculator::CVCALC_CColorSample mSolidDesired[kMaxInkChannels];
    CorvaneCalculator::CVCALC_CColorSample mSolidMeasured[kMaxInkChannels];
    CorvaneCalculator::CErrorHandler* mErrorHandler;
    CorvaneCalculator::CVCALC_CCVCurveSet* mCurveSet;
    CorvaneCalculator::CVCALC_CMeasurement* mMeasurement;
    std::vector<CorvaneCalculator::CVCALC_CInk> mShownInks;
    std::vector<CorvaneCalculator::CVCALC_CInk> mChannelInks;
    CVMeasureFrameResultType mResult;
    CorvaneCalculator::CVCALC_TCGats* mCurrentCgatsLayout;
    std::string mLayoutName;
    std::string mFileName;
    bool mOptionFlag1;
    bool mOptionFlag2;

private:
    // The widgets and references the panel library's display work fills.
    Panel::FeedbackWidgets feedbackWidgets();
    Panel::References references();

    void onLoadMeasurement(bool);
    void onSelectionChanged(unsigned int sampleNr);
    void onMeasureExport(bool);
    void onExitOK(bool);

    std::vector<std::shared_ptr<ScopedConnection>> mConnections;
    Panel::LayoutEntries mLayoutEntries;
};

} // namespace Measure
