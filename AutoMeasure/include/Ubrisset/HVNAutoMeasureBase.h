// The measuring panel base: one chart in the chart view, the desired and measured values of the
// selected patch, its ink values, and buttons to load, save and close. Every failure is recorded
// in the curve set's error handler; nothing is thrown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Ivrolek/Values.h>
#include <Ubrisset/CVMeasureFrameResultType.h>
#include <Ubrisset/Ubrisset_export.h>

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
class LayoutEntries;
struct References;
} // namespace Panel

class Measurement;
class Model;
class View;

// Lives on the GUI thread. The derived panel's constructor calls initAllControlls, its own
// layoutWindow and initSignals, in this order.
class UBRISSET_EXPORT HVNAutoMeasureBase : public QWidget {
public:
    // The reference arrays hold this many ink channels; a chart with more is refused at load.
    static const int kMaxInkChannels = 10;

    // None of the three is owned; the handler and the curve set must outlive the panel.
    HVNAutoMeasureBase(CorvaneCalculator::CErrorHandler* errorHandler,
                       CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                       CorvaneCalculator::CVCALC_CMeasurement* measurement);
    // Removes the layouts this panel and its loads added to the layout store.
    ~HVNAutoMeasureBase() override;

    // 1 while the error handler holds an error, else the stored result.
    virtual CVMeasureFrameResultType getCVMeasureResult() const;
    // The measurement condition and metric preferences; owned by the caller's layout.
    virtual QFrame* createMeasurementConditionFrame();
    // Result back to 0, then shown.
    virtual void show();

protected:
    virtual int init();
    virtual int initAllControlls();
    virtual int initFeedbackControlls();
    virtual int initSignals();
    // 0, or the event number (-100) when the view is in error or refuses the model.
    virtual int setModel(const std::shared_ptr<Measure::Model>& model);
    virtual void setDisplay(int sampleNr);
    // The feedback panels as before any patch was shown.
    void clearDisplay();
    // Paper and solid references from the whole model; always 1.
    virtual int SelectBadSamples();
    // Rebuilds the ink-values page, then the references; always 0.
    virtual int UpdateDeviceCoordinatesPanel();
    // A measured file (null: the user chooses) as chart and measurement: 0, 1 when the choice
    // was cancelled, else the event number.
    virtual int LoadCGATSAsMeasurement(const char* fileName);
    // 0 chosen, -1 cancelled.
    virtual int BrowseCGATSFileName(std::string& fileName);
    virtual int loadLayout(const std::string& layoutName, const std::string& desiredName);
    virtual int doSaveCgats(const std::string& fileName, const std::string& layoutName, bool& inksChanged,
                            std::vector<CorvaneCalculator::CVCALC_CInk>& inks, std::string& targetType,
                            std::string& fileDescriptor);
    virtual QWidget* CreateInkChannelWidget(const CorvaneCalculator::CVCALC_CInk& channelInk,
                                            const CorvaneCalculator::CVCALC_CInk& shownInk);
    // 1: the desired paper colour, else the measured one, as the chart view's background.
    virtual void SetPaperBackground(int which);
    virtual void clearAllMeasurements();

    // Stores the chart as the panel's layout of that name (replacing the panel's own, never
    // another panel's) and holds it.
    int AddLayoutFromCgats(const char* instrument, const char* layoutName,
                           std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> chart);
    int CreateDesiredCGATSFromLayout(const CorvaneCalculator::CVCALC_TCGats* layout,
                                     std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>& desired);
    int CreateDesiredCGATSFromMeasurement(const std::string& fileName,
                                          std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>& desired,
                                          std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>& measured);
    // 0 when the measurement holds no data, else 1 (the sample gains it when it converts).
    static int addMeasurementToColorSample(const CorvaneCalculator::CVCALC_CInk& ink,
                                           const Measure::Measurement& measurement,
                                           CorvaneCalculator::CVCALC_CColorSample& sample);
    // Every layout the panel stores goes through these; a layout is read from the store by the
    // name it is stored under.
    Panel::LayoutEntries& layoutEntries() { return *mLayoutEntries; }
    std::string storedLayoutName(const std::string& layoutName) const;

    Measure::View* mView;
    std::shared_ptr<Measure::Model> mModel;
    QString mLastFilePath;
    QLabel* mSampleIdLabel;
    QFrame* mDeviceCoordinatesFrame;
    // Index 0 the desired column, 1 the measured column.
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
    std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> mCurrentCgatsLayout;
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

    // The chart options of the setup's chart operations.
    int chartOptions() const { return (mOptionFlag1 ? 2 : 0) + (mOptionFlag2 ? 1 : 0); }

    // Destroying the panel disconnects the view's selection and the buttons.
    std::vector<std::shared_ptr<ScopedConnection>> mConnections;
    std::unique_ptr<Panel::LayoutEntries> mLayoutEntries;
};

} // namespace Measure
