// The list view: binding, columns, sort modes, filtering while hidden, the filler band, column
// dividers, the wheel, the inactive highlight and the size operations.
#include "ItemViewFixtures.h"
#include "SortFilterProxyQtModel.h"

#include <Lembrac/ExtendedHeaderView.h>
#include <Lembrac/GroupItemDelegate.h>

#include <TestSupport/ModelTesterGuard.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

// Records what the band asks it to paint.
class RecordingFill : public FillDelegate {
public:
    using FillDelegate::FillDelegate;
    struct Cell {
        QRect rect;
        int row;
        int column;
    };
    std::vector<Cell> cells;
    void paint(QPainter*, const QRect& rect, int row, int column) override { cells.push_back({rect, row, column}); }
};

// A parent that notes the wheel turns reaching it.
struct WheelParent : QWidget {
    int turns = 0;
    void wheelEvent(QWheelEvent* event) override
    {
        ++turns;
        event->accept();
    }
};

SortFilterProxyQtModel* proxyOf(ListView& view) { return dynamic_cast<SortFilterProxyQtModel*>(view.model()); }

void turnWheel(QWidget* widget, QPoint delta)
{
    const QPoint at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // As from the window system: only such wheel events travel on to the parent.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

const std::vector<std::pair<QString, std::string>> kGroupedItems{
    {"b1", "apple"}, {"a1", "pear"}, {"a2", "apple"}, {"b2", "pear"}, {"c1", "fig"}};

struct GroupedWindow : ListWindow {
    std::shared_ptr<KeyGrouper> grouper = std::make_shared<KeyGrouper>();
    GroupedWindow() : ListWindow(ListQtModel::GroupedMode)
    {
        model->setItemGrouper(grouper);
        model->setColumnDelegates({std::make_shared<GroupColumnDelegate>(), titledColumn("Name", 80)});
        for (const auto& [name, group] : kGroupedItems)
            model->addItem(makeItem(name, group, QString::fromStdString(group)));
        view->setListQtModel(model);
    }
};

}  // namespace

TEST(ListView, BindsOnceAndTakesTheColumns)
{
    ListView view;
    view.setListQtModel(nullptr);
    EXPECT_FALSE(view.getListQtModel());
    auto model = std::make_shared<ListQtModel>(ListQtModel::GroupedMode);
    auto group = std::make_shared<GroupColumnDelegate>();
    auto names = titledColumn("Name", 70);
    names->setResizeMode(QHeaderView::Fixed);
    names->setTitleToolTip("The name");
    model->setColumnDelegates({group, names, titledColumn("Last", 50)});
    view.setListQtModel(model);
    EXPECT_EQ(view.getListQtModel(), model);
    QAbstractItemModel* shown = view.model();
    view.setListQtModel(std::make_shared<ListQtModel>());
    EXPECT_EQ(view.getListQtModel(), model);
    EXPECT_EQ(view.model(), shown);

    EXPECT_NE(dynamic_cast<GroupItemDelegate*>(view.itemDelegateForColumn(0)), nullptr);
    EXPECT_EQ(view.itemDelegateForColumn(0)->parent(), &view);
    EXPECT_EQ(view.itemDelegateForColumn(1), nullptr);
    EXPECT_EQ(view.columnWidth(0), 200);
    EXPECT_EQ(view.columnWidth(1), 70);
    EXPECT_EQ(view.horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    auto* header = dynamic_cast<ExtendedHeaderView*>(view.horizontalHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getSectionToolTip(1), "The name");
    // A width hint moves the column that holds the delegate at that time.
    model->setColumnDelegates({names, group, titledColumn("Last", 50)});
    names->setWidthHint(90);
    EXPECT_EQ(view.columnWidth(0), 90);
    EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), 22);
    EXPECT_EQ(view.palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(view.palette().color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::black));

    int selections = 0;
    view.itemSelectionChanged.connect([&](const QItemSelection&, const QItemSelection&) { ++selections; });
    model->addItem(makeItem("x", "g", "G"));
    view.selectRow(0);
    EXPECT_EQ(selections, 1);
}

