// Row push buttons: placing and removing them as the selection changes, and sizing the default
// button to its text.
#include <Lembrac/ButtonManager.h>
#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/ItemModel.h>
#include <Lembrac/ListView.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/WidgetStyle.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSortFilterProxyModel>

namespace {

// The class of the default buttons, sized to their text.
class DefaultItemButton : public QPushButton {
public:
    using QPushButton::QPushButton;
};

}  // namespace

ButtonManager::ButtonManager(ListView* view, std::shared_ptr<ColumnDelegate> column, int rightMargin)
    : view(view), column(std::move(column)), rightMargin(rightMargin), self(std::make_shared<ButtonManager*>(this))
{
    if (view)
        selectionConnection = ScopedConnection::createShared(view->itemSelectionChanged.connect(
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                onSelectionChanged(selected, deselected);
            }));
}

ButtonManager::~ButtonManager()
{
    self.reset();
    selectionConnection.reset();
    column.reset();
}

int ButtonManager::getColumn() const
{
    if (!view || !view->getListQtModel())
        return -1;
    const auto& delegates = view->getListQtModel()->getColumnDelegates();
    for (int i = 0; i < static_cast<int>(delegates.size()); ++i) {
        if (delegates[i] == column)
            return i;
    }
    return -1;
}

void ButtonManager::onSelectionChanged(const QItemSelection&, const QItemSelection& deselected)
{
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    const int c = getColumn();
    doSelect(deselected, false);
    if (rows.size() == 1) {
        updateIndexWidget(rows.front().row(), c, true);
        return;
    }
    for (const QModelIndex& row : rows) {
        const QModelIndex index = view->model()->index(row.row(), c);
        if (!index.isValid())
            continue;
        QWidget* old = view->indexWidget(index);
        view->setIndexWidget(index, nullptr);
        if (old)
            old->hide();
    }
}

void ButtonManager::doSelect(const QItemSelection& selection, bool show)
{
    const int c = getColumn();
    if (c == -1)
        return;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            updateIndexWidget(row, c, show);
    }
}

void ButtonManager::updateIndexWidget(int row, int c, bool show)
{
    const QModelIndex index = view->model()->index(row, c);
    if (!index.isValid())
        return;
    QWidget* old = view->indexWidget(index);
    view->setIndexWidget(index, nullptr);
    if (show)
        view->setIndexWidget(index, new ButtonItemWidget(view, this, index, rightMargin));
    if (old)
        old->hide();
}

void ButtonManager::updateButtonForIndex(const QModelIndex& index)
{
    if (auto* widget = dynamic_cast<ButtonItemWidget*>(view ? view->indexWidget(index) : nullptr))
        widget->refresh();
}

QAbstractButton* ButtonManager::makeButton(QWidget* parent, const QModelIndex&) const
{
    auto* button = new DefaultItemButton(parent);
    button->setStyleSheet("QPushButton { min-width: 30px; padding-left: 4px; padding-right: 4px; padding-top: 0px; "
                          "padding-bottom: 0px; }");
    button->setMinimumWidth(50);
    button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    button->setFixedHeight(Widgets::getDefaultListViewRowHeight() - 2);
    Widgets::setSmallFontSize(button);
    button->hide();
    return button;
}

void ButtonManager::updateButton(QAbstractButton* button, const QModelIndex&) const { button->hide(); }

ButtonItemWidget::ButtonItemWidget(QWidget* parent, ButtonManager* owner, const QModelIndex& cell, int rightMargin)
    : QWidget(parent), manager(owner->self)
{
    QModelIndex source = cell;
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(cell.model()))
        source = proxy->mapToSource(cell);
    index = source;
    button = owner->makeButton(this, source);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, rightMargin, 0);
    layout->addStretch(0);
    layout->addWidget(button, 0);
    const std::weak_ptr<ButtonManager*> weak = manager;
    clickConnection = ScopedConnection::createShared(sigfwd::connect_to_function<void()>(button, "2clicked()", [this, weak] {
        if (const auto alive = weak.lock())
            (*alive)->buttonClicked(index);
    }));
    if (const ItemModelPtr item = Widgets::getItemModel(cell)) {
        boost::signals2::connection connection;
        item->connectChangedSignal([this](const ItemModel*) { refresh(); }, connection);
        itemModelConnection = connection;
    }
    refresh();
}

ButtonItemWidget::~ButtonItemWidget() { itemModelConnection.disconnect(); }

void ButtonItemWidget::refresh()
{
    static const QFontMetrics metrics = [] {
        QFont font;
        font.setPointSize(Widgets::getSmallFontPointSize());
        return QFontMetrics(font);
    }();
    const auto alive = manager.lock();
    if (!alive)
        return;
    if (!index.isValid() || !index.model()->hasIndex(index.row(), index.column(), index.parent()))
        return;
    (*alive)->updateButton(button, index);
    if (dynamic_cast<DefaultItemButton*>(button))
        button->setFixedWidth(qMax(50, metrics.boundingRect(button->text()).width() + 16));
}
