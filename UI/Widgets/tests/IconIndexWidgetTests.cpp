// Index widgets of the icon grid: their frame rectangles and sizes, which rows get widgets, and
// how widgets follow scrolling and the selection.
#include "IconViewFixtures.h"

#include <Lembrac/ZoomModel.h>

#include <TestSupport/ModelTesterGuard.h>

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Declared after the view: the delegate goes first.
struct WidgetWindow {
    IconListWidgetView view;
    std::shared_ptr<NamedIconModel> model = std::make_shared<NamedIconModel>();
    std::shared_ptr<CountedWidgetDelegate> delegate = std::make_shared<CountedWidgetDelegate>(&view);

    explicit WidgetWindow(QSize size = QSize(450, 320)) { view.resize(size); }
    void bind(int items)
    {
        model->addNames(numberedNames(items));
        view.setIconListQtModel(model);
        view.setIconIndexWidgetDelegate(delegate);
        view.show();
        flushDeletes();
    }
    QModelIndex at(int row) const { return view.model()->index(row, 0); }
    CountedIndexWidget* widgetAt(int row) const { return dynamic_cast<CountedIndexWidget*>(view.indexWidget(at(row))); }
    int widgetCount() const
    {
        int count = 0;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            count += view.indexWidget(at(row)) ? 1 : 0;
        return count;
    }
};

// Cells of 100 by 100 in 450 by 320: (4 + 2) x (3 + 2) + 1 rows from the top-left item have
// widgets, each on its cell.
void expectWidgetsForTheRowsInSightOfTheTop(const WidgetWindow& w)
{
    EXPECT_EQ(w.widgetCount(), 31);
    EXPECT_EQ(CountedIndexWidget::alive, 31);
    ASSERT_NE(w.widgetAt(30), nullptr);
    EXPECT_EQ(w.widgetAt(31), nullptr);
    EXPECT_EQ(w.widgetAt(5)->geometry(), w.view.visualRect(w.at(5)));
}

}  // namespace

TEST(IconIndexWidget, FrameRectanglesAndSizes)
{
    WidgetWindow w;
    w.model->addNames({"Cyan"});
    w.view.setIconListQtModel(w.model);
    CountedIndexWidget widget(&w.view, *w.delegate);
    widget.updateFromModel(w.model->index(0, 0), false);
    const QRect cell(0, 0, 120, 140);
    EXPECT_EQ(widget.getIconBoundingRect(cell), QRect(QPoint(10, 10), QPoint(109, 109)));
    const QRect label = widget.getLabelBoundingRect(cell);
    EXPECT_GE(label.top(), 119);
    EXPECT_LE(label.bottom(), 139);
    EXPECT_NEAR(label.center().x(), 60, 1);
    EXPECT_TRUE(widget.editHitTest(cell, label.center()));
    EXPECT_TRUE(widget.hitTest(cell, QPoint(60, 60)));
    EXPECT_FALSE(widget.hitTest(cell, QPoint(3, 3)));
    EXPECT_EQ(widget.contentsMargins(), QMargins(10, 10, 10, 30));
    w.delegate->setPaintLabel(false);
    for (const QPoint& point : {label.center(), QPoint(60, 60), QPoint(60, 130)})
        EXPECT_FALSE(widget.editHitTest(cell, point));
    EXPECT_TRUE(widget.getLabelBoundingRect(cell).isNull());
    // Without base the whole cell is picture.
    w.delegate->setPaintBase(false);
    EXPECT_EQ(widget.getIconBoundingRect(cell), cell);
}

TEST(IconIndexWidget, DisabledItemDisablesItsWidget)
{
    struct Disabling : NamedIconModel {
        Qt::ItemFlags flags(const QModelIndex& index) const override
        {
            return index.row() == 1 ? Qt::ItemIsSelectable : NamedIconModel::flags(index);
        }
    };
    WidgetWindow w;
    auto model = std::make_shared<Disabling>();
    model->addNames({"Cyan", "Grey"});
    CountedIndexWidget widget(&w.view, *w.delegate);
    widget.updateFromModel(model->index(1, 0), false);
    EXPECT_FALSE(widget.isEnabled());
    widget.updateFromModel(model->index(0, 0), true);
    EXPECT_TRUE(widget.isEnabled());
    EXPECT_TRUE(widget.shownSelected);
}

TEST(IconIndexWidgetDelegate, SizeFollowsWidgetsPreferredSizeZoomAndFixedWidth)
{
    WidgetWindow w;
    QStyleOptionViewItem option;
    // No rows and no widgets: 100 by 100 times the zoom, whatever the preferred size.
    w.view.setIconListQtModel(w.model);
    auto zoom = std::make_shared<ZoomModel>(0.25, 2.0, 0.5);
    w.view.setZoomModel(zoom);
    w.delegate->setPreferredSize(QSize(300, 200), false, false);
    EXPECT_EQ(w.delegate->sizeHint(option, QModelIndex()), QSize(50, 50));
    // A widget's hint (made for the first row on demand) with the preferred size and growth.
    w.model->addNames({"Cyan"});
    w.delegate->widgetHint = QSize(160, 120);
    EXPECT_EQ(w.delegate->sizeHint(option, w.at(0)), QSize(150, 100));
    w.delegate->setPreferredSize(QSize(), false, false);
    zoom->setValue(1.0);
    EXPECT_EQ(w.delegate->sizeHint(option, w.at(0)), QSize(160, 120));
    // A fixed width keeps the widget's proportions.
    w.delegate->setFixedNumberOfColumnsPerRow(80, 1);
    EXPECT_EQ(w.delegate->sizeHint(option, w.at(0)), QSize(80, 60));
    // The size hints only grow.
    w.delegate->setFixedNumberOfColumnsPerRow(-1, -1);
    w.delegate->setPreferredSize(QSize(50, 50), true, true);
    CountedIndexWidget big(&w.view, *w.delegate);
    big.hint = QSize(170, 30);
    big.updateFromModel(w.model->index(0, 0), false);
    EXPECT_EQ(w.delegate->sizeHint(option, w.at(0)), QSize(170, 50));
    // No widget: no rectangles.
    EXPECT_TRUE(w.delegate->getIconBoundingRect(QRect(0, 0, 100, 100), w.at(0)).isNull());
}

