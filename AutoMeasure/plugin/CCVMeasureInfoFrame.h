// The plug-in's stored-measurement window: a read-only window onto a measurement file written
// earlier, with load, save and OK; it measures nothing.
#pragma once

#include <memory>

#include "CCVMeasureBase.h"

namespace Measure {

class CCVMeasureInfoFrame : public CCVMeasureBase {
public:
    // The file name is not used: the file is given to show.
    CCVMeasureInfoFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                        CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                        CorvaneCalculator::CVCALC_CMeasurement* measurement, const char* fileName);
    ~CCVMeasureInfoFrame() override;

    using CCVMeasureBase::show;
    // Shows the window, then loads the file when one is named.
    virtual void show(const char* fileName);
    // Whether the file reads as a measurement the window can show, without showing anything; on
    // false the reason is pending in the error handler.
    bool canShowFile(const char* fileName);

protected:
    int init() override;
    int initAllControlls() override;
    // The base load; a failure is shown in a message box and then cleared from the handler.
    int LoadCGATSAsMeasurement(const char* fileName) override;
    virtual int layoutWindow();
    // The charts canShowFile made, when the load that follows it asks for the same file as it
    // was then; otherwise the base's.
    int CreateDesiredCGATSFromMeasurement(const std::string& fileName, int options,
                                          CorvaneCalculator::CVCALC_TCGats** desired,
                                          CorvaneCalculator::CVCALC_TCGats** measured) override;

    QLabel* mInfoLabel;

private:
    struct CheckedFile;
    // What canShowFile made, for the one load that follows it.
    std::unique_ptr<CheckedFile> mChecked;
};

} // namespace Measure
