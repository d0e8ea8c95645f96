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

// How a widget is sized: by the row it was made for, or, when set, by the index and the widget
// itself each time it is asked.
struct Sizing {
    std::function<QSize(int row)> byRow = [](int) { return QSize(100, 100); };
    std::function<QSize(const QModelIndex& index, const QWidget& widget)> live;
    int made = 0;
    int updated = 0;
};

class RowSizedWidget : public IconIndexWidget {
public:
    RowSizedWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate, Sizing& sizing,
                   const QModelIndex& index)
        : IconIndexWidget(view, delegate), sizing(sizing), index(index), hint(sizing.byRow(index.row()))
    {
    }
    QSize sizeHint() const override { return sizing.live ? sizing.live(index, *this) : hint; }

protected:
    void doUpdateFromModel(const QModelIndex&, bool) override
    {
        if (!updated)
            ++sizing.updated;
        updated = true;
    }

private:
    Sizing& sizing;
    QPersistentModelIndex index;
    QSize hint;
    bool updated = false;
};

class RowSizedDelegate : public IconIndexWidgetDelegate {
public:
    explicit RowSizedDelegate(QAbstractItemView* view) : IconIndexWidgetDelegate(view) {}
    using IconIndexWidgetDelegate::setPreferredSize;
    Sizing sizing;
    // Widgets made only to measure a cell: they are never updated from the model.
    int measurements() const { return sizing.made - sizing.updated; }

protected:
    QString getLabel(const QModelIndex& index) const override { return nameOf(index); }
    IconIndexWidget* doMakeIndexWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate,
                                       const QModelIndex& index) override
    {
        ++sizing.made;
        return new RowSizedWidget(view, delegate, sizing, index);
    }
};

void settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Renames its items behind a model reset.
class RenamingModel : public NamedIconModel {
public:
    void renameAllInAReset(const QString& prefix)
    {
        beginResetModel();
        for (int row = 0; row < rowCount(QModelIndex()); ++row)
            std::dynamic_pointer_cast<NamedItem>(getItemAt(row))->name.prepend(prefix);
        endResetModel();
    }
};

struct Grid {
    IconListWidgetView view;
    std::shared_ptr<RenamingModel> model = std::make_shared<RenamingModel>();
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

