// The list view's mouse and keyboard handling: held-back clicks on selected cells, group captions,
// group drags, hot spots, hover signals and Return.
#include "InteractionFixtures.h"
#include "SortFilterProxyQtModel.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPoint cellCentre(ListView* view, int row, int column)
{
    return view->visualRect(view->model()->index(row, column)).center();
}

struct Counts {
    int pressed = 0, released = 0, doubleClicked = 0, entered = 0, left = 0, clicked = 0;
    QModelIndex lastLeft;
    std::vector<boost::signals2::scoped_connection> connections;
    explicit Counts(ListView* view)
    {
        connections.emplace_back(view->itemPressed.connect([this](const QModelIndex&, QMouseEvent*) { ++pressed; }));
        connections.emplace_back(view->itemReleased.connect([this](const QModelIndex&, QMouseEvent*) { ++released; }));
        connections.emplace_back(
            view->itemDoubleClicked.connect([this](const QModelIndex&, QMouseEvent*) { ++doubleClicked; }));
        connections.emplace_back(view->itemEntered.connect([this](const QModelIndex&, QMouseEvent*) { ++entered; }));
        connections.emplace_back(view->itemLeft.connect([this](const QModelIndex& index) {
            ++left;
            lastLeft = index;
        }));
        QObject::connect(view, &QAbstractItemView::clicked, [this] { ++clicked; });
    }
};

// Catches the group drag before a QDrag would run.
class DragCatchingView : public ListView {
public:
    std::vector<QModelIndexList> drags;

protected:
    void doStartGroupColumnDrag(const QModelIndex& index) override
    {
        QModelIndexList rows;
        getSourceModelIndicesForGroup(index, rows);
        drags.push_back(rows);
    }
};

struct GroupedListWindow {
    QWidget window;
    DragCatchingView* view = new DragCatchingView;
    std::shared_ptr<ListQtModel> model = std::make_shared<ListQtModel>(ListQtModel::GroupedMode);
    std::shared_ptr<KeyGrouper> grouper = std::make_shared<KeyGrouper>();

    GroupedListWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        model->setItemGrouper(grouper);
        model->setColumnDelegates({std::make_shared<GroupColumnDelegate>(), titledColumn("Name", 80)});
        for (const auto& [name, group] : std::vector<std::pair<QString, std::string>>{
                 {"a1", "apple"}, {"a2", "apple"}, {"a3", "apple"}, {"p1", "pear"}, {"p2", "pear"}})
            model->addItem(makeItem(name, group, QString::fromStdString(group)));
        view->setListQtModel(model);
        view->setSortMode(ListView::SortByFirstColumn);
        window.resize(300, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    SortFilterProxyQtModel* proxy() const { return dynamic_cast<SortFilterProxyQtModel*>(view->model()); }
    // The shown row of the caption of a group, -1 when none.
    int captionRow(const QString& title) const
    {
        const QAbstractItemModel* shown = view->model();
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QModelIndex index = shown->index(row, 0);
            if ((index.data(Widgets::GroupItemFlagsRole).toInt() & Widgets::GroupCaptionRow) &&
                index.data(Widgets::GroupTitleRole).toString() == title)
                return row;
        }
        return -1;
    }
};

}  // namespace

TEST(ListViewInteraction, ClickOnASelectedCellIsHeldForTheDoubleClickInterval)
{
    ShortDoubleClickInterval interval;
    ListWindow w;
    w.model->setColumnDelegates({std::make_shared<EditableNameColumn>(QAbstractItemView::SelectedClicked)});
    w.addItems({"cyan", "magenta"});
    w.view->setListQtModel(w.model);
    w.show();
    Counts counts(w.view);
    w.view->selectRow(0);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, cellCentre(w.view, 0, 0));
    EXPECT_EQ(counts.released, 0);
    EXPECT_EQ(openEditor(w.view), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(openEditor(w.view) != nullptr, 2000);
    EXPECT_EQ(counts.released, 1);
}