TEST(IconListWidgetView, WidgetsOnlyForRowsInSight)
{
    {
        WidgetWindow w;
        w.view.show();
        w.view.setIconIndexWidgetDelegate(w.delegate);
        EXPECT_EQ(CountedIndexWidget::alive, 0);
        w.view.setIconListQtModel(w.model);
        EXPECT_EQ(CountedIndexWidget::alive, 0);
        w.model->addNames({"First"});
        EXPECT_EQ(w.widgetCount(), 1);
    }
    flushDeletes();
    EXPECT_EQ(CountedIndexWidget::alive, 0);

    WidgetWindow w;
    TestSupport::ModelTesterGuard guard(w.model.get());
    w.bind(100);
    expectWidgetsForTheRowsInSightOfTheTop(w);

    // Scrolling deletes the widgets that left the sight; scrolling back makes new ones.
    w.view.verticalScrollBar()->setValue(w.view.verticalScrollBar()->maximum());
    flushDeletes();
    EXPECT_EQ(w.widgetAt(0), nullptr);
    EXPECT_NE(w.widgetAt(99), nullptr);
    EXPECT_LE(CountedIndexWidget::alive, 31);
    w.view.verticalScrollBar()->setValue(0);
    flushDeletes();
    EXPECT_NE(w.widgetAt(0), nullptr);
    EXPECT_EQ(w.widgetAt(99), nullptr);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(IconListWidgetView, AModelResetMakesTheWidgetsInSightAtOnce)
{
    struct ResettingModel : NamedIconModel {
        void renameAllInAReset()
        {
            beginResetModel();
            for (int row = 0; row < rowCount(QModelIndex()); ++row)
                std::dynamic_pointer_cast<NamedItem>(getItemAt(row))->name.append(QStringLiteral(" new"));
            endResetModel();
        }
    };
    WidgetWindow w;
    auto model = std::make_shared<ResettingModel>();
    w.model = model;
    TestSupport::ModelTesterGuard guard(model.get());
    w.bind(100);
    ASSERT_EQ(w.widgetCount(), 31);
    model->renameAllInAReset();
    QApplication::processEvents();
    flushDeletes();
    // No scrolling and no resize: the widgets of the rows in sight are there, placed on their cells.
    expectWidgetsForTheRowsInSightOfTheTop(w);
    // Scrolling away still works on the new widgets.
    w.view.verticalScrollBar()->setValue(w.view.verticalScrollBar()->maximum());
    flushDeletes();
    EXPECT_EQ(w.widgetAt(0), nullptr);
    EXPECT_NE(w.widgetAt(99), nullptr);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(IconListWidgetView, WidgetsShowTheSelection)
{
    WidgetWindow w;
    w.bind(100);
    CountedIndexWidget* second = w.widgetAt(1);
    ASSERT_NE(second, nullptr);
    const int before = second->updates;
    w.view.selectionModel()->select(w.at(1), QItemSelectionModel::Select);
    EXPECT_TRUE(second->shownSelected);
    EXPECT_GT(second->updates, before);
    // An item without widget: no widget changes; its new widget shows it selected at once.
    ASSERT_EQ(w.widgetAt(80), nullptr);
    const int firstUpdates = w.widgetAt(0)->updates;
    w.view.selectionModel()->select(w.at(80), QItemSelectionModel::Select);
    EXPECT_EQ(w.widgetAt(0)->updates, firstUpdates);
    w.view.scrollTo(w.at(80));
    flushDeletes();
    ASSERT_NE(w.widgetAt(80), nullptr);
    EXPECT_TRUE(w.widgetAt(80)->shownSelected);
    EXPECT_FALSE(w.widgetAt(81)->shownSelected);
}

TEST(IconListWidgetView, EmptyCellsGetNoWidgets)
{
    WidgetWindow w;
    w.delegate->widgetHint = QSize(0, 0);
    w.bind(20);
    EXPECT_EQ(w.widgetCount(), 0);
    w.delegate->widgetHint = QSize(100, 100);
    w.view.setIconIndexWidgetDelegate(w.delegate);
}

TEST(IconListWidgetView, DragCellsAreTheWidgetsPictures)
{
    struct Probe : DragRecordingView<IconListWidgetView> {
        using IconListWidgetView::doMakeDragItemIcon;
    };
    Probe view;
    auto model = std::make_shared<NamedIconModel>();
    auto delegate = std::make_shared<CountedWidgetDelegate>(&view);
    model->addNames(numberedNames(60));
    view.resize(450, 320);
    view.setIconListQtModel(model);
    view.setIconIndexWidgetDelegate(delegate);
    view.show();
    QPixmap cell(100, 100);
    cell.fill(Qt::transparent);
    view.doMakeDragItemIcon(view.model()->index(0, 0), cell);
    // The widget paints its base and fills its background.
    EXPECT_EQ(cell.toImage().pixel(50, 50), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(cell.toImage().pixel(2, 2)), 255);
    QPixmap none(100, 100);
    none.fill(Qt::transparent);
    view.doMakeDragItemIcon(view.model()->index(59, 0), none);
    EXPECT_EQ(qAlpha(none.toImage().pixel(50, 50)), 0);
    view.setIconIndexWidgetDelegate(nullptr);
}
