// The source list view, its table, the delegate that adds the badges and the filtering proxy.
#include "Lembrac/SourceListView.h"

#include "SourceListItemDelegate.h"

#include <Lembrac/ColumnItemDelegate.h>
#include <Lembrac/DisclosureTriangle.h>
#include <Lembrac/FilterDelegate.h>
#include <Lembrac/ItemOptions.h>
#include <Lembrac/LayoutWidgets.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/SourceListModel.h>
#include <Lembrac/StyledItemDelegate.h>
#include <Lembrac/WidgetStyle.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// Sorts nothing; filters through the filter delegate when one is set.
class SimpleSortFilterProxyModel : public QSortFilterProxyModel {
public:
    explicit SimpleSortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}
    ~SimpleSortFilterProxyModel() override { filterConnection.reset(); }

    // Re-filters on the filter's change notices, not at once.
    void setFilterDelegate(std::shared_ptr<FilterDelegate> filter)
    {
        filterDelegate = std::move(filter);
        filterConnection.reset();
        if (filterDelegate)
            filterConnection = ScopedConnection::createShared(
                filterDelegate->filterChanged.connect([this] { invalidateFilter(); }));
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        if (!filterDelegate)
            return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
        return filterDelegate->filterAcceptsRow(sourceModel(), sourceRow, sourceParent);
    }

private:
    std::shared_ptr<FilterDelegate> filterDelegate;
    std::shared_ptr<ScopedConnection> filterConnection;
};

namespace {

constexpr int RowHeight = 22;

// Each row starts with a one-pixel dark line and fades from light to dark.
QBrush selectionGradient(const QColor& dark, const QColor& light)
{
    QLinearGradient gradient(0, 0, 0, RowHeight);
    gradient.setSpread(QGradient::RepeatSpread);
    gradient.setColorAt(0, dark);
    gradient.setColorAt(1.0 / RowHeight, light);
    gradient.setColorAt(1, dark);
    return QBrush(gradient);
}

QColor greyOf(const QColor& color)
{
    const int grey = static_cast<int>((color.red() + color.green() + color.blue()) / 3.0 * 1.2);
    return QColor(grey, grey, grey);
}

QBrush activeSelectionGradient()
{
    return selectionGradient(Widgets::getDefaultSourceListDarkHighlightColor(),
                             Widgets::getDefaultSourceListLightHighlightColor());
}

QBrush inactiveSelectionGradient()
{
    return selectionGradient(greyOf(Widgets::getDefaultSourceListDarkHighlightColor()),
                             greyOf(Widgets::getDefaultSourceListLightHighlightColor()));
}

}  // namespace

// The borderless table; its selection looks active whenever its window is active.
class SourceListItemView : public QTableView {
public:
    SourceListItemView() : QTableView(nullptr)
    {
        setItemDelegate(new BaseItemDelegate(this));
        setItemDelegateForColumn(1, new SourceListItemDelegate(this));
        QPalette colours = palette();
        colours.setBrush(QPalette::Active, QPalette::Highlight, activeSelectionGradient());
        colours.setBrush(QPalette::Inactive, QPalette::Highlight, inactiveSelectionGradient());
        colours.setBrush(QPalette::Active, QPalette::HighlightedText, QBrush(Qt::white));
        colours.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::white));
        setPalette(colours);
        setFrameStyle(0);
        setShowGrid(false);
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(RowHeight);
        horizontalHeader()->hide();
        // The indent column is narrower than a header section may be by default.
        horizontalHeader()->setMinimumSectionSize(0);
        Widgets::setSmallFontSize(this);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        focusConnection = ScopedConnection::createShared(sigfwd::connect_to_function<void(QWidget*, QWidget*)>(
            qApp, "2focusChanged(QWidget *, QWidget *)", [this](QWidget*, QWidget*) { onFocusChanged(); }));
    }
    ~SourceListItemView() override { focusConnection.reset(); }

protected:
    void focusInEvent(QFocusEvent* event) override { QTableView::focusInEvent(event); }
    void focusOutEvent(QFocusEvent* event) override { QTableView::focusOutEvent(event); }

private:
    void onFocusChanged()
    {
        const bool windowActive = window() == QApplication::activeWindow();
        if (windowActive && !activeLook) {
            savedPalette = palette();
            QPalette colours = savedPalette;
            colours.setBrush(QPalette::Inactive, QPalette::Highlight, activeSelectionGradient());
            colours.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::white));
            setPalette(colours);
            activeLook = true;
        } else if (!windowActive && activeLook) {
            setPalette(savedPalette);
            activeLook = false;
        }
    }

    bool activeLook = false;
    QPalette savedPalette;
    std::shared_ptr<ScopedConnection> focusConnection;
};

