// The icon delegate's sizes and hit areas, the icon model, and the icon grid: binding, hit
// testing, fixed columns and zoom, label editing with validation, dragging and Return.
#include "IconViewFixtures.h"

#include <Lembrac/FilterDelegate.h>
#include <Lembrac/ItemLabelTextEdit.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/ZoomModel.h>

#include <TestSupport/ModelTesterGuard.h>

#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct Frame {
    int left, top, right, bottom;
    bool operator==(const Frame& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

Frame frameOf(const NameIconDelegate& delegate)
{
    Frame frame{};
    delegate.getFrameSize(QRect(), QModelIndex(), frame.left, frame.top, frame.right, frame.bottom);
    return frame;
}

// A plain delegate's defaults: 20-pixel contents.
class DefaultDelegate : public IconItemDelegate {
public:
    using IconItemDelegate::getFrameSize;
    using IconItemDelegate::IconItemDelegate;
};

struct IconWindow {
    DragRecordingView<IconListView> view;
    std::shared_ptr<NamedIconModel> model = std::make_shared<NamedIconModel>();
    NameIconDelegate* delegate = new NameIconDelegate(&view);

    explicit IconWindow(int items = 12, QSize size = QSize(400, 300))
    {
        model->addNames(numberedNames(items));
        view.setIconListQtModel(model);
        view.setIconItemDelegate(delegate);
        view.resize(size);
        view.show();
        view.activateWindow();
        QApplication::setActiveWindow(&view);
    }
    QModelIndex at(int row) const { return view.model()->index(row, 0); }
    QPoint pictureOf(int row) const { return delegate->getIconBoundingRect(view.visualRect(at(row)), at(row)).center(); }
    QPoint labelOf(int row) const { return delegate->getLabelBoundingRect(view.visualRect(at(row)), at(row)).center(); }
    ItemLabelTextEdit* editor() const { return view.viewport()->findChild<ItemLabelTextEdit*>(); }
    QTextEdit* editorText() const { return editor() ? editor()->findChild<QTextEdit*>() : nullptr; }
};

// Scroll bars exactly 17 pixels wide.
class WideBarStyle : public QProxyStyle {
public:
    WideBarStyle() : QProxyStyle("Fusion") {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_ScrollBarExtent ? 17 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

TEST(IconItemDelegate, FrameAndSizeFollowTheReferenceWidth)
{
    QListView view;
    DefaultDelegate plain(&view);
    Frame frame{};
    plain.getFrameSize(QRect(), QModelIndex(), frame.left, frame.top, frame.right, frame.bottom);
    EXPECT_EQ(frame, (Frame{14, 12, 14, 32}));
    EXPECT_EQ(plain.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(48, 64));

    // Five columns in 1000 pixels: width 200, margin 20, corner 8.
    plain.setFixedNumberOfColumnsPerRow(1000, 5);
    EXPECT_EQ(plain.getFixedWidth(), 200);
    plain.getFrameSize(QRect(), QModelIndex(), frame.left, frame.top, frame.right, frame.bottom);
    EXPECT_EQ(frame, (Frame{32, 22, 32, 42}));
    EXPECT_EQ(plain.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(200, 200));

    NameIconDelegate named(&view);
    named.setPaintBase(false);
    EXPECT_EQ(frameOf(named), (Frame{0, 0, 0, 20}));
    named.setPaintLabel(false);
    EXPECT_EQ(frameOf(named), (Frame{0, 0, 0, 0}));
}

TEST(IconItemDelegate, LabelAreaAndHitTests)
{
    IconWindow w;
    const QModelIndex first = w.at(0);
    const QRect cell = w.view.visualRect(first);
    // The contents square sits inside the frame; the label is centred under it.
    const Frame frame = frameOf(*w.delegate);
    const QRect contents = cell.adjusted(frame.left, frame.top, -frame.right, -frame.bottom);
    const QRect label = w.delegate->getLabelBoundingRect(cell, first);
    ASSERT_FALSE(label.isNull());
    EXPECT_NEAR(label.center().x(), contents.center().x(), 1);
    EXPECT_GT(label.top(), contents.bottom());
    EXPECT_TRUE(w.delegate->hitTest(cell, contents.center(), first));
    EXPECT_TRUE(w.delegate->hitTest(cell, label.center(), first));
    EXPECT_FALSE(w.delegate->hitTest(cell, cell.topLeft() + QPoint(1, 1), first));
    EXPECT_TRUE(w.delegate->editHitTest(cell, label.center(), first));
    EXPECT_FALSE(w.delegate->editHitTest(cell, contents.center(), first));
    EXPECT_FALSE(w.delegate->hitTest(cell, contents.center(), QModelIndex()));

    // Without base the label spans the contents and 8 pixels each side.
    w.delegate->setPaintBase(false);
    const QRect bare = w.delegate->getLabelBoundingRect(QRect(0, 0, 100, 120), first);
    EXPECT_NEAR(bare.center().x(), 50, 1);

    // An empty label is never hit for editing.
    w.model->addItem(makeItem(QString()));
    const QModelIndex empty = w.at(12);
    const QRect emptyCell = w.view.visualRect(empty);
    EXPECT_TRUE(w.delegate->getLabelBoundingRect(emptyCell, empty).isNull());
    for (int y = emptyCell.top(); y <= emptyCell.bottom(); y += 3)
        EXPECT_FALSE(w.delegate->editHitTest(emptyCell, QPoint(emptyCell.center().x(), y), empty));
}

TEST(IconItemDelegate, EditedItemPaintsNoLabel)
{
    IconWindow w;
    const QModelIndex first = w.at(0);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 72, 84);
    const auto paintCell = [&] {
        QImage image(72, 84, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        w.delegate->paint(&painter, option, first);
        return image;
    };
    const QImage labelled = paintCell();
    w.delegate->setEditingIndex(first);
    const QImage edited = paintCell();
    w.delegate->setEditingIndex(QModelIndex());
    EXPECT_EQ(paintCell(), labelled);
    // The editor covers the label's place: nothing is painted there meanwhile.
    EXPECT_NE(labelled, edited);
    const QRect label = w.delegate->getLabelBoundingRect(option.rect, first);
    for (int x = label.left(); x <= label.right(); ++x)
        EXPECT_EQ(edited.pixel(x, label.center().y()), qRgb(255, 255, 255));
}

TEST(IconListQtModel, RowsDataAndEdits)
{
    auto model = std::make_shared<NamedIconModel>();
    TestSupport::ModelTesterGuard guard(model.get());
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // Notifications for no items emit nothing.
    model->beginInsertItems(0, 0);
    model->endInsertItems(0, 0);
    model->beginEraseItems(0, 0);
    model->endEraseItems(0, 0);
    model->itemsUpdated(0, 0);
    EXPECT_EQ(inserted.count() + removed.count() + changed.count(), 0);

    model->addNames({"Cyan", "Magenta", "Yellow"});
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_EQ(static_cast<QAbstractItemModel*>(model.get())->columnCount(model->index(0, 0)), 0);
    const QModelIndex first = model->index(0, 0);
    EXPECT_FALSE(first.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(first.data(Qt::DecorationRole).isValid());
    EXPECT_EQ(first.data(Qt::BackgroundRole).value<QColor>(), QColor(248, 248, 250));
    EXPECT_EQ(nameOf(first), "Cyan");
    EXPECT_TRUE(model->flags(first) & Qt::ItemIsSelectable);
    model->swapItemAt(0, 2);
    EXPECT_GE(changed.count(), 1);
    model->eraseItemAt(1);
    EXPECT_EQ(removed.count(), 1);

    // Edits reach the edit function only.
    EXPECT_FALSE(model->setData(first, "Black", Qt::EditRole));
    IconListView view;
    NameIconDelegate delegate(&view);
    view.setIconListQtModel(model);
    view.setIconItemDelegate(&delegate);
    EXPECT_FALSE(model->setData(first, "Black", Qt::EditRole));
    std::vector<QString> written;
    delegate.setEditCallBack([&](const QModelIndex&, const QVariant& value) {
        written.push_back(value.toString());
        return true;
    });
    EXPECT_FALSE(model->setData(first, "Black", Qt::DisplayRole));
    EXPECT_TRUE(model->setData(first, "Black", Qt::EditRole));
    EXPECT_EQ(written, std::vector<QString>{"Black"});
    EXPECT_EQ(nameOf(first), "Yellow");

    // The delegate repaints its models; an empty model emits nothing.
    changed.clear();
    delegate.forceUpdateParentModels();
    EXPECT_EQ(changed.count(), 1);
    model->clearItems();
    changed.clear();
    delegate.forceUpdateParentModels();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(guard.warnings(), 0);
    view.setIconItemDelegate(nullptr);
}

TEST(IconListView, SecondModelAndZoomModelAreIgnored)
{
    IconWindow w;
    TestSupport::ModelTesterGuard guard(w.view.model());
    auto other = std::make_shared<NamedIconModel>();
    w.view.setIconListQtModel(other);
    EXPECT_EQ(w.view.getIconListQtModel(), w.model);
    auto zoom = std::make_shared<ZoomModel>(0.5, 2.0, 1.0);
    w.view.setZoomModel(zoom);
    w.view.setZoomModel(std::make_shared<ZoomModel>());
    EXPECT_EQ(w.view.getZoomModel(), zoom);
    w.model->addNames({"Late"});
    w.model->eraseItemAt(0);
    EXPECT_EQ(w.view.model()->rowCount(), 12);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(IconListView, EmptyFrameHitsNoItemAndRightClickThereClears)
{
    IconWindow w;
    const QRect cell = w.view.visualRect(w.at(1));
    const QPoint frame = cell.topLeft() + QPoint(1, 1);
    EXPECT_EQ(w.view.closestIndexTo(frame), w.at(1));
    EXPECT_FALSE(w.view.indexAt(frame).isValid());
    QTest::mouseClick(w.view.viewport(), Qt::LeftButton, Qt::NoModifier, frame);
    EXPECT_TRUE(w.view.selectionModel()->selectedIndexes().isEmpty());

    std::vector<int> pressed;
    w.view.itemPressedSignal.connect([&](const QModelIndex& index, QMouseEvent*) { pressed.push_back(index.row()); });
    QTest::mouseClick(w.view.viewport(), Qt::LeftButton, Qt::NoModifier, w.pictureOf(1));
    EXPECT_EQ(w.view.selectionModel()->selectedIndexes(), QModelIndexList{w.at(1)});
    EXPECT_EQ(pressed, std::vector<int>{1});
    QTest::mouseClick(w.view.viewport(), Qt::RightButton, Qt::NoModifier, frame);
    EXPECT_TRUE(w.view.selectionModel()->selectedIndexes().isEmpty());
}

TEST(IconListView, FixedColumnsShareTheWidthUpToTheMaximum)
{
    IconWindow w(12, QSize(800, 400));
    WideBarStyle style;
    w.view.verticalScrollBar()->setStyle(&style);
    auto zoom = std::make_shared<ZoomModel>(0.5, 2.0, 1.0);
    w.delegate->followZoom = true;
    w.view.setZoomModel(zoom);
    w.view.setFixedNumberOfColumnsPerRow(4, 600);
    QApplication::processEvents();
    ASSERT_EQ(w.view.verticalScrollBar()->width(), 17);
    // 800 - 17 - 1 = 782 available; 182 of it is the right margin.
    EXPECT_EQ(w.delegate->getViewWidth(), 600);
    EXPECT_EQ(w.delegate->getFixedNumberOfColumnsPerRow(), 4);
    EXPECT_EQ(w.view.viewport()->width(), 800 - 17 - 182);
    EXPECT_EQ(w.view.visualRect(w.at(0)).width(), 150);
    EXPECT_EQ(w.view.visualRect(w.at(3)).top(), w.view.visualRect(w.at(0)).top());
    // The zoom is ignored while the columns are fixed.
    const QRect before = w.view.visualRect(w.at(5));
    zoom->setValue(2.0);
    EXPECT_EQ(w.view.visualRect(w.at(5)), before);
    w.view.verticalScrollBar()->setStyle(nullptr);
}

TEST(IconListView, ZoomRelaysTheCellsOut)
{
    IconWindow w;
    w.delegate->followZoom = true;
    auto zoom = std::make_shared<ZoomModel>(0.5, 2.0, 1.0);
    w.view.setZoomModel(zoom);
    const int before = w.view.visualRect(w.at(0)).width();
    zoom->setValue(2.0);
    EXPECT_GT(w.view.visualRect(w.at(0)).width(), before);
}

namespace {

void openEditor(IconWindow& w, int row)
{
    // As a user double-clicks: a click, then the double click.
    QTest::mouseClick(w.view.viewport(), Qt::LeftButton, Qt::NoModifier, w.labelOf(row));
    QTest::mouseDClick(w.view.viewport(), Qt::LeftButton, Qt::NoModifier, w.labelOf(row));
    ASSERT_NE(w.editor(), nullptr) << w.labelOf(row).x() << "," << w.labelOf(row).y();
}

void pressInEditor(IconWindow& w, Qt::Key key)
{
    QTest::keyClick(w.editorText(), key);
    QApplication::processEvents();
}

}  // namespace

TEST(IconListView, RetryKeepsTheEditorAndSelectsItsTextAgain)
{
    IconWindow w;
    int validations = 0;
    w.delegate->setValidateCallBack([&](const QModelIndex&, const QVariant&) {
        ++validations;
        return Widgets::ValidateRetry;
    });
    int writes = 0;
    w.delegate->setEditCallBack([&](const QModelIndex&, const QVariant&) { return ++writes > 0; });
    int cancels = 0;
    w.delegate->editCancelledSignal.connect([&](const QModelIndex&) { ++cancels; });
    openEditor(w, 2);
    EXPECT_EQ(w.editor()->text(), "Item 2");
    QTest::keyClicks(w.editorText(), "Taken");
    w.view.selectionModel()->clearSelection();
    pressInEditor(w, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(validations, 1);
    ASSERT_NE(w.editor(), nullptr);
    EXPECT_TRUE(w.editor()->isVisible());
    EXPECT_EQ(w.view.selectionModel()->selectedIndexes(), QModelIndexList{w.at(2)});
    EXPECT_EQ(w.editorText()->textCursor().selectedText(), "Taken");
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(cancels, 0);
}

TEST(IconListView, EditsEndWithAWriteOrACancelSignal)
{
    struct Case {
        Widgets::ValidateCallBackResult verdict;
        Qt::Key key;
        int writes;
        int cancels;
    };
    for (const Case& c : {Case{Widgets::ValidateAccept, Qt::Key_Return, 1, 0},
                          Case{Widgets::ValidateCancel, Qt::Key_Return, 0, 1},
                          Case{Widgets::ValidateAccept, Qt::Key_Escape, 0, 1}}) {
        IconWindow w;
        w.delegate->setValidateCallBack([&](const QModelIndex&, const QVariant&) { return c.verdict; });
        std::vector<QString> written;
        w.delegate->setEditCallBack([&](const QModelIndex& index, const QVariant& value) {
            written.push_back(nameOf(index) + "=" + value.toString());
            return true;
        });
        std::vector<int> cancelled;
        w.delegate->editCancelledSignal.connect([&](const QModelIndex& index) { cancelled.push_back(index.row()); });
        openEditor(w, 1);
        QTest::keyClicks(w.editorText(), "Black");
        pressInEditor(w, c.key);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.editor(), nullptr);
        EXPECT_EQ(static_cast<int>(written.size()), c.writes);
        if (c.writes == 1) {
            EXPECT_EQ(written.front(), "Item 1=Black");
        }
        EXPECT_EQ(cancelled, std::vector<int>(static_cast<size_t>(c.cancels), 1));
    }
}

TEST(IconListView, EnterWhileEditingIsNoReturn)
{
    IconWindow w;
    int returns = 0;
    w.view.returnPressed.connect([&] { ++returns; });
    w.view.setFocus();
    QTest::keyClick(&w.view, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    openEditor(w, 0);
    pressInEditor(w, Qt::Key_Enter);
    EXPECT_EQ(returns, 1);
}

TEST(IconListView, DragPictureHoldsTheSelectedCellsInSight)
{
    IconWindow w(12, QSize(260, 100));
    for (int row : {0, 1, 9})
        w.view.selectionModel()->select(w.at(row), QItemSelectionModel::Select);
    const QRect first = w.view.visualRect(w.at(0));
    const QRect second = w.view.visualRect(w.at(1));
    ASSERT_EQ(first.top(), second.top());
    ASSERT_FALSE(w.view.visualRect(w.at(9)).intersects(w.view.viewport()->rect()));
    QPixmap picture;
    QPoint hotSpot;
    const QPoint press = w.pictureOf(1);
    w.view.doMakeDragIcon(press, w.view.selectionModel()->selectedIndexes(), picture, hotSpot);
    const QRect area = first.united(second);
    EXPECT_EQ(picture.size(), area.size());
    EXPECT_EQ(hotSpot, press - area.topLeft());
    const QImage image = picture.toImage();
    // Both cells are painted, selected: contents and the blue mark.
    EXPECT_EQ(image.pixel(w.pictureOf(0) - area.topLeft()), qRgb(230, 120, 40));
    EXPECT_EQ(image.pixel(press - area.topLeft()), qRgb(230, 120, 40));
    // A press on a picture and a move beyond the drag distance start one drag.
    // Through the window, so the move carries the pressed button.
    QWindow* window = w.view.window()->windowHandle();
    const QPoint inWindow = w.view.viewport()->mapTo(w.view.window(), press);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseMove(window, inWindow + QPoint(1, 0));
    EXPECT_EQ(w.view.drags, 0);
    QTest::mouseMove(window, inWindow + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    EXPECT_EQ(w.view.drags, 1);
}

TEST(IconListView, HiddenViewFiltersWhenShown)
{
    struct Odd : FilterDelegate {
        bool hideOdd = false;
        bool filterAcceptsRow(const QAbstractItemModel* model, int row, const QModelIndex& parent) const override
        {
            return !hideOdd || nameOf(model->index(row, 0, parent)).back().digitValue() % 2 == 0;
        }
    };
    IconWindow w(6);
    auto filter = std::make_shared<Odd>();
    w.view.setFilterDelegate(filter);
    w.view.hide();
    filter->hideOdd = true;
    filter->filterChanged();
    EXPECT_EQ(w.view.model()->rowCount(), 6);
    w.view.show();
    EXPECT_EQ(w.view.model()->rowCount(), 3);
    // A sort function orders the grid.
    w.view.setSortFunction([](const QModelIndex& a, const QModelIndex& b) { return nameOf(a) > nameOf(b); });
    EXPECT_EQ(nameOf(w.at(0)), "Item 4");
}
