// The delegate bases: focus frame, editor keys and focus rules, cell lines.
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/StyledItemDelegate.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Table : QTableView {
    bool editing() const { return state() == EditingState; }
};

// A window with a 2 x 2 table and a line edit beside it to click into.
struct EditTable {
    QWidget window;
    Table* view = new Table;
    QLineEdit* other = new QLineEdit;
    QStandardItemModel model{2, 2};
    StyledItemDelegate* delegate;

    explicit EditTable(std::function<StyledItemDelegate*(QAbstractItemView*)> make = nullptr)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(other);
        view->setModel(&model);
        delegate = make ? make(view) : new StyledItemDelegate(view);
        view->setItemDelegate(delegate);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                model.setData(model.index(row, column), QString("c%1%2").arg(row).arg(column));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget* openEditor(int row, int column)
    {
        view->setCurrentIndex(model.index(row, column));
        view->edit(model.index(row, column));
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
    QString text(int row, int column) const { return model.index(row, column).data().toString(); }
};

QImage paintCell(const QStyledItemDelegate& delegate, const QModelIndex& index, QStyle::State state,
                 QWidget* widget)
{
    QImage image(60, 22, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.initFrom(widget);
    option.rect = QRect(0, 0, 60, 22);
    option.state = state;
    option.widget = widget;
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

}  // namespace

TEST(StyledItemDelegate, NoFocusFrameUnlessAsked)
{
    QTableView view;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "cell");
    view.setModel(&model);
    StyledItemDelegate ours(&view);
    QStyledItemDelegate plain;
    const QStyle::State focused = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus;
    const QStyle::State unfocused = QStyle::State_Enabled | QStyle::State_Active;
    const QModelIndex cell = model.index(0, 0);
    ASSERT_NE(paintCell(plain, cell, focused, &view), paintCell(plain, cell, unfocused, &view));
    EXPECT_EQ(paintCell(ours, cell, focused, &view), paintCell(plain, cell, unfocused, &view));
    ours.setHideFocusRectangle(false);
    EXPECT_EQ(paintCell(ours, cell, focused, &view), paintCell(plain, cell, focused, &view));
}

TEST(StyledItemDelegate, TabCommitsAndClosesOrMovesOn)
{
    EditTable table;
    QTest::keyClicks(table.openEditor(0, 0), "new");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(table.text(0, 0), "new");
    EXPECT_FALSE(table.view->editing());

    table.delegate->setTabToEditAdjacentItem(true);
    QTest::keyClicks(table.openEditor(0, 0), "next");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(table.text(0, 0), "next");
    EXPECT_TRUE(table.view->editing());
    EXPECT_EQ(table.view->currentIndex(), table.model.index(0, 1));
}

TEST(StyledItemDelegate, FocusOutWritesOnlyWhenAsked)
{
    EditTable table;
    table.delegate->setCommitOnFocusOut(false);
    QTest::keyClicks(table.openEditor(1, 0), "lost");
    QTest::mouseClick(table.other, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), table.other);
    EXPECT_EQ(table.text(1, 0), "c10");
    EXPECT_FALSE(table.view->editing());

    table.delegate->setCommitOnFocusOut(true);
    QTest::keyClicks(table.openEditor(1, 0), "kept");
    QTest::mouseClick(table.other, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(table.text(1, 0), "kept");
}

TEST(StyledItemDelegate, ComboDropDownKeepsItsEditor)
{
    struct ComboDelegate : StyledItemDelegate {
        using StyledItemDelegate::StyledItemDelegate;
        QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
        {
            auto* combo = new QComboBox(parent);
            combo->addItems({"one", "two"});
            return combo;
        }
    };
    EditTable table([](QAbstractItemView* view) { return new ComboDelegate(view); });
    table.delegate->setCommitOnFocusOut(false);
    auto* combo = qobject_cast<QComboBox*>(table.openEditor(0, 1));
    ASSERT_TRUE(combo);
    combo->showPopup();
    QApplication::processEvents();
    EXPECT_TRUE(table.view->editing());
    combo->hidePopup();
}

TEST(BaseItemDelegate, CellLines)
{
    QTableView view;
    QStandardItemModel model(1, 1);
    view.setModel(&model);
    BaseItemDelegate delegate(&view);
    const QModelIndex cell = model.index(0, 0);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    const int plain = delegate.sizeHint(option, cell).height();
    const std::pair<int, int> growth[] = {{3, 2}, {1, 1}, {2, 1}, {12, 0}, {15, 2}};
    for (const auto& [flags, extra] : growth) {
        model.setData(cell, flags, Widgets::CellDecorationFlagsRole);
        EXPECT_EQ(delegate.sizeHint(option, cell).height(), plain + extra) << flags;
    }

    // Four edges in the default light line colour; a colour role of its own wins.
    model.setData(cell, 15, Widgets::CellDecorationFlagsRole);
    QImage image = paintCell(delegate, cell, QStyle::State_Enabled, &view);
    for (const QPoint& p : {QPoint(30, 0), QPoint(30, 21), QPoint(0, 10), QPoint(59, 10)})
        EXPECT_EQ(image.pixel(p), qRgb(175, 175, 175)) << p.x() << "," << p.y();
    EXPECT_NE(image.pixel(30, 1), qRgb(175, 175, 175));
    model.setData(cell, 2, Widgets::CellDecorationFlagsRole);
    model.setData(cell, QColor(Qt::red), Widgets::CellLineColorRole);
    image = paintCell(delegate, cell, QStyle::State_Enabled, &view);
    EXPECT_EQ(image.pixel(30, 21), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(30, 0), qRgb(255, 0, 0));
}
