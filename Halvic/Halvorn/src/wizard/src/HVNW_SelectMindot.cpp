#include <HalvornWizard/HVNW_SelectMindot.h>

#include <HalvornWizard/HVN_InfoDetails.h>
#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_InkSwatch.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementAnalyser.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Lumidra/Types.h>
#include <Quarnibel/HVNScreenSelector.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWizard>

#include <algorithm>

#include "WizardTexts.h"

namespace Halvic {

namespace {

QLabel* imageLabel(const char* file)
{
    auto* label = new QLabel;
    const std::string path = getResourceFilePath(file);
    if (!path.empty())
        label->setPixmap(QPixmap(QString::fromStdString(path)));
    return label;
}

const char* rejectReasonKey(int reason)
{
    switch (reason) {
    case 2: return "hvn.rejectedNotPossible";
    case 3: return "hvn.rejectedUnstableMinDot";
    case 4: return "hvn.rejectedFMHighlights";
    case 5: return "hvn.rejectedOutlier";
    default: return nullptr;
    }
}

void disableSaveAndQuit(QWizard* wizard)
{
    if (wizard)
        if (QAbstractButton* button = wizard->button(QWizard::CustomButton1))
            button->setEnabled(false);
}

// The analysis's and the selector's exceptions reach the operator; the page stays usable.
template <typename F> bool shown(F&& action)
{
    try {
        action();
        return true;
    } catch (const HVN_Exception& e) {
        showErrorMessage("hvn." + e.getMessage(), e.getDetail(), false);
    } catch (...) {
        showErrorMessage("hvn.init_error", "hvn.error_missing_data", true);
    }
    return false;
}

}  // namespace

HVNW_SelectMindot::HVNW_SelectMindot(HVN_PrintingCondition* record, const std::string& technology)
    : HVN_WizardStep(record), screenTechnology(technology)
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.select_mindot_descr")));
    contentLayout->addSpacing(5);

    form = new QFormLayout;
    form->setContentsMargins(50, 10, 0, 0);
    separationWidget = createInkSwatch(*record);
    form->addRow(wizardText("hvn.select_mindot_separation") + ":", separationWidget);
    screenLabel = new QLabel(QString::fromStdString(screenTechnology));
    form->addRow(wizardText("hvn.select_mindot_screen") + ":", screenLabel);
    contentLayout->addLayout(form);

    strip = new HVN_MinDotControlStrip;
    strip->setMinimumSize(600, 300);
    connect(strip, &HVN_MinDotControlStrip::selectionChanged, this, &HVNW_SelectMindot::updateDotPopAndMinDot);
    contentLayout->addWidget(strip);
    contentLayout->addWidget(new QLabel(wizardText("hvn.select_mindot_legend")));
    contentLayout->addSpacing(5);

    rejectBox = new QCheckBox(wizardText("hvn.select_mindot_reject"));
    connect(rejectBox, &QCheckBox::clicked, this, [this] { onRejectClicked(); });
    contentLayout->addWidget(rejectBox);
    contentLayout->addSpacing(5);
    contentLayout->addWidget(new QLabel(wizardText("hvn.select_mindot_action")));
    contentLayout->addStretch();

    auto* measure = new QHBoxLayout;
    measure->addWidget(imageLabel("info.png"));
    auto* measureLabel = new QLabel(wizardText("hvn.select_mindot_measure"));
    connect(measureLabel, &QLabel::linkActivated, this, &HVNW_SelectMindot::onLinkActivated);
    measure->addWidget(measureLabel);
    measure->addStretch();
    contentLayout->addLayout(measure);

