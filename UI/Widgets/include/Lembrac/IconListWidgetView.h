// An icon grid whose cells are real widgets: every item in sight gets an IconIndexWidget from the
// index widget delegate, placed on it as an index widget. Widgets are made lazily for the rows
// that can be seen, kept while their rows stay near and deleted when the view scrolls; label
// editing, drag pictures and zoom go to them.
#pragma once

#include <Lembrac/IconListView.h>
#include <Lembrac/Lembrac_export.h>

#include <QPointer>
#include <QVector>

#include <cstdint>
#include <map>
#include <memory>

class IconIndexWidget;
class IconIndexWidgetDelegate;

class LEMBRAC_EXPORT IconListWidgetView : public IconListView {
public:
    explicit IconListWidgetView(QWidget* parent = nullptr);
    ~IconListWidgetView() override;

    void setIconListQtModel(std::shared_ptr<IconListQtModel> model) override;
    // Also the icon delegate; replacing it rebuilds every widget.
    void setIconIndexWidgetDelegate(std::shared_ptr<IconIndexWidgetDelegate> delegate);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void doOnZoomValueChanged(double value) override;
    void doMakeDragItemIcon(const QModelIndex& index, QPixmap& pixmap) const override;
    bool doBeginEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void doEndEdit(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void doCommitData(QWidget* editor) override;

private:
    friend class IconIndexWidgetDelegate;
    using WidgetMap = std::map<int, QPointer<IconIndexWidget>>;

    void ensureVisibleIndexWidgets();
    void deleteVisibleWidgets();
    void deleteNonVisibleWidgets();
    void deleteWidgets(WidgetMap& widgets);
    IconIndexWidget* makeIndexWidget(QAbstractItemView* view, const QModelIndex& index);
    // Starts the widget on the given rectangle instead of the index's visual rectangle.
    IconIndexWidget* makeIndexWidget(QAbstractItemView* view, const QModelIndex& index, const QRect& geometry);
    void updateIndexWidget(IconIndexWidget* widget, const QModelIndex& index);
    void updateVisibleWidgets();
    QModelIndex toSource(const QModelIndex& index) const;
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void onModelReset();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onScroll(int value);
    // Counts the changes that may change the size of a widget made for the first row.
    void watchFirstRow(QAbstractItemModel* model);
    void onFirstRowDataChanged(const QAbstractItemModel* model, const QModelIndex& topLeft,
                               const QModelIndex& bottomRight, const QVector<int>& roles);

    std::shared_ptr<IconIndexWidgetDelegate> indexWidgetDelegate;
    WidgetMap visibleWidgets;
    WidgetMap hiddenWidgets;
    std::vector<std::shared_ptr<ScopedConnection>> widgetConnections;
    // Raised whenever a cell measured on a widget made for the first row may have changed size:
    // the index widget delegate measures such cells again then.
    std::uint64_t cellSizeGeneration = 0;
};