TEST(ListView, GroupColumnAddedWhileHiddenRefiltersOnShow)
{
    ListWindow w(ListQtModel::GroupedMode);
    auto grouper = std::make_shared<KeyGrouper>();
    w.model->setItemGrouper(grouper);
    w.model->setColumnDelegates({titledColumn("Name", 80)});
    for (const auto& [name, group] : kGroupedItems)
        w.model->addItem(makeItem(name, group, QString::fromStdString(group)));
    auto filter = std::make_shared<NameFilter>();
    w.view->setListQtModel(w.model);
    w.view->setFilterDelegate(filter);
    w.model->setColumnDelegates({std::make_shared<GroupColumnDelegate>(), titledColumn("Name", 80)});
    filter->calls = 0;
    EXPECT_EQ(w.model->index(0, 0).data(Widgets::GroupItemFlagsRole).toInt(), 0);
    w.show();
    EXPECT_GT(filter->calls, 0);
    // The group marks were laid out by the re-filter.
    EXPECT_NE(w.view->model()->index(0, 0).data(Widgets::GroupItemFlagsRole).toInt() & Widgets::GroupCaptionRow, 0);
    filter->calls = 0;
    w.window.hide();
    w.show();
    EXPECT_EQ(filter->calls, 0);
    // A filter change while hidden waits for the next show too.
    w.window.hide();
    filter->text = "1";
    filter->filterChanged();
    EXPECT_EQ(w.view->model()->rowCount(), 5);
    w.show();
    EXPECT_EQ(w.view->model()->rowCount(), 3);
}

