#include <HalvornWizard/HVN_ScreenTechnologiesTableModel.h>

#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementAnalyser.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Glinthar/Glintharr.h>
#include <Quarnibel/HVNScreenSelector.h>

#include <QPixmap>

#include <cmath>
#include <functional>

#include "WizardTexts.h"

namespace Halvic {

namespace {

constexpr int kColumns = 5;

int firstRow(const std::vector<HVN_ScreenTechnologyRow>& rows, const std::function<bool(const HVN_ScreenTechnologyRow&)>& test)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (test(rows[i]))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

bool HVN_ScreenTechnologiesTableModel::sameAsBest(const Lumidra::ScreenTechnology& entry,
                                                  const Lumidra::ScreenTechnology& best)
{
    return entry.dotTechnology == best.dotTechnology && entry.sNumber == best.sNumber &&
           (entry.sNumber == 0 || entry.rNumber == best.rNumber);
}

QString HVN_ScreenTechnologiesTableModel::dotDiameterText(float diameter)
{
    return QString::number(std::round(static_cast<double>(diameter)), 'g', 6) +
           wizardText("hvn.screentechnologies_table_column.kDotPopulation_units");
}

QString HVN_ScreenTechnologiesTableModel::toneValueText(double toneValue)
{
    return QString::number(toneValue * 100.0, 'f', 1) + " %";
}

HVN_ScreenTechnologiesTableModel::HVN_ScreenTechnologiesTableModel(HVN_PrintingCondition* record, QObject* parent)
    : QAbstractItemModel(parent), record(record)
{
    reload();
}

QModelIndex HVN_ScreenTechnologiesTableModel::index(int row, int column, const QModelIndex& parent) const
{
    // A flat table: children only under the root, and only inside it.
    if (parent.isValid() || !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex HVN_ScreenTechnologiesTableModel::parent(const QModelIndex&) const { return QModelIndex(); }

int HVN_ScreenTechnologiesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int HVN_ScreenTechnologiesTableModel::columnCount(const QModelIndex&) const { return kColumns; }

QVariant HVN_ScreenTechnologiesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows.size()))
        return QVariant();
    const HVN_ScreenTechnologyRow& row = rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 1:
            return QString::fromStdString(row.name) + " " + QString::number(row.minDot);
        case 2:
            return dotDiameterText(row.dotDiameter);
        case 3:
            return QString::fromStdString(HVNScreenSelector::to_string(row.dotPopulation));
        case 4:
            return toneValueText(row.toneValue);
        default:
            return QString();
        }
    case Qt::DecorationRole:
        if (column == 0 && row.recommended) {
            const std::string path = getResourceFilePath("check.png");
            if (path.empty())
                return QVariant();
            const QPixmap check(QString::fromStdString(path));
            if (check.isNull())
                return QVariant();
            return check.scaled(16, 14, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (!row.takesTransition)
            return wizardText("hvn.mindot_above_transition_row");
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column == 1)
            return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        if (column >= 2 && column <= 4)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return static_cast<int>(Qt::AlignRight);
    default:
        return QVariant();
    }
}

QVariant HVN_ScreenTechnologiesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return QString::number(section);
    switch (section) {
    case 0: return QString("    ");
    case 1:
        return wizardText("hvn.screentechnologies_table_column.kName");
    case 2:
        return wizardText("hvn.screentechnologies_table_column.kMindot");
    case 3:
        return wizardText("hvn.screentechnologies_table_column.kDotPopulation");
    case 4:
        return wizardText("hvn.screentechnologies_table_column.kToneValue");
    default: return QString();
    }
}

Qt::ItemFlags HVN_ScreenTechnologiesTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size()))
        return Qt::NoItemFlags;
    const bool choosable = selectable && rows[static_cast<std::size_t>(index.row())].takesTransition;
    return choosable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

bool HVN_ScreenTechnologiesTableModel::hasRefusedRow() const
{
    return firstRow(rows, [](const HVN_ScreenTechnologyRow& row) { return !row.takesTransition; }) >= 0;
}

void HVN_ScreenTechnologiesTableModel::reload()
{
    std::vector<HVN_ScreenTechnologyRow> loaded;
    int chosen = -1;  // no row to choose
    HVN_InkLinearization* ink = nullptr;
    const int selected = record->indexSelectedForLinearizing;
    if (record->measurementAnalyser && selected >= 0 &&
        selected < static_cast<int>(record->inkLinearizations.size())) {
        ink = &record->inkLinearizations[static_cast<std::size_t>(selected)];
        const HVN_MeasurementAnalyser& analyser = *record->measurementAnalyser;
        const std::vector<HVN_AnalysedPatch> entries = analyser.getSelectedPatches();
        if (!entries.empty()) {
            const HVN_AnalysedPatch best = analyser.selectBestOverallPatch(entries);
            const int resolution = record->outputResolution;
            for (const HVN_AnalysedPatch& entry : entries) {
                HVN_ScreenTechnologyRow row;
                row.name = Lumidra::ScreenTechnologyToTechnologyName(entry.technology);
                row.minDot = entry.minDot;
                row.toneValue = entry.toneValue;
                row.dotPopulation = static_cast<float>(dotPopulationValue(entry.dotPopulation));
                row.recommended = best.minDot != 0 && sameAsBest(entry.technology, best.technology);
                row.takesTransition = HVN_MeasurementAnalyser::transitionTakes(entry.toneValue);
                if (resolution > 0)
                    row.dotDiameter = static_cast<float>(Glinthar::calculateDotDiameterMicron(
                        entry.minDot, entry.technology.dotTechnology, static_cast<double>(resolution)));
                loaded.push_back(row);
            }

            // The review and a missing stored choice take the recommendation; else the stored
            // choice. The ink's own earlier choice wins over both when its row exists. Only a
            // row the transition takes is chosen; the first of them when none of these is one.
            if (record->reviewScreenPatches || record->selectedScreenTechnology.empty())
                chosen = firstRow(loaded, [](const HVN_ScreenTechnologyRow& row) { return row.recommended; });
            else
                chosen = firstRow(loaded, [this](const HVN_ScreenTechnologyRow& row) {
                    return row.takesTransition && row.name == record->selectedScreenTechnology;
                });
            if (chosen < 0)
                chosen = firstRow(loaded, [](const HVN_ScreenTechnologyRow& row) { return row.takesTransition; });
            if (ink->getMinDot() != 0) {
                const std::string own = ink->getScreenTechnology();
                const int found = firstRow(loaded, [&own](const HVN_ScreenTechnologyRow& row) {
                    return row.takesTransition && row.name == own;
                });
                if (found >= 0)
                    chosen = found;
            }
        }
    }

    beginResetModel();
    rows = std::move(loaded);
    currentRow = chosen;
    endResetModel();

    if (ink && currentRow >= 0 && currentRow < static_cast<int>(rows.size())) {
        const HVN_ScreenTechnologyRow& row = rows[static_cast<std::size_t>(currentRow)];
        ink->setScreenTechnology(row.name, row.dotPopulation, static_cast<int>(row.minDot), row.toneValue);
    }
}

}  // namespace Halvic
