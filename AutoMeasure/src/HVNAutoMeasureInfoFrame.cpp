// The stored-measurement panel: its layout, showing a file and the load with its message box.
#include <Ubrisset/HVNAutoMeasureInfoFrame.h>

#include "LocalText.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <Brimtal/CErrorHandler.h>
#include <Ivrolek/View.h>

#include "PanelDisplay.h"
#include "PanelWindow.h"

namespace Measure {

HVNAutoMeasureInfoFrame::HVNAutoMeasureInfoFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                                                 CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                                                 CorvaneCalculator::CVCALC_CMeasurement* measurement,
                                                 const char* fileName)
    : HVNAutoMeasureBase(errorHandler, curveSet, measurement), mInfoLabel(nullptr)
{
    (void)fileName;
    setWindowTitle(Panel::localText("Measurement View"));
    HVNAutoMeasureInfoFrame::init();
    initAllControlls();
    layoutWindow();
    initSignals();
}

HVNAutoMeasureInfoFrame::~HVNAutoMeasureInfoFrame() = default;

void HVNAutoMeasureInfoFrame::show(const char* fileName)
{
    HVNAutoMeasureBase::show();
    if (fileName)
        LoadCGATSAsMeasurement(fileName);
}

int HVNAutoMeasureInfoFrame::init()
{
    mOptionFlag1 = false;
    mOptionFlag2 = false;
    return 0;
}

int HVNAutoMeasureInfoFrame::initAllControlls()
{
    HVNAutoMeasureBase::initAllControlls();
    mInfoLabel = new QLabel(QString());
    return 0;
}

int HVNAutoMeasureInfoFrame::layoutWindow()
{
    Panel::StoredMeasurementWidgets widgets{mSaveButton, mLoadButton, mOkButton, mMessageLabel, mInfoLabel,
                                            mDeviceCoordinatesFrame, mColumnFrame[0], mColumnFrame[1],
                                            createMeasurementConditionFrame(), mView};
    setLayout(Panel::storedMeasurementLayout(widgets));
    return 0;
}

int HVNAutoMeasureInfoFrame::LoadCGATSAsMeasurement(const char* fileName)
{
    return Panel::finishStoredMeasurementLoad(*this, HVNAutoMeasureBase::LoadCGATSAsMeasurement(fileName),
                                              mFileName, *mErrorHandler);
}

} // namespace Measure
