#include "LoopEndFixture.h"

#include <HalvornWizard/HVN_CopyLinearizationJobs.h>
#include <HalvornWizard/HVN_InksCopyToTable.h>

#include <HalvornCore/HVN_ApplicationContext.h>

#include <Brimtal/Brimtal.h>
#include <Zentrofar/ScreenServerProxy.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace HalvornTest {

using namespace Halvic;

QComboBox* openOriginEditor(HVN_InksCopyToTable& table, int row)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QRect cell = table.visualRect(table.model()->index(row, 3));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QComboBox* box : table.viewport()->findChildren<QComboBox*>())
        if (box->isVisible() && box->property("row").toInt() == row)
            return box;
    return nullptr;
}

void LoopEnd::SetUp()
{
    Installation::SetUp();
    // The ink database comes with the colour-management library.
    ASSERT_TRUE(CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true));
    HVN_ApplicationContext::setScreenServices(nullptr, std::make_shared<ScreenServerProxy>("localhost"));
    record.name = "Film 1";
    record.curveSetName = "TQZ_Film_1";
    record.inkSetName = "CMYK";
    record.makePrintUnitsFromInkSet();
    ASSERT_EQ(record.printUnits.size(), 4u);
    for (PrintingConditionPrintUnit& unit : record.printUnits) {
        unit.screenTechnologyData.screenType = "AM";
        unit.screenTechnologyData.screenRuling = 150;
    }
    setCopyStageCompletion([this](HVN_PrintingCondition& changed, const CompletenessData& step) {
        completedSteps.push_back(step.stageStep());
        completedOnWorker = std::this_thread::get_id() != guiThread;
        for (const auto& [target, source] : changed.copyLinearizationFrom) {
            changed.printUnits.at(target).screenName = changed.printUnits.at(source).screenName;
            changed.printUnits.at(target).screenTechnologyData = changed.printUnits.at(source).screenTechnologyData;
        }
        if (failure)
            throw *failure;
    });
}

void LoopEnd::TearDown()
{
    setCopyStageCompletion({});
    HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
    Installation::TearDown();
}

void LoopEnd::linearize(const std::set<int>& units)
{
    for (int unit : units) {
        record.printUnits.at(unit).screenName = "C";
        record.printUnits.at(unit).screenTechnologyData.screenRuling = 133;
    }
}

}  // namespace HalvornTest
