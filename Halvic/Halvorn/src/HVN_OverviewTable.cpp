// The overview of printing conditions: model, table and buttons.
#include <HalvornCore/HVN_OverviewTable.h>

#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>
#include <Pendra/Packages.h>

#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSortFilterProxyModel>

#include <climits>
#include <cstdint>
#include <map>
#include <utility>

namespace Halvic {

namespace {

QString qtText(const std::string& utf8) { return QString::fromUtf8(utf8.c_str(), static_cast<int>(utf8.size())); }

// Icons of the resources folder by file name, each loaded once per state of the installation; a
// missing file gives a null image. The name is looked up first, so painting touches no file.
const QImage& resourceIcon(const std::string& fileName)
{
    static std::map<std::string, QImage> icons;
    static std::uint64_t generation = 0;
    if (generation != Pendra::InstallationGeneration()) {
        icons.clear();
        generation = Pendra::InstallationGeneration();
    }
    auto found = icons.find(fileName);
    if (found == icons.end()) {
        const std::string path = getResourceFilePath(fileName);
        found = icons.emplace(fileName, path.empty() ? QImage() : QImage(qtText(path))).first;
    }
    return found->second;
}

void drawIcon(QPainter& painter, const std::string& fileName, int side, int x, int y)
{
    const QImage& icon = resourceIcon(fileName);
    if (icon.isNull())
        return;
    painter.drawImage(QPoint(x, y), icon.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation));
}

const char* stepIconFile(int stepKind)
{
    switch (stepKind) {
    case 0: return "check_white.png";
    case 1: return "edit_white.png";
    case 2: return "print.png";
    case 3: return "drop.png";
    default: return "edit.png";
    }
}

const unsigned int kAllRows = 4294967295u;

}  // namespace

QPixmap makeCompletenessBadge(int stage, int stepKind)
{
    QImage badge(64, 17, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    if (stage == 0) {
        drawIcon(painter, "check.png", 12, 26, 3);
    } else {
        const QColor green(190, 240, 100);
        const QColor gray(170, 170, 170);
        for (int i = 1; i <= 4; ++i) {
            const int x = 2 + (i - 1) * 16;
            const bool isGreen = i < stage || (i == stage && stepKind == 0);
            painter.fillRect(QRect(x, 2, 12, 12), isGreen ? green : gray);
            if (i == stage)
                drawIcon(painter, stepIconFile(stepKind), 10, x + 1, 3);
        }
    }
    painter.end();
    return QPixmap::fromImage(badge);
}

namespace {

// The badge of a stage and step kind, drawn once per state of the installation (its icons).
QPixmap completenessBadge(int stage, int stepKind)
{
    static std::map<std::pair<int, int>, QPixmap> badges;
    static std::uint64_t generation = 0;
    if (generation != Pendra::InstallationGeneration()) {
        badges.clear();
        generation = Pendra::InstallationGeneration();
    }
    auto found = badges.find({stage, stepKind});
    if (found == badges.end())
        found = badges.emplace(std::make_pair(stage, stepKind), makeCompletenessBadge(stage, stepKind)).first;
    return found->second;
}

}  // namespace

// ---- model ----

HVN_OverviewTableModel::HVN_OverviewTableModel(std::shared_ptr<HVN_Halvic> halvic, QObject* parent)
    : QAbstractItemModel(parent),
      halvic(std::move(halvic)),
      fieldNames{kFieldName_PrintingConditionCompletenessState, kFieldName_PrintingConditionName,
                 kFieldName_InkSetName, kFieldName_PrintingConditionCreationDate}
{
    fetchRows();
}

HVN_OverviewTableModel::~HVN_OverviewTableModel() = default;

void HVN_OverviewTableModel::fetchRows()
{
    rows = halvic->getOverviewParametersTable(fieldNames, 0, kAllRows);
    shownRows.clear();
    shownRows.reserve(rows.size());
    std::map<std::string, QString> inkSetTexts;  // few ink sets, many rows
    for (const PrintingConditionRecord::RecordOverview& row : rows)
        shownRows.push_back(makeShownRow(row, inkSetTexts));
}

HVN_OverviewTableModel::ShownRow HVN_OverviewTableModel::makeShownRow(const PrintingConditionRecord::RecordOverview& row,
                                                                      std::map<std::string, QString>& inkSetTexts) const
{
    ShownRow shown;
    for (std::size_t column = 0; column < fieldNames.size(); ++column) {
        const std::string& field = fieldNames[column];
        const auto found = row.values.find(field);
        if (column == 0 || found == row.values.end()) {
            shown.texts.emplace_back();
        } else if (field == kFieldName_InkSetName) {
            auto text = inkSetTexts.find(found->second);
            if (text == inkSetTexts.end())
                text = inkSetTexts.emplace(found->second, qtText(translateKey(found->second))).first;
            shown.texts.push_back(text->second);
        } else {
            shown.texts.push_back(qtText(found->second));
        }
    }
    const auto state = row.values.find(kFieldName_PrintingConditionCompletenessState);
    CompletenessData completeness;
    try {
        if (state != row.values.end())
            completeness = CompletenessData(state->second);
    } catch (const std::exception&) {
        // An unreadable state shows as a new record.
    }
    shown.stage = completeness.stage();
    shown.stepKind = completeness.stepKind();
    return shown;
}

QModelIndex HVN_OverviewTableModel::index(int row, int column, const QModelIndex& parent) const
{
    return parent.isValid() ? QModelIndex() : createIndex(row, column);
}

QModelIndex HVN_OverviewTableModel::parent(const QModelIndex&) const { return QModelIndex(); }

int HVN_OverviewTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: items have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int HVN_OverviewTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fieldNames.size());
}