SourceListView::SourceListView(QWidget* parent, const QString& title, bool collapsible)
    : QWidget(parent), backgroundColor(Widgets::getDefaultSourceListBackgroundColor())
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    Widgets::setBackgroundColor(this, backgroundColor);
    if (!title.isEmpty()) {
        titleLabel = new ToolLabel(title, this);
        QFont font = titleLabel->font();
        font.setWeight(QFont::Bold);
        font.setPointSize(Widgets::getSmallFontPointSize());
        titleLabel->setFont(font);
        QPalette colours = titleLabel->palette();
        const QBrush text(Widgets::getDefaultSourceListLabelColor());
        colours.setBrush(QPalette::Text, text);
        colours.setBrush(QPalette::WindowText, text);
        titleLabel->setPalette(colours);
    }
    QHBoxLayout* header = nullptr;
    if (collapsible || titleLabel) {
        header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 0, 0);
        header->setSpacing(0);
        header->addSpacing(8);
    }
    if (collapsible) {
        triangle = new DisclosureTriangle(this);
        triangle->setIsOpen(true);
        badgeLabel = new QLabel(this);
        header->addWidget(triangle);
        header->addSpacing(4);
    }
    if (titleLabel) {
        header->addWidget(titleLabel);
        header->addStretch();
    }
    if (badgeLabel)
        header->addWidget(badgeLabel);
    table = new SourceListItemView;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (header)
        layout->addLayout(header);
    layout->addWidget(table);
    if (triangle)
        triangleConnection =
            ScopedConnection::createShared(triangle->toggled.connect([this](bool open) { onTriangleToggled(open); }));
    updateHeight();
}

SourceListView::~SourceListView()
{
    rowsInsertedConnection.reset();
    rowsRemovedConnection.reset();
    triangleConnection.reset();
    // The table and the proxy go before the model they show.
    table->setModel(nullptr);
    delete proxy;
    proxy = nullptr;
    sourceListModel.reset();
    filterDelegate.reset();
}

void SourceListView::setBackgroundColor(const QColor& color)
{
    backgroundColor = color;
    Widgets::setBackgroundColor(this, color);
    if (sourceListModel)
        sourceListModel->setBackgroundColor(color);
}

void SourceListView::setBadge(const QPixmap& badge)
{
    if (badgeLabel)
        badgeLabel->setPixmap(badge);
}

void SourceListView::setSourceListModel(std::shared_ptr<SourceListModel> model)
{
    if (!model)
        return;
    rowsInsertedConnection.reset();
    rowsRemovedConnection.reset();
    table->setModel(nullptr);
    delete proxy;
    sourceListModel = std::move(model);
    proxy = new SimpleSortFilterProxyModel(this);
    proxy->setSourceModel(sourceListModel.get());
    proxy->setFilterDelegate(filterDelegate);
    QItemSelectionModel* previousSelection = table->selectionModel();
    table->setModel(proxy);
    delete previousSelection;
    rowsInsertedConnection = ScopedConnection::createShared(sigfwd::connect_to_function<void(const QModelIndex&, int, int)>(
        proxy, "2rowsInserted(const QModelIndex &, int, int)",
        [this](const QModelIndex& parent, int first, int last) { onRowsInserted(parent, first, last); }));
    rowsRemovedConnection = ScopedConnection::createShared(sigfwd::connect_to_function<void(const QModelIndex&, int, int)>(
        proxy, "2rowsRemoved(const QModelIndex &, int, int)",
        [this](const QModelIndex& parent, int first, int last) { onRowsRemoved(parent, first, last); }));
    updateColumnWidths();
    updateHeight();
    sourceListModel->setBackgroundColor(backgroundColor);
}

void SourceListView::setFixedWidthForContents()
{
    const QFontMetrics metrics(table->font());
    int widest = 0;
    if (QAbstractItemModel* model = table->model()) {
        for (int row = 0; row < model->rowCount(); ++row)
            widest = std::max(widest, metrics.boundingRect(model->index(row, 1).data().toString()).width());
    }
    setFixedWidth(widest + 26 + (titleLabel ? 8 : 0));
}

QAbstractItemView* SourceListView::itemView() const { return table; }

void SourceListView::setFilterDelegate(std::shared_ptr<FilterDelegate> filter)
{
    filterDelegate = std::move(filter);
    if (proxy)
        proxy->setFilterDelegate(filterDelegate);
}

void SourceListView::onRowsInserted(const QModelIndex&, int first, int last)
{
    if (last - first + 1 == proxy->rowCount() && sourceListModel)
        updateColumnWidths();
    updateHeight();
}

void SourceListView::onRowsRemoved(const QModelIndex&, int, int) { updateHeight(); }

void SourceListView::onTriangleToggled(bool open)
{
    table->setVisible(open);
    openToggled(open);
}

void SourceListView::updateColumnWidths()
{
    table->setColumnWidth(0, getIndent());
    if (table->horizontalHeader()->count() > 1)
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void SourceListView::updateHeight()
{
    const int rows = proxy ? proxy->rowCount() : 0;
    table->setFixedHeight(rows * Widgets::getDefaultListViewRowHeight());
}

int SourceListView::getIndent() const { return titleLabel ? 14 : 6; }
