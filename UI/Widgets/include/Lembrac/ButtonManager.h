// Row push buttons: while exactly one row of a list view is selected, its cell in the managed
// column carries a button at its right end. Subclasses say what the button reads and whether it
// shows; clicks report the row's source index.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QModelIndex>
#include <QWidget>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <memory>

class ColumnDelegate;
class ListView;
class QAbstractButton;
class QItemSelection;
class ScopedConnection;

class LEMBRAC_EXPORT ButtonManager {
public:
    // The row's cell index in the source model.
    boost::signals2::signal<void(const QModelIndex&)> buttonClicked;

    ButtonManager(ListView* view, std::shared_ptr<ColumnDelegate> column, int rightMargin);
    virtual ~ButtonManager();
    ButtonManager(const ButtonManager&) = delete;
    ButtonManager& operator=(const ButtonManager&) = delete;

    // Refreshes the button at the index of the view's model, if there is one.
    void updateButtonForIndex(const QModelIndex& index);

protected:
    // A hidden push button of the row height, at least 50 wide; it gets its text in updateButton.
    virtual QAbstractButton* makeButton(QWidget* parent, const QModelIndex& index) const;
    // Hides the button; subclasses give it a text and show it for the source index.
    virtual void updateButton(QAbstractButton* button, const QModelIndex& index) const;

private:
    friend class ButtonItemWidget;

    int getColumn() const;
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void doSelect(const QItemSelection& selection, bool show);
    void updateIndexWidget(int row, int column, bool show);

    ListView* view;
    std::shared_ptr<ColumnDelegate> column;
    int rightMargin;
    std::shared_ptr<ScopedConnection> selectionConnection;
    // The widgets' weak way to the manager: once it is gone they ignore clicks and refreshes.
    std::shared_ptr<ButtonManager*> self;
};

class LEMBRAC_EXPORT ButtonItemWidget : public QWidget {
public:
    ButtonItemWidget(QWidget* parent, ButtonManager* manager, const QModelIndex& index, int rightMargin);
    ~ButtonItemWidget() override;

    QAbstractButton* getButton() const { return button; }
    // The index in the source model.
    QModelIndex getIndex() const { return index; }
    void refresh();

private:
    std::weak_ptr<ButtonManager*> manager;
    QPersistentModelIndex index;
    QAbstractButton* button;
    boost::signals2::scoped_connection itemModelConnection;
    std::shared_ptr<ScopedConnection> clickConnection;
};
