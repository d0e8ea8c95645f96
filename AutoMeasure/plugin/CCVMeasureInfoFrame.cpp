// The plug-in's stored-measurement window: its layout, showing a file and the load with its
// message box.
#include "CCVMeasureInfoFrame.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Ivrolek/View.h>

#include "PanelDisplay.h"
#include "PanelWindow.h"

namespace Measure {

namespace {

// A file as it is now: its size and time of change, or nothing when they cannot be read.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    bool known = false;
    bool operator==(const FileStamp& other) const
    {
        return known && other.known && size == other.size && time == other.time;
    }
};

FileStamp stampOf(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::u8path(fileName);
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
        return FileStamp();
    stamp.time = std::filesystem::last_write_time(path, error);
    stamp.known = !error;
    return stamp;
}

} // namespace

// The charts of a file canShowFile read, and the ink lists they gave the window: the load that
// follows takes them rather than reading and computing the file once more.
struct CCVMeasureInfoFrame::CheckedFile {
    std::string fileName;
    int options = 0;
    FileStamp stamp;
    std::unique_ptr<CorvaneCalculator::CVCALC_TCGats> desired, measured;
    std::vector<CorvaneCalculator::CVCALC_CInk> shownInks, channelInks;
};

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
    mChecked.reset();
    if (!fileName)
        return false;
    const FileStamp stamp = stampOf(fileName);
    CorvaneCalculator::CVCALC_TCGats* desired = nullptr;
    CorvaneCalculator::CVCALC_TCGats* measured = nullptr;
    const int made = CreateDesiredCGATSFromMeasurement(fileName, chartOptions(), &desired, &measured);
    std::unique_ptr<CorvaneCalculator::CVCALC_TCGats> madeDesired(desired), madeMeasured(measured);
    const bool showable = made == 0 && desired && measured && !mErrorHandler->hasError();
    if (showable && stamp.known)
        mChecked.reset(new CheckedFile{fileName, chartOptions(), stamp, std::move(madeDesired),
                                       std::move(madeMeasured), mShownInks, mChannelInks});
    return showable;
}

int CCVMeasureInfoFrame::CreateDesiredCGATSFromMeasurement(const std::string& fileName, int options,
                                                           CorvaneCalculator::CVCALC_TCGats** desired,
                                                           CorvaneCalculator::CVCALC_TCGats** measured)
{
    const std::unique_ptr<CheckedFile> checked = std::move(mChecked);
    if (checked && checked->fileName == fileName && checked->options == options &&
        checked->stamp == stampOf(fileName)) {
        *desired = checked->desired.release();
        *measured = checked->measured.release();
        mShownInks = checked->shownInks;
        mChannelInks = checked->channelInks;
        return 0;
    }
    return CCVMeasureBase::CreateDesiredCGATSFromMeasurement(fileName, options, desired, measured);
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