TEST(ListView, SortModesAroundAHeaderClick)
{
    ListWindow w;
    w.model->setColumnDelegates({titledColumn("Name", 80), std::make_shared<LastLetterColumn>()});
    w.addItems({"b1", "c2", "a3"});
    w.view->setListQtModel(w.model);
    w.view->setSortMode(ListView::SortByFirstColumnUnlessChosen);
    EXPECT_EQ(w.rows(), "b1 c2 a3");  // hidden: nothing applied yet
    w.show();
    EXPECT_EQ(w.rows(), "a3 b1 c2");
    EXPECT_TRUE(w.view->horizontalHeader()->isSortIndicatorShown());
    QHeaderView* header = w.view->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionPoint(header, 1));
    EXPECT_EQ(w.rows(), "b1 c2 a3");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionPoint(header, 1));
    EXPECT_EQ(w.rows(), "a3 c2 b1");
    // Insertions re-sort by the user's choice.
    w.model->addItem(makeItem("d0"));
    EXPECT_EQ(w.rows(), "a3 c2 b1 d0");
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    // Mode 3 returns to the first column.
    w.view->setSortMode(ListView::SortByFirstColumn);
    EXPECT_EQ(w.rows(), "a3 b1 c2 d0");
    EXPECT_EQ(header->sortIndicatorSection(), 0);

    // The same column and order sort again.
    int layouts = 0;
    QObject::connect(w.view->model(), &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    w.view->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_GE(layouts, 1);

    // Mode 1 orders by the function and hides the indicator.
    w.view->setDefaultSortFunction(
        [](const QModelIndex& l, const QModelIndex& r) { return l.data().toString() > r.data().toString(); },
        Widgets::StoreOnly);
    EXPECT_EQ(w.rows(), "a3 b1 c2 d0");
    w.view->setSortMode(ListView::SortByFunction);
    EXPECT_EQ(w.rows(), "d0 c2 b1 a3");
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST(ListView, GroupedListThroughTheModelTester)
{
    GroupedWindow w;
    auto filter = std::make_shared<NameFilter>();
    w.view->setFilterDelegate(filter);
    w.show();
    TestSupport::ModelTesterGuard guard(w.view->model());
    SortFilterProxyQtModel* proxy = proxyOf(*w.view);
    ASSERT_NE(proxy, nullptr);
    w.view->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(w.rows(), "b1 a2 c1 b2 a1");
    w.view->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(w.rows(), "b2 a1 c1 b1 a2");
    proxy->toggleGroupCollapsed("pear");
    EXPECT_EQ(w.rows(), "b2 c1 b1 a2");
    filter->search("2");
    EXPECT_EQ(w.rows(), "b2 a2");
    filter->search("");
    w.model->addItem(makeItem("a0", "pear", "pear"));
    w.model->addItem(makeItem("z9", "kiwi", "kiwi"));
    // The new pear row joins its collapsed group behind the caption row.
    EXPECT_EQ(w.rows(), "a1 z9 c1 b1 a2");
    proxy->toggleAllGroupsCollapsed("pear");  // collapsed: expands all
    EXPECT_EQ(w.rows(), "a1 b2 a0 z9 c1 b1 a2");
    proxy->toggleAllGroupsCollapsed("pear");  // expanded: collapses all
    EXPECT_EQ(w.rows(), "a1 z9 c1 b1");
    w.model->eraseItemAt(0);
    w.view->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(ListView, BandRowsBelowTheLastRow)
{
    ListWindow w;
    w.model->setColumnDelegates({titledColumn("Name", 80), titledColumn("Other", 80)});
    w.addItems({"a", "b", "c"});
    w.view->setListQtModel(w.model);
    auto recording = std::make_shared<RecordingFill>(w.view);
    w.view->setFillDelegate(recording);
    w.view->setFixedSize(200, 200 + w.view->horizontalHeader()->sizeHint().height());
    w.show();
    recording->cells.clear();
    w.view->viewport()->grab();
    ASSERT_FALSE(recording->cells.empty());
    const int viewportHeight = w.view->viewport()->height();
    ASSERT_EQ(viewportHeight, 200);
    int expectedRow = 3;
    int y = 66;
    for (std::size_t i = 0; i < recording->cells.size(); i += 2, ++expectedRow, y += 22) {
        SCOPED_TRACE(expectedRow);
        ASSERT_LT(i + 1, recording->cells.size());
        const auto& first = recording->cells[i];
        const auto& second = recording->cells[i + 1];
        EXPECT_EQ(first.row, expectedRow);
        EXPECT_EQ(first.rect, QRect(0, y, 80, 22));
        EXPECT_EQ(first.column, 0);
        EXPECT_EQ(second.row, expectedRow);
        EXPECT_EQ(second.column, 1);
        EXPECT_EQ(second.rect.left(), 80);
    }
    EXPECT_EQ(expectedRow, 3 + (200 - 66 + 21) / 22);

    // An empty entry leaves its column blank even with a view fill delegate.
    recording->cells.clear();
    w.view->setColumnFillDelegate(1, nullptr);
    w.view->viewport()->grab();
    ASSERT_FALSE(recording->cells.empty());
    for (const auto& cell : recording->cells)
        EXPECT_EQ(cell.column, 0);
    recording->cells.clear();
    w.view->setFillDelegatesEnabled(false);
    w.view->viewport()->grab();
    EXPECT_TRUE(recording->cells.empty());

    // The plain fill alternates like the rows above it.
    w.view->setFillDelegatesEnabled(true);
    w.view->setFillDelegate(std::make_shared<FillDelegate>(w.view));
    w.view->setColumnFillDelegate(1, std::make_shared<FillDelegate>(w.view));
    w.view->setAlternatingRowColors(true);
    QPalette palette = w.view->palette();
    palette.setColor(QPalette::Base, QColor(250, 250, 250));
    palette.setColor(QPalette::AlternateBase, QColor(200, 210, 220));
    w.view->setPalette(palette);
    const QImage image = w.view->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 66 + 5), QColor(200, 210, 220));  // row 3
    EXPECT_EQ(image.pixelColor(100, 88 + 5), QColor(250, 250, 250));  // row 4
    EXPECT_EQ(image.pixelColor(100, 110 + 5), QColor(200, 210, 220));
}

TEST(ListView, ColumnDividers)
{
    ListWindow w;
    w.model->setColumnDelegates(
        {titledColumn("A", 50), titledColumn("B", 60), titledColumn("C", 70), titledColumn("D", 40)});
    w.view->setListQtModel(w.model);
    w.view->setFixedSize(300, 150);
    w.show();
    const auto dividers = [&] {
        const QImage image = w.view->viewport()->grab().toImage();
        std::vector<int> at;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, image.height() - 3) == QColor(220, 220, 220))
                at.push_back(x);
        return at;
    };
    EXPECT_EQ(dividers(), std::vector<int>{});
    w.view->showColumnDividers(true);
    EXPECT_EQ(dividers(), (std::vector<int>{49, 109, 179, 299}));
    w.view->showColumnDivider(2, true);
    EXPECT_EQ(dividers(), std::vector<int>{179});
    w.view->showColumnDivider(2, false);
    EXPECT_EQ(dividers(), std::vector<int>{});
    w.view->showColumnDividers(false);
    EXPECT_EQ(dividers(), std::vector<int>{});
}

