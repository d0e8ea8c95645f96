// The mouse-aware item delegates in a list view (the select link, the remove button, the context
// menu, the drop-down arrow) and the spin-box delegate's painting, editor and commits.
#include "InteractionFixtures.h"

#include <Lembrac/DoubleSpinBoxItemDelegate.h>
#include <Lembrac/InputWidgets.h>
#include <Lembrac/SmartItemDelegate.h>

#include <TestSupport/WhenShown.h>

#include <QMenu>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ClearableSelector : public SelectorItemDelegate {
public:
    using SelectorItemDelegate::SelectorItemDelegate;
    using SelectorItemDelegate::getRightSectionWidth;
    bool clearable = true;

protected:
    bool allowClear(const QModelIndex&) const override { return clearable; }
};

class TestDropDown : public DropDownItemDelegate {
public:
    using DropDownItemDelegate::DropDownItemDelegate;
    using DropDownItemDelegate::getLeftSectionWidth;
};

// A name column whose cells use the given item delegate.
template <typename Delegate> class DelegateColumn : public NameColumn {
public:
    QAbstractItemDelegate* makeItemDelegate(QAbstractItemView* view) const override { return new Delegate(view); }
};

struct SmartWindow : ListWindow {
    SmartWindow()
    {
        auto selectorColumn = std::make_shared<DelegateColumn<ClearableSelector>>();
        selectorColumn->setWidthHint(160);
        model->setColumnDelegates({selectorColumn, std::make_shared<DelegateColumn<TestDropDown>>()});
        addItems({"cyan", "magenta", "yellow"});
        view->setListQtModel(model);
        show();
    }
    ClearableSelector* selector() const { return dynamic_cast<ClearableSelector*>(view->itemDelegateForColumn(0)); }
    TestDropDown* dropDown() const { return dynamic_cast<TestDropDown*>(view->itemDelegateForColumn(1)); }
    QRect cell(int row, int column) const { return view->visualRect(view->model()->index(row, column)); }
    // Where the remove button and the select link sit in a selector cell.
    QPoint removeButton(int row) const
    {
        const QRect v = cell(row, 0);
        return QPoint(v.right() - 8, v.center().y());
    }
    QPoint selectLink(int row) const
    {
        const QRect v = cell(row, 0);
        return QPoint(v.right() - QPixmap(":SmallRemoveIcon_light.png").width() - 8 - 10, v.center().y());
    }
};

// Pixels of the region that differ from its top-left pixel.
int inkIn(const QImage& image, const QRect& region)
{
    int count = 0;
    const QRgb background = image.pixel(region.topLeft());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += image.pixel(x, y) != background;
    return count;
}

int bluePixels(const QImage& image, const QRect& region)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.blue() > 200 && c.red() < 90 && c.green() < 90;
        }
    return count;
}

}  // namespace

TEST(SmartItemDelegates, SelectorSectionWidthAndDisabledPainting)
{
    SmartWindow w;
    const int link = QFontMetrics(w.view->font()).horizontalAdvance("SELECT") + 4;
    const int button = QPixmap(":SmallRemoveIcon_light.png").width();
    EXPECT_EQ(w.selector()->getRightSectionWidth(QStyleOptionViewItem(), QModelIndex()), link + button + 8);
    EXPECT_EQ(w.dropDown()->getLeftSectionWidth(QStyleOptionViewItem(), QModelIndex()), 14);

    const QRect right = w.cell(0, 0).adjusted(w.cell(0, 0).width() - (link + button + 8), 0, 0, 0);
    const QRect arrow(w.cell(0, 1).topLeft(), QSize(14, w.cell(0, 1).height()));
    const QImage enabled = w.view->viewport()->grab().toImage();
    EXPECT_GT(bluePixels(enabled, right), 0);
    EXPECT_GT(inkIn(enabled, arrow), 0);
    w.view->setEnabled(false);
    const QImage disabled = w.view->viewport()->grab().toImage();
    EXPECT_EQ(bluePixels(disabled, right), 0);
    EXPECT_EQ(inkIn(disabled, arrow), 0);
    EXPECT_EQ(w.selector()->getRightSectionWidth(QStyleOptionViewItem(), QModelIndex()), link + button + 8);
    // Clicks go unheard too.
    int selects = 0;
    w.selector()->selectSignal.connect([&](const QModelIndex&) { ++selects; });
    w.view->setEnabled(true);
    w.view->setEnabled(false);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(w.selectLink(0)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    w.selector()->mouseReleaseEvent(w.view->model()->index(0, 0), &release);
    EXPECT_EQ(selects, 0);
}

TEST(SmartItemDelegates, LinkSelectsAndRemoveButtonClears)
{
    SmartWindow w;
    std::vector<QModelIndex> selects, clears;
    w.selector()->selectSignal.connect([&](const QModelIndex& index) { selects.push_back(index); });
    w.selector()->clearSignal.connect([&](const QModelIndex& index) { clears.push_back(index); });

    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.selectLink(1));
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0], w.view->model()->index(1, 0));

    // A double click on the remove button asks for no selection; its releases clear.
    const QPoint remove = w.removeButton(2);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, remove);
    QTest::mousePress(w.view->viewport(), Qt::LeftButton, {}, remove);
    QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, remove);
    QTest::mouseRelease(w.view->viewport(), Qt::LeftButton, {}, remove);
    EXPECT_EQ(selects.size(), 1u);
    EXPECT_EQ(clears.size(), 2u);
    // An item with nothing to clear ignores the button's place.
    w.selector()->clearable = false;
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, remove);
    EXPECT_EQ(clears.size(), 2u);
    // Elsewhere in the cell a double click selects.
    QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, w.cell(0, 0).topLeft() + QPoint(5, 5));
    EXPECT_EQ(selects.size(), 2u);
}

