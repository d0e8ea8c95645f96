// Sectioned cells: section widths, the icon pair and the aligned icon.
#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/ColumnItemDelegate.h>
#include <Lembrac/ItemViewTypes.h>

#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Chosen widths; records the sections it is asked to paint.
class FixedSections : public ColumnItemDelegate {
public:
    FixedSections(QAbstractItemView* view, int left, int right) : ColumnItemDelegate(view), left(left), right(right) {}
    mutable std::vector<std::pair<char, QRect>> painted;

protected:
    int getLeftSectionWidth(const QStyleOptionViewItem&, const QModelIndex&) const override { return left; }
    int getRightSectionWidth(const QStyleOptionViewItem&, const QModelIndex&) const override { return right; }
    void paintLeftSection(QPainter*, const QStyleOptionViewItem&, const QModelIndex&, const QRect& r) const override
    {
        painted.emplace_back('L', r);
    }
    void paintMiddleSection(QPainter*, const QStyleOptionViewItem&, const QModelIndex&, const QRect& r) const override
    {
        painted.emplace_back('M', r);
    }
    void paintRightSection(QPainter*, const QStyleOptionViewItem&, const QModelIndex&, const QRect& r) const override
    {
        painted.emplace_back('R', r);
    }

private:
    int left;
    int right;
};

// A column whose right icon is a 16 x 10 red picture.
class RightIconColumn : public ColumnDelegate {
protected:
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Widgets::RightIconRole) {
            QPixmap icon(16, 10);
            icon.fill(Qt::red);
            return icon;
        }
        return ColumnDelegate::data(index, role);
    }
};

class NullIcon : public AlignedIconItemDelegate {
public:
    explicit NullIcon(QAbstractItemView* view) : AlignedIconItemDelegate(view, Widgets::HRight) {}

protected:
    QPixmap getIcon(const QModelIndex&) const override { return QPixmap(); }
};

struct Cell {
    QTableView view;
    QStandardItemModel model{1, 1};
    QModelIndex index() const { return model.index(0, 0); }
    Cell()
    {
        model.setData(index(), "text");
        model.setData(index(), 15, Widgets::CellDecorationFlagsRole);
        view.setModel(&model);
    }

    QImage paint(const QStyledItemDelegate& delegate, int width) const
    {
        QImage image(width, 22, QImage::Format_RGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = QRect(0, 0, width, 22);
        option.state = QStyle::State_Enabled;
        QPainter painter(&image);
        delegate.paint(&painter, option, index());
        return image;
    }
};

}  // namespace

TEST(ColumnItemDelegate, SectionsShareTheCellFromTheLeft)
{
    Cell cell;
    FixedSections tight(&cell.view, 30, 40);
    cell.paint(tight, 50);
    ASSERT_EQ(tight.painted.size(), 2u);
    EXPECT_EQ(tight.painted[0], std::make_pair('L', QRect(0, 0, 30, 22)));
    EXPECT_EQ(tight.painted[1], std::make_pair('R', QRect(29, 0, 20, 22)));  // from the inclusive right edge

    FixedSections roomy(&cell.view, 10, 20);
    cell.paint(roomy, 100);
    ASSERT_EQ(roomy.painted.size(), 3u);
    EXPECT_EQ(roomy.painted[1], std::make_pair('R', QRect(79, 0, 20, 22)));
    EXPECT_EQ(roomy.painted[2], std::make_pair('M', QRect(10, 0, 70, 22)));
}

TEST(DoubleIconItemDelegate, RightIconSection)
{
    Cell cell;
    cell.model.setData(cell.index(), 0, Widgets::CellDecorationFlagsRole);
    RightIconColumn column;
    DoubleIconItemDelegate delegate(&cell.view, &column);
    const QImage image = cell.paint(delegate, 100);
    // Section 24 wide ending at x = 98; the icon starts 20 pixels left of that edge.
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_NE(image.pixel(77, 11), red);
    EXPECT_EQ(image.pixel(78, 11), red);
    EXPECT_EQ(image.pixel(93, 11), red);
    EXPECT_NE(image.pixel(94, 11), red);
    EXPECT_EQ(image.pixel(85, 6), red);  // rows 6 to 15
    EXPECT_NE(image.pixel(85, 5), red);

    // Without a column delegate there are no side sections: the cell is the plain lined cell.
    DoubleIconItemDelegate bare(&cell.view, nullptr);
    BaseItemDelegate base(&cell.view);
    EXPECT_EQ(cell.paint(bare, 100), cell.paint(base, 100));
}

TEST(AlignedIconItemDelegate, NullIconPaintsThePlainCell)
{
    Cell cell;
    NullIcon delegate(&cell.view);
    BaseItemDelegate base(&cell.view);
    EXPECT_EQ(cell.paint(delegate, 80), cell.paint(base, 80));
}

TEST(ColumnItemDelegate, EditorStaysInTheMiddleSection)
{
    Cell cell;
    QWidget editor(&cell.view);
    QStyleOptionViewItem option;
    option.initFrom(&cell.view);
    option.rect = QRect(0, 0, 100, 22);
    QStyledItemDelegate plain;
    plain.updateEditorGeometry(&editor, option, cell.index());
    const QRect qtGeometry = editor.geometry();

    FixedSections sides(&cell.view, 10, 20);
    sides.updateEditorGeometry(&editor, option, cell.index());
    EXPECT_EQ(editor.geometry(), qtGeometry.adjusted(10, 0, -20, 0));
    // Sides as wide as the editor leave Qt's geometry alone.
    FixedSections wide(&cell.view, 60, qtGeometry.width() - 60);
    wide.updateEditorGeometry(&editor, option, cell.index());
    EXPECT_EQ(editor.geometry(), qtGeometry);
}