TEST(ListViewInteraction, DoubleClickInTimeDeliversTheHeldReleaseAndOpensNoEditor)
{
    ShortDoubleClickInterval interval;
    ListWindow w;
    w.model->setColumnDelegates({std::make_shared<EditableNameColumn>(QAbstractItemView::SelectedClicked)});
    w.addItems({"cyan", "magenta"});
    w.view->setListQtModel(w.model);
    w.show();
    Counts counts(w.view);
    w.view->selectRow(0);
    const QPoint at = cellCentre(w.view, 0, 0);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(counts.released, 0);
    QTest::mousePress(w.view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(counts.released, 1);  // the held release, at once
    EXPECT_EQ(counts.doubleClicked, 1);
    QTest::mouseRelease(w.view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(counts.released, 2);
    // Neither the first click nor the double click (not a trigger of the column) opens an editor.
    QTest::qWait(3 * QApplication::doubleClickInterval());
    EXPECT_EQ(openEditor(w.view), nullptr);
    EXPECT_EQ(w.view->model()->index(0, 0).data().toString(), "cyan");
}

TEST(ListViewInteraction, GroupCaptionsToggleAndNeverSelect)
{
    GroupedListWindow w;
    Counts counts(w.view);
    std::vector<std::string> clicked, controlClicked;
    w.view->groupClicked.connect([&](const std::string& key) { clicked.push_back(key); });
    w.view->groupControlClicked.connect([&](const std::string& key) { controlClicked.push_back(key); });
    const int apple = w.captionRow("apple");
    ASSERT_GE(apple, 0);

    // A row of the group that is no caption: clicked only.
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, cellCentre(w.view, apple + 1, 0));
    EXPECT_TRUE(w.view->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(counts.clicked, 1);
    EXPECT_TRUE(clicked.empty());

    // A press on the caption selects nothing; its release toggles once.
    QTest::mousePress(w.view->viewport(), Qt::LeftButton, {}, cellCentre(w.view, apple, 0));
    EXPECT_TRUE(w.view->selectionModel()->selectedRows().isEmpty());
    QTest::mouseRelease(w.view->viewport(), Qt::LeftButton, {}, cellCentre(w.view, apple, 0));
    EXPECT_EQ(clicked, std::vector<std::string>{"apple"});
    EXPECT_TRUE(w.proxy()->isGroupCollapsed("apple"));
    EXPECT_EQ(w.view->model()->rowCount(), 3);

    // Ctrl+release: all groups follow the inverse of this group's state; the selection is cleared.
    w.view->selectRow(w.captionRow("pear") + 1);
    const int pear = w.captionRow("pear");
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(w.view, pear, 0));
    EXPECT_EQ(controlClicked, std::vector<std::string>{"pear"});
    EXPECT_TRUE(w.proxy()->isGroupCollapsed("pear"));
    EXPECT_TRUE(w.proxy()->isGroupCollapsed("apple"));
    EXPECT_TRUE(w.view->selectionModel()->selectedRows().isEmpty());
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(w.view, 0, 0));
    EXPECT_FALSE(w.proxy()->isGroupCollapsed("pear"));
    EXPECT_FALSE(w.proxy()->isGroupCollapsed("apple"));
    EXPECT_EQ(clicked.size(), 1u);

    // With toggling off the caption still reports, but nothing collapses.
    w.view->setAllowToggleGroups(false);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, cellCentre(w.view, w.captionRow("apple"), 0));
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_FALSE(w.proxy()->isGroupCollapsed("apple"));
}

