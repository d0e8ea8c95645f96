// The list view's editing: which triggers open an editor, validation that keeps or closes the
// editor, the prevent-commits switch, and Tab and Backtab with wrap-around.
#include "InteractionFixtures.h"

#include <Lembrac/StyledItemDelegate.h>

#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct EditWindow : ListWindow {
    std::shared_ptr<EditableNameColumn> names;
    std::vector<std::shared_ptr<NamedItem>> items;
    std::vector<QModelIndex> cancelled;
    boost::signals2::scoped_connection cancelConnection;

    explicit EditWindow(QAbstractItemView::EditTriggers triggers = QAbstractItemView::DoubleClicked,
                        int rows = 3, bool secondColumn = true)
        : names(std::make_shared<EditableNameColumn>(triggers))
    {
        names->setWidthHint(100);
        if (secondColumn)
            model->setColumnDelegates({names, titledColumn("Plain", 80)});
        else
            model->setColumnDelegates({names});
        for (int row = 0; row < rows; ++row) {
            items.push_back(makeItem(QString("ink%1").arg(row)));
            model->addItem(items.back());
        }
        view->setListQtModel(model);
        cancelConnection = names->indexSignal.connect([this](const QModelIndex& index) { cancelled.push_back(index); });
        show();
    }
    QModelIndex cell(int row, int column = 0) const { return view->model()->index(row, column); }
    QPoint centre(int row, int column = 0) const { return view->visualRect(cell(row, column)).center(); }
    // Opens the editor of the cell and types the text over its content.
    QLineEdit* type(int row, const QString& text)
    {
        view->setCurrentIndex(cell(row));
        view->edit(cell(row));
        QLineEdit* editor = openEditor(view);
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        return editor;
    }
};

}  // namespace

TEST(ListViewEditing, OnlyAllowedTriggersOrUserCheckableColumnsOpenEditors)
{
    EditWindow w(QAbstractItemView::EditKeyPressed);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.centre(1));
    QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, w.centre(1));
    EXPECT_EQ(openEditor(w.view), nullptr);
    QTest::keyClick(w.view, Qt::Key_F2);
    EXPECT_NE(openEditor(w.view), nullptr);

    EditWindow checkable(QAbstractItemView::NoEditTriggers);
    checkable.names->setIsUserCheckable(true);
    QTest::mouseClick(checkable.view->viewport(), Qt::LeftButton, {}, checkable.centre(1));
    QTest::mouseDClick(checkable.view->viewport(), Qt::LeftButton, {}, checkable.centre(1));
    EXPECT_NE(openEditor(checkable.view), nullptr);
}

TEST(ListViewEditing, RetryKeepsTheEditorWithRowAndTextSelected)
{
    EditWindow w;
    int calls = 0;
    w.names->setValidateCallBack([&](const QModelIndex&, const QVariant& value) {
        ++calls;
        EXPECT_EQ(value.toString(), "bad");
        return Widgets::ValidateRetry;
    });
    QLineEdit* editor = w.type(1, "bad");
    ASSERT_NE(editor, nullptr);
    w.view->selectionModel()->clearSelection();
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(w.view->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(openEditor(w.view), editor);
    EXPECT_EQ(editor->selectedText(), "bad");
    EXPECT_EQ(w.items[1]->name, "ink1");
    EXPECT_TRUE(w.cancelled.empty());
    // Corrected, the text goes through.
    w.names->setValidateCallBack([](const QModelIndex&, const QVariant&) { return Widgets::ValidateAccept; });
    QTest::keyClicks(editor, "good");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(w.items[1]->name, QString("good"));
    QTRY_COMPARE(openEditor(w.view), nullptr);
    EXPECT_TRUE(w.cancelled.empty());
}

TEST(ListViewEditing, CancelClosesWritesNothingAndReportsTheIndex)
{
    EditWindow w;
    w.names->setValidateCallBack([](const QModelIndex&, const QVariant&) { return Widgets::ValidateCancel; });
    QLineEdit* editor = w.type(2, "other");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(openEditor(w.view), nullptr);
    EXPECT_EQ(w.items[2]->name, "ink2");
    ASSERT_EQ(w.cancelled.size(), 1u);
    EXPECT_EQ(w.cancelled[0], w.cell(2));
}

TEST(ListViewEditing, PreventCommitsLetsAFocusLossWriteNothing)
{
    EditWindow w;
    QLineEdit* editor = w.type(0, "changed");
    ASSERT_NE(editor, nullptr);
    ListView::setPreventCommits(true);
    w.other->setFocus();
    QTRY_COMPARE(openEditor(w.view), nullptr);
    ListView::setPreventCommits(false);
    EXPECT_EQ(w.items[0]->name, "ink0");
    ASSERT_EQ(w.cancelled.size(), 1u);
    EXPECT_EQ(w.cancelled[0], w.cell(0));
    // Without the switch the same focus loss commits.
    editor = w.type(0, "changed");
    ASSERT_NE(editor, nullptr);
    w.other->setFocus();
    QTRY_COMPARE(w.items[0]->name, QString("changed"));
}

TEST(ListViewEditing, TabAndBacktabWrapAroundTheEditableCells)
{
    EditWindow w;
    dynamic_cast<StyledItemDelegate*>(w.view->itemDelegate())->setTabToEditAdjacentItem(true);
    QLineEdit* editor = w.type(2, "last");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(w.items[2]->name, "last");
    EXPECT_EQ(w.view->currentIndex(), w.cell(0));
    ASSERT_NE(openEditor(w.view), nullptr);
    QTest::keyClick(openEditor(w.view), Qt::Key_Backtab);
    EXPECT_EQ(w.view->currentIndex(), w.cell(2));
    EXPECT_NE(openEditor(w.view), nullptr);
    // Moving on is no cancel of the new editor.
    EXPECT_TRUE(w.cancelled.empty());

    EditWindow single(QAbstractItemView::DoubleClicked, 1, false);
    dynamic_cast<StyledItemDelegate*>(single.view->itemDelegate())->setTabToEditAdjacentItem(true);
    editor = single.type(0, "only");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    QTRY_COMPARE(openEditor(single.view), nullptr);
    EXPECT_EQ(single.items[0]->name, "only");
}