TEST(SmartItemDelegates, TwoContextMenusSelectOnceForTheLastCell)
{
    SmartWindow w;
    std::vector<QModelIndex> selects;
    w.selector()->selectSignal.connect([&](const QModelIndex& index) { selects.push_back(index); });
    TestSupport::whenShown([](QWidget* popup) { popup->close(); });
    QTest::mouseClick(w.view->viewport(), Qt::RightButton, {}, w.cell(0, 0).center());
    QPoint menuAt;
    TestSupport::whenShown([&](QWidget* popup) {
        menuAt = popup->pos();
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), "SELECT");
        menu->actions()[0]->trigger();
        menu->close();
    });
    QTest::mouseClick(w.view->viewport(), Qt::RightButton, {}, w.cell(2, 0).center());
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0], w.view->model()->index(2, 0));
    EXPECT_EQ(menuAt, w.view->viewport()->mapToGlobal(w.cell(2, 0).bottomLeft()));
}

TEST(SmartItemDelegates, DropDownReportsTheCellsBottomLeftCorner)
{
    SmartWindow w;
    std::vector<std::pair<QModelIndex, QPoint>> drops;
    w.dropDown()->dropDownSignal.connect(
        [&](const QModelIndex& index, const QPoint& at) { drops.emplace_back(index, at); });
    QTest::mouseClick(w.view->viewport(), Qt::RightButton, {}, w.cell(1, 1).center());
    EXPECT_TRUE(drops.empty());
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.cell(1, 1).center());
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].first, w.view->model()->index(1, 1));
    EXPECT_EQ(drops[0].second, w.view->viewport()->mapToGlobal(w.cell(1, 1).bottomLeft()));
}

namespace {

// Numbers as item names; the edit role answers the number, right-aligned when asked.
class NumberColumn : public ColumnDelegate {
public:
    DoubleSpinBoxItemDelegate::EditorFactory factory;
    bool arrows = true;
    bool alignRight = false;
    bool commitOnChange = false;

    NumberColumn()
    {
        setIsEditable(true);
        setEditCallBack([](const QModelIndex& index, const QVariant& value) {
            std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index))->rename(QString::number(value.toDouble()));
            return true;
        });
    }
    QAbstractItemDelegate* makeItemDelegate(QAbstractItemView* view) const override
    {
        auto* delegate = new DoubleSpinBoxItemDelegate(view, factory, arrows);
        delegate->setCommitOnValueChanged(commitOnChange);
        return delegate;
    }

protected:
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index));
        bool number = false;
        const double value = item ? item->name.toDouble(&number) : 0.0;
        if (role == Qt::DisplayRole && item)
            return item->name;
        if (role == Qt::EditRole && item)
            return number ? QVariant(value) : QVariant(item->name);
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>((alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return ColumnDelegate::data(index, role);
    }
};

struct SpinWindow : ListWindow {
    std::shared_ptr<NamedItem> first = makeItem("12.5");
    std::shared_ptr<NamedItem> second = makeItem("abc");