TEST(ListViewInteraction, DraggingACaptionDragsTheGroupOnce)
{
    GroupedListWindow w;
    const QPoint start = cellCentre(w.view, w.captionRow("apple"), 0);
    QTest::mousePress(w.view->viewport(), Qt::LeftButton, {}, start);
    sendMouseMove(w.view->viewport(), start + QPoint(1, 0), Qt::LeftButton);
    EXPECT_TRUE(w.view->drags.empty());  // below the start-drag distance
    sendMouseMove(w.view->viewport(), start + QPoint(QApplication::startDragDistance() + 2, 0), Qt::LeftButton);
    ASSERT_EQ(w.view->drags.size(), 1u);
    QStringList names;
    for (const QModelIndex& index : w.view->drags[0])
        names << std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index))->name;
    EXPECT_EQ(names.join(' '), "a1 a2 a3");
    EXPECT_EQ(w.view->drags[0][0].model(), w.model.get());
    // A press outside the group column starts no group drag.
    QTest::mouseRelease(w.view->viewport(), Qt::LeftButton, {}, start);
    w.view->drags.clear();
    const QPoint name = cellCentre(w.view, 1, 1);
    QTest::mousePress(w.view->viewport(), Qt::LeftButton, {}, name);
    sendMouseMove(w.view->viewport(), name + QPoint(20, 0), Qt::LeftButton);
    EXPECT_TRUE(w.view->drags.empty());
    QTest::mouseRelease(w.view->viewport(), Qt::LeftButton, {}, name + QPoint(20, 0));
}

TEST(ListViewInteraction, HotSpotsFollowTheMouse)
{
    ListWindow w;
    auto column = titledColumn("Name", 120);
    column->setHotSpots({HotSpotInfo(HotSpotLink, QRect(0, 0, 30, 22), 7), HotSpotInfo(HotSpotPlain, QRect(), 9)});
    w.model->setColumnDelegates({column, titledColumn("Other", 80)});
    w.addItems({"cyan", "magenta"});
    w.view->setListQtModel(w.model);
    w.view->setHotSpotsEnabled(true);
    EXPECT_TRUE(w.view->testAttribute(Qt::WA_MouseTracking));
    w.show();
    Counts counts(w.view);
    std::vector<std::pair<QModelIndex, int>> hotClicks;
    w.view->hotSpotClicked.connect(
        [&](const QModelIndex& index, const HotSpotInfo& spot) { hotClicks.emplace_back(index, spot.id); });

    const QRect cell = w.view->visualRect(w.view->model()->index(1, 0));
    sendMouseMove(w.view->viewport(), cell.topLeft() + QPoint(10, 5));
    EXPECT_EQ(w.view->getCurrentHotSpotId(), 7);
    EXPECT_EQ(w.view->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.view->getCurrentIndex(), w.view->model()->index(1, 0));
    EXPECT_EQ(w.view->getCurrentHotSpotIndex(), w.view->model()->index(1, 0));
    EXPECT_EQ(counts.entered, 1);
    sendMouseMove(w.view->viewport(), cell.topLeft() + QPoint(60, 5));
    EXPECT_EQ(w.view->getCurrentHotSpotId(), 9);
    EXPECT_EQ(w.view->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(counts.entered, 1);  // the same cell
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(60, 5));
    ASSERT_EQ(hotClicks.size(), 1u);
    EXPECT_EQ(hotClicks[0].second, 9);

    // Onto the header: the hover clears without a signal.
    sendMouseMove(w.view->horizontalHeader()->viewport(), QPoint(20, 5));
    EXPECT_FALSE(w.view->getCurrentIndex().isValid());
    EXPECT_EQ(w.view->getCurrentHotSpotId(), -1);
    EXPECT_EQ(counts.left, 0);
    // Leaving the view from a cell reports the cell.
    sendMouseMove(w.view->viewport(), cell.topLeft() + QPoint(10, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.view, &leave);
    EXPECT_EQ(counts.left, 1);
    EXPECT_EQ(counts.lastLeft, w.view->model()->index(1, 0));
    EXPECT_EQ(w.view->getCurrentHotSpotId(), -1);
}

TEST(ListViewInteraction, ReturnIsAnnouncedOutsideAnEditor)
{
    ListWindow w;
    w.model->setColumnDelegates({std::make_shared<EditableNameColumn>()});
    w.addItems({"cyan", "magenta"});
    w.view->setListQtModel(w.model);
    w.show();
    int returns = 0;
    w.view->returnPressed.connect([&] { ++returns; });
    w.view->setFocus();
    w.view->selectRow(1);
    QTest::keyClick(w.view, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    w.view->edit(w.view->model()->index(1, 0));
    ASSERT_NE(openEditor(w.view), nullptr);
    QTest::keyClick(w.view, Qt::Key_Enter);
    EXPECT_EQ(returns, 1);
}