QVariant HVN_OverviewTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows.size()) || index.column() < 0 ||
        index.column() >= static_cast<int>(fieldNames.size()))
        return QVariant();
    const ShownRow& shown = shownRows[static_cast<size_t>(index.row())];
    if (role == SortRole)
        return index.column() == 0 ? QVariant(index.row()) : QVariant(shown.texts[static_cast<size_t>(index.column())]);
    if (role == Qt::DisplayRole)
        return shown.texts[static_cast<size_t>(index.column())];
    if (role == Qt::DecorationRole && index.column() == 0)
        return completenessBadge(shown.stage, shown.stepKind);
    return QVariant();
}

QVariant HVN_OverviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= static_cast<int>(fieldNames.size()))
            return QVariant();
        return qtText(translateKey("hvn.field." + fieldNames[static_cast<size_t>(section)]));
    }
    return QString::number(section);
}

bool HVN_OverviewTableModel::addPrintingCondition(const HVN_PrintingCondition& printingCondition)
{
    const std::size_t before = rows.size();
    const bool added = halvic->addPrintingCondition(printingCondition);
    // Server first, then the overview. Records are kept in the order of adding: when the store
    // holds the last row shown followed by exactly one more, that one is inserted alone; anything
    // else (a refused add, another program's change) fetches every row anew.
    if (before > 0) {
        const auto& tail = halvic->getOverviewParametersTable(fieldNames, static_cast<unsigned int>(before - 1), kAllRows);
        if (tail.size() == 2 && tail[0].key == rows.back().key) {
            std::map<std::string, QString> inkSetTexts;
            beginInsertRows(QModelIndex(), static_cast<int>(before), static_cast<int>(before));
            rows.push_back(tail[1]);
            shownRows.push_back(makeShownRow(tail[1], inkSetTexts));
            endInsertRows();
            return added;
        }
    }
    reload();
    return added;
}

bool HVN_OverviewTableModel::updatePrintingCondition(const HVN_PrintingCondition& printingCondition)
{
    const bool updated = halvic->updatePrintingCondition(printingCondition);
    reload();
    return updated;
}

void HVN_OverviewTableModel::removePrintingCondition(int row)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const auto removed = rows[static_cast<size_t>(row)];
    const std::size_t before = rows.size();
    const bool removedOnServer = halvic->removePrintingCondition(removed.key);
    if (removedOnServer) {
        const auto name = removed.values.find(kFieldName_PrintingConditionName);
        if (name != removed.values.end())
            HVN_Halvic::deleteMeasurementFolder(name->second);
    }
    // Server first, then the overview: when the store's last record is the last of the rows
    // that remain, and nothing follows it, the row goes alone (no record can come before others
    // but by adding, which puts it at the end); anything else fetches every row anew.
    if (removedOnServer && before >= 2) {
        const std::size_t lastLeft = static_cast<std::size_t>(row) == before - 1 ? before - 2 : before - 1;
        const auto& tail = halvic->getOverviewParametersTable(fieldNames, static_cast<unsigned int>(before - 2), kAllRows);
        if (tail.size() == 1 && tail[0].key == rows[lastLeft].key) {
            beginRemoveRows(QModelIndex(), row, row);
            rows.erase(rows.begin() + row);
            shownRows.erase(shownRows.begin() + row);
            endRemoveRows();
            return;
        }
    }
    reload();
}