    auto* mindot = new QLabel(HVN_InfoDetails::header("hvn.info.mindot") +
                              wizardText("hvn.info.mindot_description") + "<br>");
    mindot->setWordWrap(true);
    connect(mindot, &QLabel::linkActivated, this, &HVNW_SelectMindot::onLinkActivated);
    sidePanelLayout->addWidget(mindot);
    auto* populations = new QLabel(HVN_InfoDetails::header("hvn.info.dot_population_values") +
                                   wizardText("hvn.info.dot_population_values_description"));
    populations->setWordWrap(true);
    populations->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(populations, &QLabel::linkActivated, this, &HVNW_SelectMindot::onLinkActivated);
    sidePanelLayout->addWidget(populations);
    // Headings wrap too: the side panel is narrower than some of them.
    auto* stablePrint = new QLabel(HVN_InfoDetails::header("hvn.info.stable_print"));
    stablePrint->setWordWrap(true);
    sidePanelLayout->addWidget(stablePrint);
    auto* picture = new QLabel;
    const std::string goodBad = getResourceFilePath("Good_Bad_MinDot.png");
    if (!goodBad.empty())
        picture->setPixmap(QPixmap(QString::fromStdString(goodBad))
                               .scaled(232, 115, Qt::KeepAspectRatio, Qt::FastTransformation));
    sidePanelLayout->addWidget(picture);
    sidePanelLayout->setAlignment(Qt::AlignTop);
    showSidePanel(true);
}

void HVNW_SelectMindot::initializePage()
{
    const int index = record->indexSelectedForLinearizing;
    std::string inkName;
    if (index >= 0 && index < static_cast<int>(record->printUnits.size()))
        inkName = record->printUnits[static_cast<std::size_t>(index)].inkData.inkName;
    makeStageHeader(CompletenessData(CompletenessData::SelectMindot),
                    translateKey("hvn.select_mindot") + inkName);
    disableSaveAndQuit(wizard());

    form->removeRow(0);
    separationWidget = createInkSwatch(*record);
    form->insertRow(0, wizardText("hvn.select_mindot_separation") + ":", separationWidget);
    screenLabel->setText(QString::fromStdString(screenTechnology));
    fillStrip();
}

bool HVNW_SelectMindot::isStepRequired()
{
    try {
        const int index = record->indexSelectedForLinearizing;
        if (index < 0 || index >= static_cast<int>(record->inkLinearizations.size()))
            return false;
        HVNScreenSelector* selector = HVN_ApplicationContext::getScreenSelector();
        if (!selector)
            return false;
        const PrintingCondition condition =
            record->inkLinearizations[static_cast<std::size_t>(index)].getMatchingCondition();
        const std::vector<std::string> offered = selector->getAvailableScreenTechnologies(condition.screenSet);
        return std::find(offered.begin(), offered.end(), screenTechnology) != offered.end();
    } catch (...) {
        showErrorMessage("hvn.init_error", "hvn.error_missing_data", true);
        return false;
    }
}

void HVNW_SelectMindot::updateButtons() { disableSaveAndQuit(wizard()); }

bool HVNW_SelectMindot::processStep(bool, bool)
{
    try {
        record->completeStep(CompletenessData(CompletenessData::SelectMindot));
        return true;
    } catch (const HVN_Exception& e) {
        showErrorMessage("hvn." + e.getMessage(), e.getDetail(), false);
    } catch (...) {
        showErrorMessage("hvn.scr_error", "hvn.cannot_retrieve_screen_parameters", true);
    }
    return false;
}

void HVNW_SelectMindot::clearStrip()
{
    strip->setDotPopulationsAndMinDots({}, {});
    strip->setPatches({});
    strip->setSelection(-1, -1);
}

