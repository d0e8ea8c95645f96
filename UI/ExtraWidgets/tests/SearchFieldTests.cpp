// The search field typed into and clicked: icons, signals, the drop-down arrow and sizes.
#include "QStringPrinter.h"

#include <Pellix/SearchField.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

class SearchFieldWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        field = new SearchField(&window);
        field->resize(200, field->sizeHint().height());
        impl = field->GetImpl();
        edit = impl->findChild<QLineEdit*>();
        icon = impl->findChild<QLabel*>();
        cancel = impl->findChild<QPushButton*>();
        arrow = impl->findChild<QToolButton*>();
        window.resize(220, 60);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    SearchField* field = nullptr;
    QWidget* impl = nullptr;
    QLineEdit* edit = nullptr;
    QLabel* icon = nullptr;
    QPushButton* cancel = nullptr;
    QToolButton* arrow = nullptr;
};

}  // namespace

TEST_F(SearchFieldWindow, IconsSwapAndEveryChangeIsReportedOnce)
{
    ASSERT_TRUE(edit && icon && cancel && arrow);
    QSignalSpy changed(field, SIGNAL(SearchFieldChanged()));  // found by its signature
    ASSERT_TRUE(changed.isValid());
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(changed.count(), 1);
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(changed.count(), 2);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(changed.count(), 4);

    field->SetSearchString("cyan");
    EXPECT_EQ(changed.count(), 5);
    field->SetSearchString("cyan");  // the same text again: nothing
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(field->GetSearchString(), QString("cyan"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(field->GetSearchString(), QString());
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(changed.count(), 6);
    field->ClearSearchString();  // already empty
    EXPECT_EQ(changed.count(), 6);
    field->SetSearchString("x");
    field->ClearSearchString();
    EXPECT_EQ(changed.count(), 8);
}

TEST_F(SearchFieldWindow, DropDownArrowShiftsTheEditAndAsksForTheMenu)
{
    EXPECT_EQ(edit->geometry(), QRect(0, 1, impl->width(), impl->height() - 2));
    EXPECT_FALSE(arrow->isVisible());
    // The icon stands at the right end inside the widened margin.
    EXPECT_EQ(icon->pos(), QPoint(edit->x() + edit->width() - 19, edit->y() + (edit->height() - 16) / 2));
    EXPECT_EQ(cancel->pos(), icon->pos());
    field->SetHasMenuDropDown(true);
    EXPECT_TRUE(field->GetHasMenuDropDown());
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->width(), 14);
    EXPECT_EQ(arrow->pos(), QPoint(0, 0));
    EXPECT_EQ(edit->x(), 13);
    EXPECT_EQ(edit->width(), impl->width() - 13);

    QSignalSpy menu(field, SIGNAL(ShowMenu(const QPoint&)));
    ASSERT_TRUE(menu.isValid());
    QTest::mouseClick(arrow, Qt::LeftButton);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), impl->mapToGlobal(QPoint(0, impl->height())));
    EXPECT_FALSE(arrow->hasFocus());

    field->SetHasMenuDropDown(false);
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(edit->geometry(), QRect(0, 1, impl->width(), impl->height() - 2));
}

TEST_F(SearchFieldWindow, SizeHintAndPointerShapes)
{
    field->SetPlaceholderText("0123456789");
    EXPECT_EQ(edit->placeholderText(), QString("0123456789"));
    EXPECT_GE(impl->sizeHint().width(), 110);
    EXPECT_EQ(impl->sizeHint().height(), edit->sizeHint().height() + 2);
    field->SetPrototypeText(QString(30, 'x'));
    EXPECT_GE(impl->sizeHint().width(), 9 * 30 + 20);
    EXPECT_EQ(impl->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(impl->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    QTest::mouseMove(edit, QPoint(10, edit->height() / 2));
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseMove(edit, QPoint(edit->width() - 5, edit->height() / 2));
    EXPECT_EQ(edit->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(edit, QPoint(10, edit->height() / 2));
    QTest::mouseMove(icon, QPoint(3, 3));
    EXPECT_EQ(edit->cursor().shape(), Qt::ArrowCursor);
}

TEST(SearchFieldMeta, SignalsKeepTheirSignatures)
{
    const QMetaObject& meta = SearchField::staticMetaObject;
    EXPECT_STREQ(meta.className(), "Tessary::SearchField");
    EXPECT_GE(meta.indexOfSignal("SearchFieldChanged()"), 0);
    const int menu = meta.indexOfSignal(QMetaObject::normalizedSignature("ShowMenu(const QPoint &)"));
    ASSERT_GE(menu, 0);
    EXPECT_EQ(meta.method(menu).parameterNames().value(0), QByteArray("inPosition"));
}

TEST(SearchFieldPicture, TextAndArrowLookAsTheReference)
{
    QWidget window;
    auto* field = new SearchField(&window);
    field->SetHasMenuDropDown(true);
    field->SetSearchString("Magenta");
    field->setFixedSize(160, field->sizeHint().height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.setFocus();
    TestSupport::expectMatchesReference(field->grab().toImage(), "SearchField_text_arrow");
}
