// The stored-measurement panel: a read-only window onto a measurement file written earlier, with
// load, save and OK; it measures nothing.
#pragma once

#include <Ubrisset/HVNAutoMeasureBase.h>

namespace Measure {

class UBRISSET_EXPORT HVNAutoMeasureInfoFrame : public HVNAutoMeasureBase {
public:
    // The file name is not used: the file is given to show.
    HVNAutoMeasureInfoFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                            CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                            CorvaneCalculator::CVCALC_CMeasurement* measurement, const char* fileName);
    ~HVNAutoMeasureInfoFrame() override;

    using HVNAutoMeasureBase::show;
    // Shows the window, then loads the file when one is named.
    virtual void show(const char* fileName);

protected:
    int init() override;
    int initAllControlls() override;
    // The base load; a failure is shown in a message box and then cleared from the handler.
    // The window title becomes the file's name, also after a failure.
    int LoadCGATSAsMeasurement(const char* fileName) override;
    virtual int layoutWindow();

    QLabel* mInfoLabel;
};

} // namespace Measure
