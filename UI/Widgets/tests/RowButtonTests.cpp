// Row push buttons: shown only while one row is selected, in the managed column; the default
// button's size; source indexes through a sort proxy; a manager that is gone.
#include "InteractionFixtures.h"

#include <Lembrac/ButtonManager.h>
#include <Lembrac/WidgetStyle.h>

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TextButtonManager : public ButtonManager {
public:
    using ButtonManager::ButtonManager;
    QString text = "Edit curve";
    mutable int updates = 0;

protected:
    void updateButton(QAbstractButton* button, const QModelIndex& index) const override
    {
        ++updates;
        const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index));
        button->setText(text + (item ? " " + item->name : QString()));
        button->show();
    }
};

struct ButtonWindow : ListWindow {
    std::shared_ptr<NameColumn> names = titledColumn("Name", 100);
    std::shared_ptr<NameColumn> actions = titledColumn("Action", 220);
    std::vector<std::shared_ptr<NamedItem>> items{makeItem("a"), makeItem("b"), makeItem("c")};

    ButtonWindow()
    {
        model->setColumnDelegates({names, actions});
        for (const auto& item : items)
            model->addItem(item);
        view->setListQtModel(model);
        window.resize(400, 200);
        show();
    }
    QPoint centre(int row) const { return view->visualRect(view->model()->index(row, 0)).center(); }
    ButtonItemWidget* widgetAt(int row, int column = 1) const
    {
        return dynamic_cast<ButtonItemWidget*>(view->indexWidget(view->model()->index(row, column)));
    }
    int widgets() const
    {
        int count = 0;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                count += widgetAt(row, column) != nullptr;
        return count;
    }
};

}  // namespace

TEST(RowButtons, OnlyWhileOneRowIsSelectedInTheManagedColumn)
{
    ButtonWindow w;
    TextButtonManager manager(w.view, w.actions, 4);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centre(1));
    ASSERT_NE(w.widgetAt(1), nullptr);
    EXPECT_EQ(w.widgets(), 1);
    QAbstractButton* button = w.widgetAt(1)->getButton();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Edit curve b");
    // At the right end of the cell, the margin off.
    const QRect cell = w.view->visualRect(w.view->model()->index(1, 1));
    EXPECT_EQ(button->mapTo(w.view->viewport(), QPoint(button->width(), 0)).x(), cell.right() + 1 - 4);

    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ControlModifier, w.centre(2));
    EXPECT_EQ(w.widgets(), 0);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ControlModifier, w.centre(1));
    ASSERT_NE(w.widgetAt(2), nullptr);
    EXPECT_EQ(w.widgets(), 1);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ControlModifier, w.centre(2));
    EXPECT_EQ(w.widgets(), 0);

    // A column that the view does not show places nothing.
    TextButtonManager stranger(w.view, titledColumn("Elsewhere", 50), 0);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centre(0));
    EXPECT_EQ(w.widgets(), 1);  // the first manager's only
}

TEST(RowButtons, DefaultButtonSizes)
{
    ButtonWindow w;
    {
        ButtonManager plain(w.view, w.actions, 0);
        QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centre(0));
        ASSERT_NE(w.widgetAt(0), nullptr);
        EXPECT_FALSE(w.widgetAt(0)->getButton()->isVisible());
        w.view->clearSelection();
    }
    QFont small;
    small.setPointSize(Widgets::getSmallFontPointSize());
    const QFontMetrics metrics(small);
    for (const QString& text : {QString("Edit the curve of this ink"), QString("OK")}) {
        TextButtonManager manager(w.view, w.actions, 0);
        manager.text = text;
        QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centre(2));
        ASSERT_NE(w.widgetAt(2), nullptr);
        QAbstractButton* button = w.widgetAt(2)->getButton();
        const int expected = metrics.boundingRect(button->text()).width() + 16;
        EXPECT_EQ(button->width(), std::max(50, expected)) << text.toStdString();
        EXPECT_EQ(button->height(), 20);
        w.view->clearSelection();
    }
}

TEST(RowButtons, ClicksGiveSourceIndexesAndEndWithTheManager)
{
    ButtonWindow w;
    auto manager = std::make_unique<TextButtonManager>(w.view, w.actions, 0);
    std::vector<QModelIndex> clicks;
    manager->buttonClicked.connect([&](const QModelIndex& index) { clicks.push_back(index); });
    w.view->sortByColumn(0, Qt::DescendingOrder);
    ASSERT_EQ(w.rows(), "c b a");
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centre(0));
    ASSERT_NE(w.widgetAt(0), nullptr);
    QAbstractButton* button = w.widgetAt(0)->getButton();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].model(), w.model.get());
    EXPECT_EQ(clicks[0].row(), 2);
    EXPECT_EQ(clicks[0].column(), 1);

    // The row's item changing refreshes the button.
    w.items[2]->rename("z");
    EXPECT_EQ(button->text(), "Edit curve z");
    manager->updateButtonForIndex(w.view->model()->index(0, 1));
    const int updates = manager->updates;
    EXPECT_GT(updates, 0);

    // Once the manager is gone the button ignores clicks and refreshes.
    manager.reset();
    QTest::mouseClick(button, Qt::LeftButton);
    w.items[2]->rename("y");
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(button->text(), "Edit curve z");
}
