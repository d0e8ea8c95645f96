// The plug-in's stored-measurement window: its layout, showing a file and the load with its
// message box.
#include "CCVMeasureInfoFrame.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Ivrolek/View.h>

#include "PanelDisplay.h"
#include "PanelWindow.h"

namespace Measure {

CCVMeasureInfoFrame::CCVMeasureInfoFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                                         CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                                         CorvaneCalculator::CVCALC_CMeasurement* measurement, const char* fileName)
    : CCVMeasureBase(errorHandler, curveSet, measurement), mInfoLabel(nullptr)
{
    (void)fileName;
    setWindowTitle(tr("Measurement View"));
    CCVMeasureInfoFrame::init();
    initAllControlls();
    layoutWindow();
    initSignals();
}

CCVMeasureInfoFrame::~CCVMeasureInfoFrame() = default;

void CCVMeasureInfoFrame::show(const char* fileName)
{
    CCVMeasureBase::show();
    if (fileName)
        LoadCGATSAsMeasurement(fileName);
}

bool CCVMeasureInfoFrame::canShowFile(const char* fileName)
{
    if (!fileName)
        return false;
    CorvaneCalculator::CVCALC_TCGats* desired = nullptr;
    CorvaneCalculator::CVCALC_TCGats* measured = nullptr;
    const int made = CreateDesiredCGATSFromMeasurement(fileName, chartOptions(), &desired, &measured);
    const std::unique_ptr<CorvaneCalculator::CVCALC_TCGats> madeDesired(desired), madeMeasured(measured);
    return made == 0 && desired && measured && !mErrorHandler->hasError();
}

int CCVMeasureInfoFrame::init()
{
    mOptionFlag1 = false;
    mOptionFlag2 = false;
    return 0;
}

int CCVMeasureInfoFrame::initAllControlls()
{
    CCVMeasureBase::initAllControlls();
    mInfoLabel = new QLabel(QString());
    return 0;
}

int CCVMeasureInfoFrame::layoutWindow()
{
    Panel::StoredMeasurementWidgets widgets{mSaveButton, mLoadButton, mOkButton, mMessageLabel, mInfoLabel,
                                            mDeviceCoordinatesFrame, mColumnFrame[0], mColumnFrame[1],
                                            createMeasurementConditionFrame(), mView};
    auto* central = new QWidget;
    central->setLayout(Panel::storedMeasurementLayout(widgets));
    setCentralWidget(central);
    return 0;
}

int CCVMeasureInfoFrame::LoadCGATSAsMeasurement(const char* fileName)
{
    return Panel::finishStoredMeasurementLoad(*this, CCVMeasureBase::LoadCGATSAsMeasurement(fileName),
                                              mFileName, *mErrorHandler);
}

} // namespace Measure