void HVN_OverviewTableModel::getPrintingCondition(int row, HVN_PrintingCondition& printingCondition)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    halvic->getPrintingCondition(rows[static_cast<size_t>(row)].key, printingCondition);
}

std::string HVN_OverviewTableModel::rowName(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return std::string();
    const auto& values = rows[static_cast<size_t>(row)].values;
    const auto found = values.find(kFieldName_PrintingConditionName);
    return found == values.end() ? std::string() : found->second;
}

bool HVN_OverviewTableModel::sortsBefore(int a, int b, int column) const
{
    const int count = static_cast<int>(shownRows.size());
    if (column <= 0 || column >= static_cast<int>(fieldNames.size()) || a < 0 || b < 0 || a >= count || b >= count)
        return a < b;
    return QString::compare(shownRows[static_cast<size_t>(a)].texts[static_cast<size_t>(column)],
                            shownRows[static_cast<size_t>(b)].texts[static_cast<size_t>(column)], Qt::CaseSensitive) < 0;
}

void HVN_OverviewTableModel::reload()
{
    beginResetModel();
    fetchRows();
    endResetModel();
}

namespace {

// The table's sort and filter proxy: Qt's own, comparing through the model's texts directly.
class OverviewSortProxy : public QSortFilterProxyModel {
public:
    OverviewSortProxy(HVN_OverviewTableModel* overview, QObject* parent)
        : QSortFilterProxyModel(parent), overview(overview)
    {
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        if (sortRole() != HVN_OverviewTableModel::SortRole || sortCaseSensitivity() != Qt::CaseSensitive ||
            isSortLocaleAware() || left.column() != right.column())
            return QSortFilterProxyModel::lessThan(left, right);
        return overview->sortsBefore(left.row(), right.row(), left.column());
    }

private:
    HVN_OverviewTableModel* overview;
};

}  // namespace

// ---- controls ----

namespace {
QPushButton* makeButton(const char* objectName, const char* iconFile)
{
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const std::string path = getResourceFilePath(iconFile);
    if (!path.empty())
        button->setIcon(QIcon(qtText(path)));
    return button;
}
}  // namespace

HVN_OverviewTableControls::HVN_OverviewTableControls()
    : m_addButton(makeButton("OverviewTableControls_mAddConditionButton", "Printing_Condition_New.png")),
      m_removeButton(makeButton("OverviewTableControls_mRemoveConditionButton", "Printing_Condition_Remove.png")),
      m_duplicateButton(
          makeButton("OverviewTableControls_mDuplicateConditionButton", "Printing_Condition_Duplicate.png")),
      m_editButton(makeButton("OverviewTableControls_mEditConditionButton", "Printing_Condition_Edit.png"))
{
    insertWidget(0, m_addButton);
    insertWidget(1, m_removeButton);
    insertWidget(2, m_editButton);
    insertWidget(3, m_duplicateButton);
    addStretch();
    setEditEnabled(false);
    setRemoveEnabled(false);
    setDuplicateEnabled(false);
}

HVN_OverviewTableControls::~HVN_OverviewTableControls() = default;

void HVN_OverviewTableControls::setAddEnabled(bool enabled) { m_addButton->setEnabled(enabled); }
void HVN_OverviewTableControls::setRemoveEnabled(bool enabled) { m_removeButton->setEnabled(enabled); }
void HVN_OverviewTableControls::setDuplicateEnabled(bool enabled) { m_duplicateButton->setEnabled(enabled); }
void HVN_OverviewTableControls::setEditEnabled(bool enabled) { m_editButton->setEnabled(enabled); }

// ---- table ----