TEST(ListView, HorizontalWheelReachesTheParent)
{
    WheelParent parent;
    auto* view = new ListView(&parent);
    auto model = std::make_shared<ListQtModel>();
    model->setColumnDelegates({titledColumn("Name", 80)});
    for (int i = 0; i < 40; ++i)
        model->addItem(makeItem(QString("item %1").arg(i)));
    view->setListQtModel(model);
    view->resize(200, 120);
    parent.resize(200, 120);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    turnWheel(view->viewport(), QPoint(-120, 0));
    EXPECT_EQ(parent.turns, 1);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    turnWheel(view->viewport(), QPoint(0, -120));
    EXPECT_EQ(parent.turns, 1);
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
}

TEST(ListView, SelectionLooksInactiveWhileAnotherWidgetHasTheFocus)
{
    ListWindow w;
    w.model->setColumnDelegates({titledColumn("Name", 80)});
    w.addItems({"a", "b"});
    w.view->setListQtModel(w.model);
    QPalette palette = w.view->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(200, 0, 0));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 0, 200));
    w.view->setPalette(palette);
    w.show();
    // Grabbed through the window: a grab of the viewport alone paints it as if unfocused.
    const auto rowColour = [&] {
        const QPoint at(60, w.view->visualRect(w.view->model()->index(0, 0)).center().y());
        return w.window.grab().toImage().pixelColor(w.view->viewport()->mapTo(&w.window, at));
    };
    const QPoint firstRow = w.view->visualRect(w.view->model()->index(0, 0)).center();
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, firstRow);
    ASSERT_TRUE(w.view->hasFocus());
    EXPECT_EQ(rowColour(), QColor(200, 0, 0));
    QTest::mouseClick(w.other, Qt::LeftButton);
    ASSERT_TRUE(w.other->hasFocus());
    EXPECT_EQ(rowColour(), QColor(0, 0, 200));
    // The active group carries the inactive highlight, whatever the style makes of the focus.
    EXPECT_EQ(w.view->palette().color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 200));
    w.view->setFocus();
    EXPECT_EQ(rowColour(), QColor(200, 0, 0));
    EXPECT_EQ(w.view->palette().color(QPalette::Active, QPalette::Highlight), QColor(200, 0, 0));
    // Switched off while unfocused, the view gets its own palette back and keeps it.
    w.other->setFocus();
    w.view->setUseInactiveHighlightWhenNotFocused(false);
    EXPECT_EQ(w.view->palette().color(QPalette::Active, QPalette::Highlight), QColor(200, 0, 0));
    w.view->setFocus();
    w.other->setFocus();
    EXPECT_EQ(w.view->palette().color(QPalette::Active, QPalette::Highlight), QColor(200, 0, 0));
}

TEST(ListView, SizesFitTheContent)
{
    GroupedWindow w;
    proxyOf(*w.view)->toggleGroupCollapsed("apple");
    const int header = w.view->horizontalHeader()->height();
    w.view->showAllRows(Widgets::SizeHint);
    // Rows of the collapsed group count as well.
    EXPECT_EQ(w.view->sizeHint().height(), 5 * 22 + header);
    w.view->showAllColumns(Widgets::SizeHint);
    EXPECT_EQ(w.view->sizeHint().width(), 200 + 80);
    w.view->setHeightForRows(3, Widgets::MinimumSize);
    EXPECT_EQ(w.view->minimumHeight(), 3 * 22 + header);
    w.view->showAll(Widgets::FixedSize);
    EXPECT_EQ(w.view->maximumWidth(), 280);
    EXPECT_EQ(w.view->maximumHeight(), 5 * 22 + header);
}