void HVNW_SelectMindot::fillStrip()
{
    const int index = record->indexSelectedForLinearizing;
    HVNScreenSelector* selector = HVN_ApplicationContext::getScreenSelector();
    if (!record->measurementAnalyser || !selector || index < 0 ||
        index >= static_cast<int>(record->inkLinearizations.size())) {
        availableMinDots.clear();
        dotPopulations.clear();
        clearStrip();
        return;
    }
    const bool filled = shown([&] {
        const PrintingCondition condition =
            record->inkLinearizations[static_cast<std::size_t>(index)].getMatchingCondition();
        const std::string& screenSet = condition.screenSet;
        const std::string& job = condition.calibrationJob;
        availableMinDots = selector->getAvailableMinDots(screenSet, screenTechnology);
        const std::string dotTechnology = selector->getDotTechnology(job, screenTechnology);
        dotPopulations = selector->getDotPopulationTypes(job, dotTechnology);
        const std::vector<unsigned> chartMinDots = selector->getMindotValues(job, dotTechnology);

        std::vector<MinDotType> columns{0};
        columns.insert(columns.end(), chartMinDots.begin(), chartMinDots.end());
        columns.push_back(100);
        std::vector<DotPopulationType> rows;
        for (float population : dotPopulations) {
            rows.push_back(population);
            if (selector->hasProtection(job, dotTechnology, population))
                rows.push_back(population);
        }

        const Lumidra::ScreenTechnology technology = Lumidra::TechnologyNameToScreenTechnology(screenTechnology);
        const HVN_MeasurementAnalyser& analyser = *record->measurementAnalyser;
        std::vector<HVN_StripPatch> patches;
        for (float population : selector->getDotPopulationTypes(job, dotTechnology)) {
            const auto code = static_cast<Lumidra::DotPopulation>(dotPopulationCode(population));
            if (selector->hasProtection(job, dotTechnology, population))
                patches.insert(patches.end(), chartMinDots.size(), HVN_StripPatch());
            for (unsigned minDot : chartMinDots) {
                HVN_StripPatch patch;
                patch.toneValue = analyser.getPatchValue(technology, minDot, code);
                if (const char* key = rejectReasonKey(analyser.getPatchRejectReason(technology, minDot, code)))
                    patch.toolTip = translateKey(key);
                patch.recommended = analyser.isRecommendedPatch(technology, minDot, code);
                patch.selectable = analyser.isPatchSelectable(technology, minDot, code);
                if (!patch.selectable && patch.toolTip.empty())
                    patch.toolTip = translateKey("hvn.selectionNotPossible");
                patch.rejected = analyser.isPatchRejected(technology, minDot, code);
                patches.push_back(patch);
            }
        }
        strip->setDotPopulationsAndMinDots(rows, columns);
        strip->setPatches(patches);
    });
    if (!filled) {
        clearStrip();
        return;
    }
    updateStripSelection();
}

bool HVNW_SelectMindot::stripCell(float population, unsigned minDot, int& row, int& column) const
{
    // The population's patches stand in its last row (after its protection row), the minimum
    // dot in its own column between the paper and solid columns.
    const std::vector<DotPopulationType>& rows = strip->rows();
    const std::vector<MinDotType>& columns = strip->columns();
    row = -1;
    column = -1;
    for (std::size_t j = 0; j < rows.size(); ++j)
        if (rows[j] == population)
            row = static_cast<int>(j);
    for (std::size_t c = 1; c + 1 < columns.size(); ++c)
        if (columns[c] == minDot) {
            column = static_cast<int>(c);
            break;
        }
    return row >= 0 && column >= 0;
}

void HVNW_SelectMindot::updateStripSelection()
{
    if (!record->measurementAnalyser) {
        strip->setSelection(-1, -1);
        return;
    }
    shown([&] {
        const Lumidra::ScreenTechnology technology = Lumidra::TechnologyNameToScreenTechnology(screenTechnology);
        const HVN_AnalysedPatch chosen = record->measurementAnalyser->getSelectedPatch(technology);
        if (chosen.minDot != 0) {
            const float population = static_cast<float>(dotPopulationValue(chosen.dotPopulation));
            const bool offered = std::find(availableMinDots.begin(), availableMinDots.end(), chosen.minDot) !=
                                 availableMinDots.end();
            const bool known = std::find(dotPopulations.begin(), dotPopulations.end(), population) != dotPopulations.end();
            int row = -1;
            int column = -1;
            if (offered && known && stripCell(population, chosen.minDot, row, column)) {
                strip->setSelection(row, column);
                // The box may already be unchecked by the operator's click; its tooltip goes too.
                rejectBox->setChecked(false);
                rejectBox->setToolTip(QString());
            }
        } else {
            strip->setSelection(-1, -1);
            rejectBox->setChecked(true);
            rejectBox->setToolTip(wizardText("hvn.noBestPatch"));
        }
    });
}

