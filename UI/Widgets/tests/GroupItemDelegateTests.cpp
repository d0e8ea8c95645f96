// The group column's item delegate: caption and triangle, icon slices, lines and size; the group
// order of the group column.
#include <Lembrac/GroupColumnDelegate.h>
#include <Lembrac/GroupItemDelegate.h>
#include <Lembrac/ItemViewTypes.h>

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 22;

// One cell of the group column with the given group roles.
struct GroupCell {
    QStandardItemModel model{1, 1};
    QModelIndex index() const { return model.index(0, 0); }
    void set(const QVariant& value, int role) { model.setData(index(), value, role); }
};

QImage paint(const GroupCell& cell)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::red);  // anything left red was not painted over by the background
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kWidth, kHeight);
    GroupItemDelegate delegate;
    QPainter painter(&image);
    delegate.paint(&painter, option, cell.index());
    return image;
}

// The triangle as the delegate places it on a white cell.
QImage triangleAlone(const char* name)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QPixmap triangle(name);
    QPainter painter(&image);
    painter.drawPixmap(4, static_cast<int>((kHeight - triangle.height()) * 0.6), triangle);
    return image.copy(4, 0, triangle.width(), kHeight);
}

bool whiteBetween(const QImage& image, int fromX, int toX)
{
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = fromX; x < toX; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

}  // namespace

TEST(GroupColumnDelegateItems, MakesAGroupItemDelegateAndComparesWithoutCase)
{
    GroupColumnDelegate group;
    QTableView view;
    std::unique_ptr<QAbstractItemDelegate> made(group.makeItemDelegate(&view));
    EXPECT_NE(dynamic_cast<GroupItemDelegate*>(made.get()), nullptr);
    EXPECT_EQ(made->parent(), nullptr);

    QStandardItemModel model(3, 1);
    model.setData(model.index(0, 0), "Fruit", Widgets::GroupTitleRole);
    model.setData(model.index(1, 0), "fRUIT", Widgets::GroupTitleRole);
    model.setData(model.index(2, 0), "Greens", Widgets::GroupTitleRole);
    EXPECT_EQ(group.compareGroups(model.index(0, 0), model.index(1, 0)), 0);
    EXPECT_EQ(group.lessThan(model.index(0, 0), model.index(1, 0), Qt::AscendingOrder, Qt::AscendingOrder),
              LessThanFalse);
    EXPECT_EQ(group.lessThan(model.index(1, 0), model.index(0, 0), Qt::DescendingOrder, Qt::DescendingOrder),
              LessThanFalse);
    EXPECT_LT(group.compareGroups(model.index(1, 0), model.index(2, 0)), 0);
    EXPECT_EQ(group.lessThan(model.index(1, 0), model.index(2, 0), Qt::DescendingOrder, Qt::DescendingOrder),
              LessThanTrue);
}

TEST(GroupItemDelegate, CaptionAndTriangle)
{
    struct Case {
        int flags;
        QString text;
        const char* triangle;  // null: no triangle
        bool caption;
    };
    const Case cases[] = {
        {Widgets::GroupCaptionRow, "Fruit", ":/DisclosureTriangleOpenIcon.png", true},
        {Widgets::GroupCaptionRow | Widgets::GroupCollapsedRow, "Fruit", ":/DisclosureTriangleClosedIcon.png", true},
        {Widgets::GroupCaptionRow | Widgets::GroupNotToggleable, "Fruit", nullptr, true},
        {Widgets::GroupCaptionRow, "", nullptr, false},
        {0, "Fruit", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        GroupCell cell;
        cell.set(QBrush(Qt::white), Qt::BackgroundRole);
        cell.set(c.flags, Widgets::GroupItemFlagsRole);
        cell.set(c.text, Qt::DisplayRole);
        const QImage image = paint(cell);
        if (c.triangle) {
            const QImage expected = triangleAlone(c.triangle);
            EXPECT_EQ(image.copy(4, 0, expected.width(), kHeight), expected);
            EXPECT_FALSE(whiteBetween(image, 4, 4 + expected.width()));
        } else {
            EXPECT_TRUE(whiteBetween(image, 0, 20));
        }
        EXPECT_EQ(whiteBetween(image, 20, 60), !c.caption);
        // The very light line on the right edge.
        EXPECT_EQ(image.pixel(kWidth - 1, 10), qRgb(220, 220, 220));
    }
    EXPECT_NE(triangleAlone(":/DisclosureTriangleOpenIcon.png"), triangleAlone(":/DisclosureTriangleClosedIcon.png"));
}

TEST(GroupItemDelegate, IconSlicesAndLines)
{
    // A 10 x 100 icon whose red channel tells the row it came from.
    QImage strip(10, 100, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            strip.setPixel(x, y, qRgb(y, 0, 100));
    GroupCell cell;
    cell.set(QBrush(Qt::white), Qt::BackgroundRole);
    cell.set(QPixmap::fromImage(strip), Widgets::GroupIconRole);
    cell.set(3, Widgets::GroupIconSectionRole);
    QImage image = paint(cell);
    EXPECT_EQ(image.pixel(18, 0), qRgb(42, 0, 100));
    EXPECT_EQ(image.pixel(27, 21), qRgb(63, 0, 100));
    EXPECT_EQ(image.pixel(17, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(28, 5), qRgb(255, 255, 255));

    cell.set(0, Widgets::GroupIconSectionRole);
    cell.set(Widgets::CellLineTop | Widgets::CellLineBottom, Widgets::CellDecorationFlagsRole);
    image = paint(cell);
    EXPECT_EQ(image.pixel(18, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 0), qRgb(175, 175, 175));
    EXPECT_EQ(image.pixel(50, kHeight - 1), qRgb(175, 175, 175));
    EXPECT_EQ(image.pixel(kWidth - 1, 10), qRgb(220, 220, 220));
}

TEST(GroupItemDelegate, SizeHintAddsLinesAndTheTrianglesRoom)
{
    GroupCell cell;
    cell.set("Fruit", Qt::DisplayRole);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kWidth, kHeight);
    GroupItemDelegate delegate;
    const QSize plain = QStyledItemDelegate().sizeHint(option, cell.index());
    EXPECT_EQ(delegate.sizeHint(option, cell.index()), plain + QSize(17, 0));
    cell.set(Widgets::CellLineTop | Widgets::CellLineBottom, Widgets::CellDecorationFlagsRole);
    EXPECT_EQ(delegate.sizeHint(option, cell.index()), plain + QSize(17, 2));
    cell.set(Widgets::CellLineBottom, Widgets::CellDecorationFlagsRole);
    EXPECT_EQ(delegate.sizeHint(option, cell.index()), plain + QSize(17, 1));
}