    explicit SpinWindow(const std::function<void(NumberColumn&)>& configure, int width = 200)
    {
        auto column = std::make_shared<NumberColumn>();
        configure(*column);
        column->setWidthHint(width);
        model->setColumnDelegates({column, titledColumn("Rest", 60)});
        model->addItem(first);
        model->addItem(second);
        view->setListQtModel(model);
        view->horizontalHeader()->setStretchLastSection(false);
        show();
    }
    QModelIndex cell(int row) const { return view->model()->index(row, 0); }
    QDoubleSpinBox* open(int row)
    {
        view->setCurrentIndex(cell(row));
        view->edit(cell(row));
        return view->viewport()->findChild<QDoubleSpinBox*>();
    }
    // The rightmost column of the first row's cell that carries text.
    int textRight() const
    {
        const QImage image = view->viewport()->grab().toImage();
        const QRect rect = view->visualRect(cell(0));
        const QRgb background = image.pixel(rect.right() - 1, rect.top() + 1);
        for (int x = rect.right(); x >= rect.left(); --x)
            for (int y = rect.top() + 1; y < rect.bottom(); ++y)
                if (image.pixel(x, y) != background)
                    return x;
        return -1;
    }
};

QDoubleSpinBox* boxWithMinimumWidth(QWidget* parent, const QModelIndex&)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setMinimumWidth(80);
    box->setRange(-100, 100);
    return box;
}

// A factory that makes no box, so that the delegate falls back to the library's own.
QDoubleSpinBox* noBox(QWidget*, const QModelIndex&)
{
    return nullptr;
}

}  // namespace

TEST(DoubleSpinBoxItemDelegate, ArrowRoomShortensTheValueAndTheEditorFillsTheCell)
{
    EXPECT_EQ(DoubleSpinBoxItemDelegate::getArrowAdjustmentSize(), 18);
    SpinWindow with([](NumberColumn& c) { c.alignRight = true; });
    SpinWindow without([](NumberColumn& c) {
        c.alignRight = true;
        c.arrows = false;
    });
    const int a = with.textRight();
    const int b = without.textRight();
    ASSERT_GT(a, 0);
    EXPECT_EQ(b - a, 18);
    QDoubleSpinBox* box = with.open(0);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(dynamic_cast<DoubleSpinBox*>(box), nullptr);
    EXPECT_EQ(box->geometry(), with.view->visualRect(with.cell(0)));
    EXPECT_DOUBLE_EQ(box->value(), 12.5);
    EXPECT_TRUE(box->autoFillBackground());
}

TEST(DoubleSpinBoxItemDelegate, WithoutArrowRoomTheEditorTakesItsMinimumWidth)
{
    for (const bool right : {false, true}) {
        SpinWindow w([right](NumberColumn& c) {
            c.arrows = false;
            c.alignRight = right;
            c.factory = boxWithMinimumWidth;
        });
        QDoubleSpinBox* box = w.open(0);
        ASSERT_NE(box, nullptr);
        const QRect cell = w.view->visualRect(w.cell(0));
        ASSERT_EQ(cell.width(), 200);
        EXPECT_EQ(box->width(), 80);
        EXPECT_EQ(right ? box->geometry().right() : box->x(), right ? cell.right() : cell.left()) << right;
    }
    SpinWindow narrow(
        [](NumberColumn& c) {
            c.arrows = false;
            c.factory = boxWithMinimumWidth;
        },
        60);
    QDoubleSpinBox* box = narrow.open(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 60);
}

TEST(DoubleSpinBoxItemDelegate, CommitOnValueChangeWritesEveryArrowClick)
{
    SpinWindow w([](NumberColumn& c) { c.commitOnChange = true; });
    QDoubleSpinBox* box = w.open(0);
    ASSERT_NE(box, nullptr);
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = box->hasFrame();
    const QRect up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(w.first->name, "13.5");
    QTest::mouseClick(box, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(w.first->name, "14.5");

    // Without it the value waits for the editor's commit.
    SpinWindow later([](NumberColumn&) {});
    box = later.open(0);
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(later.first->name, "12.5");
    later.other->setFocus();
    QTRY_COMPARE(later.first->name, QString("13.5"));
}

TEST(DoubleSpinBoxItemDelegate, FactoryWithoutABoxAndTextThatIsNoNumber)
{
    SpinWindow w([](NumberColumn& c) { c.factory = noBox; });
    QDoubleSpinBox* box = w.open(1);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(dynamic_cast<DoubleSpinBox*>(box), nullptr);
    EXPECT_DOUBLE_EQ(box->value(), 0.0);
}