void HVNW_SelectMindot::updateDotPopAndMinDot(DotPopulationType dotPop, MinDotType minDot)
{
    if (minDot != 0 && record->measurementAnalyser) {
        shown([&] {
            const Lumidra::ScreenTechnology technology = Lumidra::TechnologyNameToScreenTechnology(screenTechnology);
            const auto code = static_cast<Lumidra::DotPopulation>(dotPopulationCode(dotPop));
            HVN_MeasurementAnalyser& analyser = *record->measurementAnalyser;
            if (analyser.isPatchSelectable(technology, minDot, code)) {
                analyser.selectPatch(technology, minDot, code);
                analyser.clearTechnologyRejection(technology);
                record->analysisPending = true;
            }
        });
    }
    updateStripSelection();
}

void HVNW_SelectMindot::onRejectClicked()
{
    if (!record->measurementAnalyser)
        return;
    shown([&] {
        const Lumidra::ScreenTechnology technology = Lumidra::TechnologyNameToScreenTechnology(screenTechnology);
        HVN_MeasurementAnalyser& analyser = *record->measurementAnalyser;
        if (!rejectBox->isChecked()) {
            analyser.clearTechnologyRejection(technology);
            if (analyser.getSelectedPatch(technology).minDot == 0) {
                QMessageBox box(QMessageBox::Warning, wizardText("hvn.warning"),
                                wizardText("hvn.select_mindot_patch"), QMessageBox::Ok, this);
                box.exec();
            }
        } else {
            analyser.rejectTechnology(technology);
        }
        record->analysisPending = true;
    });
    updateStripSelection();
}

QString HVNW_SelectMindot::measurementText(int formula, const std::string& densityName)
{
    QString name;
    switch (formula) {
    case 0: name = "<b>Murray Davis</b>"; break;
    case 2: name = "<b>SCTV (Spot Color Tone Value)</b>"; break;
    default: name = "<b>Delta E 76</b>"; break;
    }
    QString result = HVN_InfoDetails::header("hvn.select_mindot_measure_formula") +
                     wizardText("hvn.select_mindot_measure_formula_1") + name +
                     wizardText("hvn.select_mindot_measure_formula_2");
    if (formula == 0)
        result += "<br>" + wizardText("hvn.select_mindot_measure_formula_3") + "<b>" +
                  QString::fromStdString(densityName) + "</b>.";
    return result;
}

void HVNW_SelectMindot::onLinkActivated(const QString& link)
{
    const std::string target = link.toUtf8().toStdString();
    if (target == "#rm_measurement") {
        shown([&] {
            const int formula = static_cast<int>(record->getToneValueFormula());
            std::string densityName;
            if (formula == 0) {
                int count = 0;
                const char* const* names = CorvaneCalculator::CMSWrapper::GetDensityList(count);
                const int standard = CorvaneCalculator::CVCALC_CCVCurveSet::getDensityFilterStandard();
                if (names && standard >= 0 && standard < count && names[standard])
                    densityName = names[standard];
            }
            HVN_InfoDetails::open(measurementText(formula, densityName), std::string());
        });
        return;
    }
    if (target != "#rm_mindot" && target != "#rm_dotpopulation")
        return;
    std::string animation;
    HVN_InfoDetails::open(HVN_InfoDetails::linkText(target, animation), animation);
}

}  // namespace Halvic
