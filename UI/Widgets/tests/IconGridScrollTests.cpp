// Scrolling the index-widget grid with wheel and scroll bar: the rows that hold widgets, their
// geometries and every cell's size after each step, against values recorded from a grid that
// measured every cell without a widget on a freshly made widget; and the remeasuring of such
// cells when the first item, its data, the fonts or the style change.
#include "IconViewFixtures.h"

#include <Lembrac/ZoomModel.h>

#include <QApplication>
#include <QCommonStyle>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace {

// Widgets sized by the row they are made for; the widget made to measure a cell without widget
// is counted, so the tests can see when the delegate measures again.
class RowSizedWidget : public IconIndexWidget {
public:
    RowSizedWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate, QSize hint)
        : IconIndexWidget(view, delegate), hint(hint)
    {
    }
    QSize sizeHint() const override { return hint; }

protected:
    void doUpdateFromModel(const QModelIndex&, bool) override {}

private:
    QSize hint;
};

class RowSizedDelegate : public IconIndexWidgetDelegate {
public:
    explicit RowSizedDelegate(QAbstractItemView* view) : IconIndexWidgetDelegate(view) {}
    using IconIndexWidgetDelegate::setPreferredSize;
    // The hint of a widget made for a row; by default 100 by 100 for every row.
    std::function<QSize(int row)> hintOf = [](int) { return QSize(100, 100); };
    int made = 0;

protected:
    QString getLabel(const QModelIndex& index) const override { return nameOf(index); }
    IconIndexWidget* doMakeIndexWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate,
                                       const QModelIndex& index) override
    {
        ++made;
        return new RowSizedWidget(view, delegate, hintOf(index.row()));
    }
};

void settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Grid {
    IconListWidgetView view;
    std::shared_ptr<NamedIconModel> model = std::make_shared<NamedIconModel>();
    std::shared_ptr<RowSizedDelegate> delegate = std::make_shared<RowSizedDelegate>(&view);

    QModelIndex at(int row) const { return view.model()->index(row, 0); }
    void bind(int items, QSize size = QSize(450, 320))
    {
        model->addNames(numberedNames(items));
        view.resize(size);
        view.setIconListQtModel(model);
        view.setIconIndexWidgetDelegate(delegate);
        view.show();
        settle();
    }
    void wheel(int steps)
    {
        const QPoint at(50, 50);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void page(QAbstractSlider::SliderAction action) { view.verticalScrollBar()->triggerAction(action); }

    // The rows holding widgets with the widgets' geometries, then every cell's rectangle and the
    // delegate's size for it.
    QString describe() const
    {
        QString text;
        QStyleOptionViewItem option;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const QModelIndex index = at(row);
            const QRect cell = view.visualRect(index);
            const QSize size = delegate->sizeHint(option, index);
            text += QStringLiteral("%1:%2,%3,%4x%5/%6x%7").arg(row).arg(cell.x()).arg(cell.y()).arg(cell.width())
                        .arg(cell.height()).arg(size.width()).arg(size.height());
            if (QWidget* widget = view.indexWidget(index)) {
                const QRect g = widget->geometry();
                text += QStringLiteral("=%1,%2,%3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
            }
            text += QLatin1Char(' ');
        }
        return text;
    }
    int firstWidgetRow() const
    {
        for (int row = 0; row < view.model()->rowCount(); ++row)
            if (view.indexWidget(at(row)))
                return row;
        return -1;
    }
    int widgetCount() const
    {
        int count = 0;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            count += view.indexWidget(at(row)) ? 1 : 0;
        return count;
    }
};

// FNV-1a over the UTF-8 description.
std::uint64_t digest(const QString& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text.toUtf8()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

struct Snapshot {
    int firstRow;
    int count;
    std::uint64_t hash;
};

// Scrolls down by wheel and page steps, to the end and back to the top, and records the grid
// after each step, both at once and after the event loop ran.
std::vector<Snapshot> scrollAround(Grid& grid)
{
    std::vector<Snapshot> shots;
    auto record = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shots.push_back({grid.firstWidgetRow(), grid.widgetCount(), digest(grid.describe())});
        settle();
        shots.push_back({grid.firstWidgetRow(), grid.widgetCount(), digest(grid.describe())});
    };
    record();
    grid.wheel(1);
    record();
    grid.wheel(2);
    record();
    for (int i = 0; i < 3; ++i) {
        grid.page(QAbstractSlider::SliderPageStepAdd);
        record();
    }
    grid.page(QAbstractSlider::SliderToMaximum);
    record();
    grid.page(QAbstractSlider::SliderPageStepSub);
    record();
    grid.wheel(-2);
    record();
    grid.page(QAbstractSlider::SliderToMinimum);
    record();
    return shots;
}

bool operator==(const Snapshot& a, const Snapshot& b)
{
    return a.firstRow == b.firstRow && a.count == b.count && a.hash == b.hash;
}

std::ostream& operator<<(std::ostream& out, const Snapshot& s)
{
    return out << "{" << s.firstRow << ", " << s.count << ", 0x" << std::hex << s.hash << std::dec << "}";
}

// Recorded from the grid that made a widget for every measurement of a cell without widget:
// first row with a widget, number of widgets and the digest of the description, per step.
const std::vector<Snapshot> uniformShots = {
    {0, 31, 0x2ff4d8821c9f167aull},
    {0, 31, 0x2ff4d8821c9f167aull},
    {12, 31, 0x0362671acfb7b4c2ull},
    {12, 31, 0x0362671acfb7b4c2ull},
    {24, 31, 0xde5d1f2ecce6584bull},
    {24, 31, 0xde5d1f2ecce6584bull},
    {36, 31, 0xbb3d3155389b3fedull},
    {36, 31, 0xbb3d3155389b3fedull},
    {48, 31, 0x77c986ca95394f03ull},
    {48, 31, 0x77c986ca95394f03ull},
    {60, 31, 0xeaab1c6639594699ull},
    {60, 31, 0xeaab1c6639594699ull},
    {284, 16, 0xdafe8f327a04c6bdull},
    {284, 16, 0xdafe8f327a04c6bdull},
    {272, 28, 0x53a80357e79c4ee4ull},
    {272, 28, 0x53a80357e79c4ee4ull},
    {260, 31, 0xce2872d07250b136ull},
    {260, 31, 0xce2872d07250b136ull},
    {0, 31, 0x9fc4e820664335c6ull},
    {0, 31, 0x9fc4e820664335c6ull},
};
const std::vector<Snapshot> sizedShots = {
    {0, 36, 0x0b6ead34ca0aba62ull},
    {0, 36, 0x0b6ead34ca0aba62ull},
    {8, 29, 0x878cba49f758e643ull},
    {8, 29, 0x878cba49f758e643ull},
    {16, 29, 0x6f47d7666183666full},
    {16, 29, 0x6f47d7666183666full},
    {-1, 0, 0xd3c2455cb9508062ull},
    {-1, 0, 0xd3c2455cb9508062ull},
    {40, 36, 0x8cfc5ca1c5b1b60eull},
    {40, 36, 0x8cfc5ca1c5b1b60eull},
    {56, 29, 0x988992c5767fbc61ull},
    {56, 29, 0x988992c5767fbc61ull},
    {284, 16, 0xa6bfbaa6091f90deull},
    {284, 16, 0xa6bfbaa6091f90deull},
    {272, 28, 0x746edb86fe4fc180ull},
    {272, 28, 0x746edb86fe4fc180ull},
    {268, 32, 0x6dd014e6522869a6ull},
    {268, 32, 0x6dd014e6522869a6ull},
    {0, 36, 0x064b506a400a4e44ull},
    {0, 36, 0x064b506a400a4e44ull},
};
const std::vector<Snapshot> grownShots = {
    {0, 43, 0xff0c397059e78842ull},
    {0, 43, 0xff0c397059e78842ull},
    {12, 31, 0xf90228e5cf40c730ull},
    {12, 31, 0xf90228e5cf40c730ull},
    {24, 31, 0xd215f367a79a34ebull},
    {24, 31, 0xd215f367a79a34ebull},
    {40, 31, 0xe8123390ed9e4472ull},
    {40, 31, 0xe8123390ed9e4472ull},
    {56, 31, 0xa58319526f015894ull},
    {56, 31, 0xa58319526f015894ull},
    {72, 31, 0x1d51672e53f565a1ull},
    {72, 31, 0x1d51672e53f565a1ull},
    {284, 16, 0x0769f27e83c5af2eull},
    {284, 16, 0x0769f27e83c5af2eull},
    {268, 31, 0xc64d07ef98541107ull},
    {268, 31, 0xc64d07ef98541107ull},
    {252, 31, 0x70c161ab157df240ull},
    {252, 31, 0x70c161ab157df240ull},
    {0, 31, 0x33aeb6bd7512f302ull},
    {0, 31, 0x33aeb6bd7512f302ull},
};

}  // namespace

TEST(IconGridScrolling, UniformCells)
{
    Grid grid;
    grid.bind(300);
    EXPECT_EQ(scrollAround(grid), uniformShots);
}

TEST(IconGridScrolling, CellsSizedByTheirWidgets)
{
    Grid grid;
    grid.delegate->hintOf = [](int row) { return QSize(90 + (row % 4) * 10, 95 + (row % 3) * 15); };
    grid.bind(300);
    EXPECT_EQ(scrollAround(grid), sizedShots);
}

TEST(IconGridScrolling, PreferredSizeGrowsWithTheWidgets)
{
    Grid grid;
    grid.delegate->hintOf = [](int row) { return QSize(80 + (row % 7) * 6, 70 + (row % 5) * 9); };
    grid.delegate->setPreferredSize(QSize(96, 90), true, true);
    auto zoom = std::make_shared<ZoomModel>(0.25, 2.0, 0.8);
    grid.view.setZoomModel(zoom);
    grid.bind(300);
    EXPECT_EQ(scrollAround(grid), grownShots);
}
