// The dynamic list view: rows that follow the list, their buttons, the info row and the height.
#include "ListRenderers.h"
#include "QStringPrinter.h"

#include <Pellix/DynamicListView.h>
#include <Pellix/IconButton.h>
#include <Pellix/ListModels.h>
#include <Pellix/Separator.h>

#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Tessary;

namespace {

std::shared_ptr<DefaultListModel> Numbers(std::vector<int> inValues)
{
    auto list = std::make_shared<DefaultListModel>();
    for (int value : inValues)
        list->PushBackItem(std::make_shared<PersistentIntegerModel>(value));
    return list;
}

int ValueAt(const DefaultListModel& inList, unsigned int inIndex)
{
    return std::static_pointer_cast<IntegerModel>(inList.GetItem(inIndex))->GetValue();
}

// Refuses to give up the item at index 1.
class KeepSecond : public DefaultListModel {
public:
    bool CanExtractItem(unsigned int inIndex) const override
    {
        return inIndex != 1 && DefaultListModel::CanExtractItem(inIndex);
    }
};

// A shown view with the number renderer, factory and an info label.
struct ShownList {
    explicit ShownList(bool inWithFactory = true)
    {
        renderer = new NumberRenderer();
        view.SetRenderer(std::unique_ptr<ModelRenderer>(renderer));
        if (inWithFactory)
            view.SetFactory(std::make_unique<NumberFactory>());
        view.SetInfoWidgetFactory([](QWidget* inParent) { return new QLabel("No items", inParent); });
        view.resize(300, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Rows added to a shown view are shown and laid out from the event loop.
    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QStackedWidget* Stack() { return static_cast<QStackedWidget*>(view.widget()); }
    bool ShowsInfoRow() { return Stack()->currentIndex() != 0; }
    std::vector<QWidget*> Rows()
    {
        std::vector<QWidget*> rows;
        QLayout* layout = Stack()->widget(0)->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* row = layout->itemAt(i)->widget())
                rows.push_back(row);
        return rows;
    }
    QWidget* InfoRow() { return ShowsInfoRow() ? Stack()->currentWidget() : nullptr; }
    static IconButton* Button(QWidget* inRow, bool inAdd)
    {
        Settle();
        // The remove button stands left of the add button.
        auto buttons = inRow->findChildren<IconButton*>();
        std::sort(buttons.begin(), buttons.end(), [](IconButton* a, IconButton* b) { return a->x() < b->x(); });
        return buttons.at(inAdd ? 1 : 0);
    }
    static QString Text(QWidget* inRow) { return inRow->findChild<QLabel*>()->text(); }
    static bool HasSeparator(QWidget* inRow)
    {
        // Separator has no meta-object of its own: told apart from the label by its shape.
        for (QFrame* frame : inRow->findChildren<QFrame*>())
            if (frame->frameShape() == QFrame::HLine)
                return !frame->isHidden();
        ADD_FAILURE() << "no separator";
        return false;
    }

    DynamicListView view;
    NumberRenderer* renderer = nullptr;
};

}  // namespace

TEST(DynamicListView, HeightFollowsTheRowsUpToTheVisibleMaximum)
{
    const auto list = Numbers({1, 2, 3, 4, 5});
    ShownList limited;
    limited.view.SetMaximumNumberOfVisibleRows(3);
    limited.view.SetModel(list);
    ASSERT_EQ(limited.Rows().size(), 5u);
    // A row: the 16-pixel buttons with 5 pixels around them over a separator line.
    const int row = 16 + 2 * 5 + Separator(nullptr, Qt::Horizontal).sizeHint().height();
    for (QWidget* shown : limited.Rows())
        EXPECT_LE(shown->sizeHint().height(), row);
    EXPECT_EQ(limited.view.frameWidth(), 0);
    EXPECT_EQ(limited.view.maximumHeight(), 3 * row);
    EXPECT_EQ(limited.view.minimumHeight(), 3 * row);
    EXPECT_EQ(limited.view.sizeHint().height(), 3 * row);

    ShownList unlimited;
    unlimited.view.SetModel(Numbers({1, 2, 3, 4, 5}));
    EXPECT_EQ(unlimited.view.maximumHeight(), 5 * row);
    EXPECT_EQ(unlimited.view.minimumHeight(), 0);
}

TEST(DynamicListView, RemovingTheOnlyItemShowsTheInfoRowWhoseAddButtonRefills)
{
    const auto list = Numbers({5});
    ShownList shown;
    shown.view.SetModel(list);
    ASSERT_EQ(shown.Rows().size(), 1u);
    EXPECT_EQ(ShownList::Text(shown.Rows()[0]), QString("5"));
    EXPECT_FALSE(shown.ShowsInfoRow());

    QTest::mouseClick(ShownList::Button(shown.Rows()[0], false), Qt::LeftButton);
    EXPECT_EQ(list->GetNumberOfItems(), 0u);
    ASSERT_TRUE(shown.ShowsInfoRow());
    QWidget* info = shown.InfoRow();
    EXPECT_EQ(info->findChild<QLabel*>()->text(), QString("No items"));
    EXPECT_FALSE(ShownList::HasSeparator(info));
    EXPECT_FALSE(ShownList::Button(info, false)->isEnabled());
    ASSERT_TRUE(ShownList::Button(info, true)->isEnabled());

    QTest::mouseClick(ShownList::Button(info, true), Qt::LeftButton);
    ASSERT_EQ(list->GetNumberOfItems(), 1u);
    EXPECT_EQ(ValueAt(*list, 0), 100);  // the factory's item for no predecessor
    EXPECT_FALSE(shown.ShowsInfoRow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(shown.Rows().size(), 1u);
    EXPECT_EQ(ShownList::Text(shown.Rows()[0]), QString("100"));

    // A row's add button inserts the factory's successor right after it.
    QTest::mouseClick(ShownList::Button(shown.Rows()[0], true), Qt::LeftButton);
    ASSERT_EQ(list->GetNumberOfItems(), 2u);
    EXPECT_EQ(ValueAt(*list, 1), 101);
}

TEST(DynamicListView, WithoutFactoryNothingIsAdded)
{
    ShownList shown(false);
    const auto list = Numbers({});
    shown.view.SetModel(list);
    ASSERT_TRUE(shown.ShowsInfoRow());
    EXPECT_FALSE(ShownList::Button(shown.InfoRow(), true)->isEnabled());
    list->PushBackItem(std::make_shared<PersistentIntegerModel>(1));
    ASSERT_EQ(shown.Rows().size(), 1u);
    IconButton* add = ShownList::Button(shown.Rows()[0], true);
    EXPECT_TRUE(add->isEnabled());  // the list would take an item
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(list->GetNumberOfItems(), 1u);
}

TEST(DynamicListView, OnlyTheLastRowLacksTheSeparator)
{
    const auto list = Numbers({1, 2});
    ShownList shown;
    shown.view.SetModel(list);
    EXPECT_TRUE(ShownList::HasSeparator(shown.Rows()[0]));
    EXPECT_FALSE(ShownList::HasSeparator(shown.Rows()[1]));
    list->PushBackItem(std::make_shared<PersistentIntegerModel>(3));
    ASSERT_EQ(shown.Rows().size(), 3u);
    EXPECT_TRUE(ShownList::HasSeparator(shown.Rows()[1]));
    EXPECT_FALSE(ShownList::HasSeparator(shown.Rows()[2]));

    // An edit of an item refreshes its row.
    std::static_pointer_cast<IntegerModel>(list->GetItem(2))->SetValue(30, false);
    EXPECT_EQ(ShownList::Text(shown.Rows()[2]), QString("30"));
}

TEST(DynamicListView, RemoveButtonsFollowTheList)
{
    auto list = std::make_shared<KeepSecond>();
    for (int value : {1, 2, 3})
        list->PushBackItem(std::make_shared<PersistentIntegerModel>(value));
    ShownList shown;
    shown.view.SetModel(list);
    const std::vector<QWidget*> rows = shown.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(ShownList::Button(rows[0], false)->isEnabled());
    EXPECT_FALSE(ShownList::Button(rows[1], false)->isEnabled());
    EXPECT_TRUE(ShownList::Button(rows[2], false)->isEnabled());
    QTest::mouseClick(ShownList::Button(rows[1], false), Qt::LeftButton);
    EXPECT_EQ(list->GetNumberOfItems(), 3u);

    // After taking out the first item the refusing index moves to the item that was third.
    QTest::mouseClick(ShownList::Button(rows[0], false), Qt::LeftButton);
    const std::vector<QWidget*> left = shown.Rows();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(ShownList::Text(left[1]), QString("3"));
    EXPECT_FALSE(ShownList::Button(left[1], false)->isEnabled());
}

TEST(DynamicListView, ListSetBeforeTheRendererIsRebuiltOnTheNextChange)
{
    DynamicListView view;
    view.SetFactory(std::make_unique<NumberFactory>());
    const auto list = Numbers({1, 2, 3});
    view.SetModel(list);
    auto* stack = static_cast<QStackedWidget*>(view.widget());
    EXPECT_EQ(stack->count(), 1);  // no info row for a list with items
    auto* renderer = new NumberRenderer();
    view.SetRenderer(std::unique_ptr<ModelRenderer>(renderer));
    EXPECT_EQ(stack->widget(0)->layout()->count(), 0);
    EXPECT_EQ(renderer->updates, 0);

    // An update of a row the view never built: all rows come from the list, none is guessed at.
    std::static_pointer_cast<IntegerModel>(list->GetItem(2))->SetValue(33, false);
    QLayout* rows = stack->widget(0)->layout();
    ASSERT_EQ(rows->count(), 3);
    EXPECT_EQ(ShownList::Text(rows->itemAt(2)->widget()), QString("33"));
    list->PushBackItem(std::make_shared<PersistentIntegerModel>(4));
    EXPECT_EQ(rows->count(), 4);
    list->ExtractItem(0);
    ASSERT_EQ(rows->count(), 3);
    EXPECT_EQ(ShownList::Text(rows->itemAt(0)->widget()), QString("2"));

    // A list replaced by another: the old rows go, the new list's rows come.
    view.SetModel(Numbers({7}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(rows->count(), 1);
    EXPECT_EQ(ShownList::Text(rows->itemAt(0)->widget()), QString("7"));
    list->PushBackItem(std::make_shared<PersistentIntegerModel>(5));  // no longer watched
    EXPECT_EQ(rows->count(), 1);
}

TEST(DynamicListView, ThemeColoursTheRows)
{
    ShownList shown;
    shown.view.SetModel(Numbers({1, 2}));
    DynamicListView::Theme theme;
    EXPECT_FALSE(theme.GetBaseColor().isValid());
    theme.SetBaseColor(QColor(250, 240, 200));
    theme.SetAlternateColor(QColor(240, 230, 190));
    shown.view.SetTheme(theme);
    for (QWidget* row : shown.Rows()) {
        EXPECT_EQ(row->palette().color(QPalette::Base), QColor(250, 240, 200));
        EXPECT_EQ(row->palette().color(QPalette::Inactive, QPalette::AlternateBase), QColor(240, 230, 190));
    }
    // A row shows the theme's base colour beside its content.
    const QImage row = shown.Rows()[0]->grab().toImage();
    EXPECT_EQ(row.pixelColor(2, 2), QColor(250, 240, 200));
}
