// The plug-in's stored-measurement window: its layout, showing a file and the load with its
// message box.
#include "CCVMeasureInfoFrame.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <Brimtal/CErrorHandler.h>
#include <Ivrolek/View.h>

namespace Measure {

CCVMeasureInfoFrame::CCVMeasureInfoFrame(CorvaneCalculator::CErrorHandler* errorHandler,
                                         CorvaneCalculator::CVCALC_CCVCurveSet* curveSet,
                                         CorvaneCalculator::CVCALC_CMeasurement* measurement, const char* fileName)
    : CCVMeasureBase(errorHandler, curveSet, measurement), mInfoLabel(nullptr)
{
    (void)fileName;
    setWindowTitle(tr("Measurement View"));
    mOptionFlag1 = false;
    mOptionFlag2 = false;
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
    auto* buttonsFrame = new QFrame;
    buttonsFrame->setFrameStyle(0x32);
    buttonsFrame->setMinimumHeight(100);
    auto* buttonsBox = new QVBoxLayout(buttonsFrame);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(mSaveButton);
    buttonRow->addWidget(mLoadButton);
    buttonsBox->addLayout(buttonRow);
    buttonsBox->addWidget(mMessageLabel);
    buttonsBox->addStretch();

    auto* okFrame = new QFrame;
    okFrame->setFrameStyle(QFrame::NoFrame);
    auto* okRow = new QHBoxLayout(okFrame);
    okRow->addWidget(mOkButton);
    okRow->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(mDeviceCoordinatesFrame, 0, 0, 1, 2);
    grid->addWidget(mColumnFrame[0], 1, 0, 1, 1);
    grid->addWidget(mColumnFrame[1], 1, 1, 1, 1);
    grid->addWidget(createMeasurementConditionFrame(), 2, 0, 1, 2);
    grid->addWidget(buttonsFrame, 3, 0, 1, 2);
    grid->addWidget(okFrame, 4, 1, 1, 1, Qt::AlignRight);
    grid->setRowStretch(5, 1);

    auto* viewBox = new QVBoxLayout;
    if (mView)
        viewBox->addWidget(mView);
    auto* mainRow = new QHBoxLayout;
    mainRow->addLayout(viewBox);
    mainRow->addLayout(grid);

    auto* infoForm = new QFormLayout;
    infoForm->addRow(mInfoLabel);
    auto* infoRow = new QHBoxLayout;
    infoRow->addLayout(infoForm);
    infoRow->addStretch();

    auto* central = new QWidget;
    auto* whole = new QVBoxLayout(central);
    whole->addLayout(infoRow);
    whole->addLayout(mainRow);
    setCentralWidget(central);
    return 0;
}

int CCVMeasureInfoFrame::LoadCGATSAsMeasurement(const char* fileName)
{
    const int r = CCVMeasureBase::LoadCGATSAsMeasurement(fileName);
    if (r < 0) {
        QMessageBox box;
        box.setText(QStringLiteral("Error in loading CGATS measurement file."));
        box.setInformativeText(QStringLiteral("%1").arg(QString::fromUtf8(mErrorHandler->GetEventString())));
        box.setStandardButtons(QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        box.exec();
        mErrorHandler->ClearEvent();
    }
    if (r > 0)
        return r;
    setWindowTitle(QString::fromUtf8(mFileName.c_str()));
    return 0;
}

} // namespace Measure