HVN_OverviewTable::HVN_OverviewTable(std::shared_ptr<HVN_Halvic> halvicIn)
    : QTableView(nullptr), halvic(std::move(halvicIn)), overview(new HVN_OverviewTableModel(halvic, this)),
      proxy(new OverviewSortProxy(overview, this))
{
    proxy->setSourceModel(overview);
    proxy->setSortRole(HVN_OverviewTableModel::SortRole);
    setModel(proxy);
    // Every row is one line of text beside a badge of 17 pixels: the rows take the height of the
    // first row's contents, measured once per change, rather than each row being measured at
    // every layout (a text layout per cell of every row).
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(35);
    verticalHeader()->hide();
    resizeColumnsToContents();
    fitRowHeight();
    setupHeader();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableView::pressed, this, [this](const QModelIndex& index) { onTableClicked(index); });
    setSortingEnabled(true);
    sortByColumn(1, Qt::AscendingOrder);
    horizontalHeader()->setHighlightSections(false);
    if (hasRows())
        selectRow(0);
}

HVN_OverviewTable::~HVN_OverviewTable() = default;

bool HVN_OverviewTable::hasRows() const { return overview->rowCount() > 0; }

int HVN_OverviewTable::modelRow(int viewRow) const { return proxy->mapToSource(proxy->index(viewRow, 0)).row(); }

void HVN_OverviewTable::setupHeader()
{
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft);
    header->setCascadingSectionResizes(true);
    header->setStretchLastSection(true);
    header->resizeSection(0, 72);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    firstColumnWidth = 72;
    for (int section = 1; section <= 3; ++section)
        header->setSectionResizeMode(section, QHeaderView::Interactive);
}

void HVN_OverviewTable::resort()
{
    setSortingEnabled(true);
    sortByColumn(horizontalHeader()->sortIndicatorSection(), horizontalHeader()->sortIndicatorOrder());
    resizeColumnsToContents();
    fitRowHeight();
    setupHeader();
}

void HVN_OverviewTable::fitRowHeight()
{
    if (hasRows())
        verticalHeader()->setDefaultSectionSize(sizeHintForRow(0));
}

void HVN_OverviewTable::setControls(HVN_OverviewTableControls* controlsIn)
{
    controls = controlsIn;
    const bool enabled = hasRows();
    controls->setEditEnabled(enabled);
    controls->setRemoveEnabled(enabled);
    controls->setDuplicateEnabled(enabled);
}

bool HVN_OverviewTable::addPrintingCondition(const HVN_PrintingCondition& printingCondition)
{
    const bool added = overview->addPrintingCondition(printingCondition);
    resort();
    if (!selectPrintingCondition(printingCondition.name))
        selectRow(0);
    return added;
}

bool HVN_OverviewTable::updatePrintingCondition(const HVN_PrintingCondition& printingCondition)
{
    const bool updated = overview->updatePrintingCondition(printingCondition);
    resort();
    return updated;
}

void HVN_OverviewTable::removePrintingCondition(int viewRow) { overview->removePrintingCondition(modelRow(viewRow)); }

void HVN_OverviewTable::getPrintingCondition(int viewRow, HVN_PrintingCondition& printingCondition)
{
    overview->getPrintingCondition(modelRow(viewRow), printingCondition);
}

bool HVN_OverviewTable::selectPrintingCondition(const std::string& name)
{
    for (int row = 0; row < proxy->rowCount(); ++row) {
        if (overview->rowName(modelRow(row)) == name) {
            selectRow(row);
            return true;
        }
    }
    return false;
}

void HVN_OverviewTable::reload()
{
    std::string name;
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (!selected.isEmpty())
        name = overview->rowName(modelRow(selected.first().row()));
    overview->reload();
    resort();
    if (selected.isEmpty() || !selectPrintingCondition(name))
        selectRow(0);
}

void HVN_OverviewTable::onTableClicked(const QModelIndex& index)
{
    if (!controls)
        return;
    const bool enabled = index.isValid();
    controls->setEditEnabled(enabled);
    controls->setRemoveEnabled(enabled);
    controls->setDuplicateEnabled(enabled);
}

void HVN_OverviewTable::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    if (!indexAt(event->pos()).isValid())
        onTableClicked(QModelIndex());
}

void HVN_OverviewTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    const int w = width() - firstColumnWidth;
    setColumnWidth(1, w / 2);
    setColumnWidth(2, w / 4);
}

}  // namespace Halvic