    // Every cell's rectangle and the delegate's size for it, the cells with a widget marked.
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
            text += view.indexWidget(index) ? QStringLiteral("* ") : QStringLiteral(" ");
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
    // Rows whose widget does not cover its cell exactly.
    std::vector<int> misplacedWidgets() const
    {
        std::vector<int> rows;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const QWidget* widget = view.indexWidget(at(row));
            if (widget && widget->geometry() != view.visualRect(at(row)))
                rows.push_back(row);
        }
        return rows;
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
// after each step, both at once and after the event loop ran; every widget covers its cell.
std::vector<Snapshot> scrollAround(Grid& grid)
{
    std::vector<Snapshot> shots;
    auto record = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shots.push_back({grid.firstWidgetRow(), grid.widgetCount(), digest(grid.describe())});
        EXPECT_EQ(grid.misplacedWidgets(), std::vector<int>()) << "step " << shots.size() / 2;
        settle();
        shots.push_back({grid.firstWidgetRow(), grid.widgetCount(), digest(grid.describe())});
        EXPECT_EQ(grid.misplacedWidgets(), std::vector<int>()) << "step " << shots.size() / 2;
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
    {0, 31, 0x90a20f1b79cc5367ull},
    {0, 31, 0x90a20f1b79cc5367ull},
    {12, 31, 0xcadba791b9f9bd49ull},
    {12, 31, 0xcadba791b9f9bd49ull},
    {24, 31, 0xbb2b967cd8d70543ull},
    {24, 31, 0xbb2b967cd8d70543ull},
    {36, 31, 0xd42b4b14a73c2445ull},
    {36, 31, 0xd42b4b14a73c2445ull},
    {48, 31, 0x32c02fc37e6f6d47ull},
    {48, 31, 0x32c02fc37e6f6d47ull},
    {60, 31, 0x0b0d636ae4b36e13ull},
    {60, 31, 0x0b0d636ae4b36e13ull},
    {284, 16, 0x92adf8b7f44990f5ull},
    {284, 16, 0x92adf8b7f44990f5ull},
    {272, 28, 0xb97cd52734bba4c5ull},
    {272, 28, 0xb97cd52734bba4c5ull},
    {260, 31, 0x111f02775b6ba791ull},
    {260, 31, 0x111f02775b6ba791ull},
    {0, 31, 0x90a20f1b79cc5367ull},
    {0, 31, 0x90a20f1b79cc5367ull},
};
const std::vector<Snapshot> sizedShots = {
    {0, 36, 0x5d45d56de503fd1full},
    {0, 36, 0x5d45d56de503fd1full},
    {8, 29, 0x83ab1a9c58f75ad9ull},
    {8, 29, 0x83ab1a9c58f75ad9ull},
    {16, 29, 0x19d2bc072f66491dull},
    {16, 29, 0x19d2bc072f66491dull},
    {-1, 0, 0xd3c2455cb9508062ull},
    {-1, 0, 0xd3c2455cb9508062ull},
    {40, 36, 0xb7d907a338ea5efdull},
    {40, 36, 0xb7d907a338ea5efdull},
    {56, 29, 0x8ab9de3bb406ff9bull},
    {56, 29, 0x8ab9de3bb406ff9bull},
    {284, 16, 0x1060bb3c07023714ull},
    {284, 16, 0x1060bb3c07023714ull},
    {272, 28, 0xc43c966c66487c4full},
    {272, 28, 0xc43c966c66487c4full},
    {268, 32, 0x4b444f13db21f5a6ull},
    {268, 32, 0x4b444f13db21f5a6ull},
    {0, 36, 0xc14e849999388a59ull},
    {0, 36, 0xc14e849999388a59ull},
};
const std::vector<Snapshot> grownShots = {
    {0, 43, 0x801c44679bc515caull},
    {0, 43, 0x801c44679bc515caull},
    {12, 31, 0xb18d9c3ce28f4252ull},
    {12, 31, 0xb18d9c3ce28f4252ull},
    {24, 31, 0xfca817cd94fe0e12ull},
    {24, 31, 0xfca817cd94fe0e12ull},
    {40, 31, 0xa1ee0d57ee8714c8ull},
    {40, 31, 0xa1ee0d57ee8714c8ull},
    {56, 31, 0xe17abbf1bab0a2bcull},
    {56, 31, 0xe17abbf1bab0a2bcull},
    {72, 31, 0x3700e9553ca1575aull},
    {72, 31, 0x3700e9553ca1575aull},
    {284, 16, 0xbbd96283d21cc1a8ull},
    {284, 16, 0xbbd96283d21cc1a8ull},
    {268, 31, 0x0e4011b5fe4b23b0ull},
    {268, 31, 0x0e4011b5fe4b23b0ull},
    {252, 31, 0x9cb5aef1488537ceull},
    {252, 31, 0x9cb5aef1488537ceull},
    {0, 31, 0xaf626e2753efde18ull},
    {0, 31, 0xaf626e2753efde18ull},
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
    grid.delegate->sizing.byRow = [](int row) { return QSize(90 + (row % 4) * 10, 95 + (row % 3) * 15); };
    grid.bind(300);
    EXPECT_EQ(scrollAround(grid), sizedShots);
}

TEST(IconGridScrolling, PreferredSizeGrowsWithTheWidgets)
{
    Grid grid;
    grid.delegate->sizing.byRow = [](int row) { return QSize(80 + (row % 7) * 6, 70 + (row % 5) * 9); };
    grid.delegate->setPreferredSize(QSize(96, 90), true, true);
    auto zoom = std::make_shared<ZoomModel>(0.25, 2.0, 0.8);
    grid.view.setZoomModel(zoom);
    grid.bind(300);
    EXPECT_EQ(scrollAround(grid), grownShots);
}

namespace {

// Widgets as wide as their item's name is long, taller with a bold font and with the point size.
QSize sizedByNameAndFont(const QModelIndex& index, const QWidget& widget)
{
    const QFont font = widget.font();
    return QSize(60 + 4 * nameOf(index).size(), 40 + 3 * font.pointSize() + (font.bold() ? 10 : 0));
}

// The delegate's size and the laid-out size of the last row that holds no widget.
struct FarCell {
    QSize hint;
    QSize laidOut;
};

FarCell farCell(const Grid& grid)
{
    int row = grid.view.model()->rowCount() - 1;
    while (row > 0 && grid.view.indexWidget(grid.at(row)))
        --row;
    const QModelIndex last = grid.at(row);
    EXPECT_EQ(grid.view.indexWidget(last), nullptr);
    return {grid.delegate->sizeHint(QStyleOptionViewItem(), last), grid.view.visualRect(last).size()};
}

// A wheel step down and back up, so that new widgets make the view lay its cells out again.
void wheelDownAndUp(Grid& grid)
{
    grid.wheel(3);
    settle();
    grid.wheel(-3);
    settle();
}

struct AppFontRestorer {
    QFont saved = QApplication::font();
    ~AppFontRestorer() { QApplication::setFont(saved); }
};

}  // namespace

TEST(IconGridScrolling, ScrollingMeasuresNoCellAgain)
{
    Grid grid;
    grid.bind(300);
    const int before = grid.delegate->measurements();
    EXPECT_GE(before, 1);
    grid.wheel(2);
    for (int i = 0; i < 4; ++i)
        grid.page(QAbstractSlider::SliderPageStepAdd);
    grid.page(QAbstractSlider::SliderToMaximum);
    grid.page(QAbstractSlider::SliderToMinimum);
    settle();
    EXPECT_EQ(grid.delegate->measurements(), before);
    EXPECT_EQ(grid.firstWidgetRow(), 0);
}

TEST(IconGridScrolling, FirstItemsDataChangeMeasuresAgain)
{
    Grid grid;
    grid.delegate->sizing.live = sizedByNameAndFont;
    grid.bind(300);
    const int pointSize = QFont().pointSize();
    // "Item 0" is 6 characters long.
    EXPECT_EQ(farCell(grid).hint, QSize(84, 40 + 3 * pointSize));
    EXPECT_EQ(farCell(grid).laidOut, QSize(84, 40 + 3 * pointSize));

    auto first = std::dynamic_pointer_cast<NamedItem>(grid.model->getItemAt(0));
    first->rename(QStringLiteral("The first item"));
    wheelDownAndUp(grid);
    EXPECT_EQ(farCell(grid).hint, QSize(116, 40 + 3 * pointSize));
    EXPECT_EQ(farCell(grid).laidOut, QSize(116, 40 + 3 * pointSize));

    // Other items, and roles that only colour the first, leave the measurement alone.
    const int measured = grid.delegate->measurements();
    std::dynamic_pointer_cast<NamedItem>(grid.model->getItemAt(7))->rename(QStringLiteral("Seventh"));
    first->name = QStringLiteral("Silently renamed");
    const QModelIndex top = grid.model->index(0, 0);
    emit grid.model->dataChanged(top, top, {Qt::BackgroundRole, Qt::ToolTipRole});
    wheelDownAndUp(grid);
    EXPECT_EQ(grid.delegate->measurements(), measured);
    EXPECT_EQ(farCell(grid).hint, QSize(116, 40 + 3 * pointSize));
    // Any other role does count.
    emit grid.model->dataChanged(top, top, {Qt::BackgroundRole, Qt::DisplayRole});
    EXPECT_EQ(farCell(grid).hint, QSize(124, 40 + 3 * pointSize));
}

TEST(IconGridScrolling, FontChangesMeasureAgain)
{
    AppFontRestorer restorer;
    Grid grid;
    grid.delegate->sizing.live = sizedByNameAndFont;
    grid.bind(300);
    const int pointSize = QApplication::font().pointSize();
    EXPECT_EQ(farCell(grid).hint, QSize(84, 40 + 3 * pointSize));

    // Index widgets take the application's default point size.
    QFont larger = QApplication::font();
    larger.setPointSize(pointSize + 5);
    QApplication::setFont(larger);
    wheelDownAndUp(grid);
    EXPECT_EQ(farCell(grid).hint, QSize(84, 40 + 3 * (pointSize + 5)));
    EXPECT_EQ(farCell(grid).laidOut, QSize(84, 40 + 3 * (pointSize + 5)));

    // And the rest of the font from the view.
    QFont bold = grid.view.font();
    bold.setBold(true);
    grid.view.setFont(bold);
    wheelDownAndUp(grid);
    EXPECT_EQ(farCell(grid).hint, QSize(84, 50 + 3 * (pointSize + 5)));
    EXPECT_EQ(farCell(grid).laidOut, QSize(84, 50 + 3 * (pointSize + 5)));
}

TEST(IconGridScrolling, ModelResetAndNewFirstItemMeasureAgain)
{
    Grid grid;
    grid.delegate->sizing.live = sizedByNameAndFont;
    grid.bind(300);
    const int height = 40 + 3 * QFont().pointSize();
    EXPECT_EQ(farCell(grid).hint, QSize(84, height));

    grid.model->renameAllInAReset(QStringLiteral("Old "));
    wheelDownAndUp(grid);
    EXPECT_EQ(farCell(grid).hint, QSize(100, height));
    EXPECT_EQ(farCell(grid).laidOut, QSize(100, height));

    grid.model->insertItemAt(0, makeItem(QStringLiteral("A")));
    wheelDownAndUp(grid);
    EXPECT_EQ(farCell(grid).hint, QSize(64, height));
    EXPECT_EQ(farCell(grid).laidOut, QSize(64, height));

    grid.model->eraseItemsAt(0, 1);
    settle();
    EXPECT_EQ(farCell(grid).hint, QSize(100, height));
}

TEST(IconGridScrolling, SortingToANewFirstItemMeasuresAgain)
{
    Grid grid;
    grid.delegate->sizing.live = sizedByNameAndFont;
    grid.model->addNames({"A much longer name"});
    grid.bind(300);
    // Index widgets take the application's default point size.
    const int height = 40 + 3 * QFont().pointSize();
    EXPECT_EQ(farCell(grid).hint, QSize(132, height));
    // Shortest names first: "Item 0" to "Item 9" of 6 characters.
    grid.view.setSortFunction(
        [](const QModelIndex& left, const QModelIndex& right) { return nameOf(left).size() < nameOf(right).size(); });
    wheelDownAndUp(grid);
    ASSERT_EQ(nameOf(grid.at(0)).size(), 6);
    EXPECT_EQ(farCell(grid).hint, QSize(84, height));
    EXPECT_EQ(farCell(grid).laidOut, QSize(84, height));
}
