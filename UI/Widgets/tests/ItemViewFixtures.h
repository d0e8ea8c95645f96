// Windows with the framework's views for the view tests: a list view over a plain or grouped list,
// a filter by name, and events sent as a user would.
#pragma once

#include "ItemModelFixtures.h"

#include <Lembrac/FilterDelegate.h>
#include <Lembrac/GroupColumnDelegate.h>
#include <Lembrac/ListView.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Accepts the rows whose name contains the text; an empty text is no criterion.
class NameFilter : public FilterDelegate {
public:
    QString text;
    mutable int calls = 0;
    void search(const QString& value)
    {
        text = value;
        filterChanged();
    }
    bool filterAcceptsRow(const QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        ++calls;
        const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(model->index(row, 0, parent)));
        return item && item->name.contains(text);
    }
    bool isEmpty() const override { return text.isEmpty(); }
};

// A column with the last character of the item's name, to sort in another order than by name.
class LastLetterColumn : public ColumnDelegate {
protected:
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index));
        if (role == Qt::DisplayRole && item)
            return item->name.right(1);
        return ColumnDelegate::data(index, role);
    }
};

inline std::shared_ptr<NameColumn> titledColumn(const QString& title, int width)
{
    auto column = std::make_shared<NameColumn>();
    column->setTitle(title);
    column->setWidthHint(width);
    return column;
}

// A window holding a list view above a line edit that can take the focus from it.
struct ListWindow {
    QWidget window;
    ListView* view = new ListView;
    QLineEdit* other = new QLineEdit;
    std::shared_ptr<ListQtModel> model;

    explicit ListWindow(ListQtModel::Mode mode = ListQtModel::PlainMode)
        : model(std::make_shared<ListQtModel>(mode))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(view);
        layout->addWidget(other);
    }
    void addItems(const std::vector<QString>& names)
    {
        for (const QString& name : names)
            model->addItem(makeItem(name));
    }
    void show()
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The names in the view's order.
    QString rows() const
    {
        QStringList out;
        const QAbstractItemModel* shown = view->model();
        for (int row = 0; row < shown->rowCount(); ++row) {
            const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(shown->index(row, 0)));
            out << (item ? item->name : QString("-"));
        }
        return out.join(' ');
    }
};

// The centre of a header section, in the header viewport's coordinates.
inline QPoint sectionPoint(const QHeaderView* header, int section, int offset = -1)
{
    const int x = header->sectionViewportPosition(section) + (offset < 0 ? header->sectionSize(section) / 2 : offset);
    return QPoint(x, header->height() / 2);
}
