// The preferences dialog in both styles and the message dialog; modal runs are answered through
// whenShown.
#include <Lembrac/MessageDialog.h>
#include <Lembrac/PreferencesDialog.h>
#include <Lembrac/WidgetText.h>

#include <TestSupport/WhenShown.h>

#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A page whose layout asks for a known height, writing what it is told into a shared log.
class RecordingPane : public PreferencesPane {
public:
    RecordingPane(Log& log, const std::string& name, int id, int pageHeight, bool veto = false)
        : PreferencesPane(nullptr, QString::fromStdString(name), id, QPixmap()), log(log), name(name), veto(veto)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* filler = new QWidget(this);
        filler->setFixedHeight(pageHeight);
        layout->addWidget(filler);
    }
    PreferencesDialog* dialog() const { return getPreferencesDialog(); }

protected:
    void doShow() override { log.push_back(name + " show"); }
    void doLoadSettings() override { log.push_back(name + " load"); }
    bool doAccept() override
    {
        log.push_back(name + " accept");
        return !veto;
    }
    void doReject() override { log.push_back(name + " reject"); }

private:
    Log& log;
    std::string name;
    bool veto;
};

struct Dialog {
    Log log;
    PreferencesDialog dialog;
    RecordingPane* a;
    RecordingPane* b;
    RecordingPane* c;
    explicit Dialog(PreferencesDialog::Style style, bool bVetoes = false, bool cVetoes = false)
        : dialog(nullptr, style), a(new RecordingPane(log, "a", 1, 200)),
          b(new RecordingPane(log, "b", 2, 320, bVetoes)), c(new RecordingPane(log, "c", 2, 250, cVetoes))
    {
        dialog.addPreferencesPane(a);
        dialog.addPreferencesPane(b);
        dialog.addPreferencesPane(c);
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

// Clicks the page's tab or tool bar button, as the user would.
void choosePage(PreferencesDialog& dialog, int index)
{
    if (auto* tabs = dialog.findChild<QTabBar*>()) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    } else {
        auto* bar = dialog.findChild<QToolBar*>();
        QTest::mouseClick(bar->widgetForAction(bar->actions().at(index)), Qt::LeftButton);
    }
    // The dialog takes up the choice on the next event-loop turn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.getCurrentPreferencesPane() == dialog.getPreferencesPane(index); },
                                2000));
}

class PreferencesDialogStyles : public ::testing::TestWithParam<PreferencesDialog::Style> {};

}  // namespace

TEST_P(PreferencesDialogStyles, FirstPaneLoadsAndShowsOthersOnlyLoad)
{
    Dialog d(GetParam());
    EXPECT_EQ(d.log, (Log{"a load", "a show", "b load", "c load"}));
    EXPECT_EQ(d.dialog.getCurrentPreferencesPane(), d.a);
    EXPECT_EQ(d.a->dialog(), &d.dialog);
    EXPECT_EQ(d.dialog.windowTitle(), "PREFERENCES");
    EXPECT_EQ(d.dialog.getAcceptButton()->objectName(), "OK");
    EXPECT_EQ(d.dialog.getRejectButton()->text(), "CANCEL");
    EXPECT_EQ(d.dialog.getPreferencesPane(-1), nullptr);
    EXPECT_EQ(d.dialog.getPreferencesPane(3), nullptr);
    EXPECT_EQ(d.dialog.getPreferencesPane(2), d.c);
    EXPECT_EQ(d.dialog.getPreferencesPaneById(2), d.b);
    EXPECT_EQ(d.dialog.getPreferencesPaneById(7), nullptr);
    d.dialog.selectPreferencesPaneByIndex(3);
    d.dialog.selectPreferencesPaneByIndex(-1);
    EXPECT_EQ(d.dialog.getCurrentPreferencesPane(), d.a);
    d.dialog.selectPreferencesPane(d.c);
    EXPECT_EQ(d.dialog.getCurrentPreferencesPane(), d.c);
    d.dialog.addPreferencesPane(nullptr);
    EXPECT_EQ(d.dialog.getPreferencesPaneCount(), 3);
}

TEST_P(PreferencesDialogStyles, VetoKeepsOpenAndOnlyShownPanesAreAsked)
{
    Dialog d(GetParam(), true, true);
    bool openAfterOk = false;
    TestSupport::whenShown([&](QWidget*) {
        choosePage(d.dialog, 2);
        choosePage(d.dialog, 1);
        d.log.clear();
        d.click(d.dialog.getAcceptButton());
        openAfterOk = d.dialog.isVisible();
        d.click(d.dialog.getRejectButton());
    });
    EXPECT_EQ(d.dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(openAfterOk);
    // Asked in the order first shown: c vetoes before b is asked; Cancel reaches every shown pane.
    EXPECT_EQ(d.log, (Log{"a accept", "c accept", "a reject", "c reject", "b reject"}));
}

TEST_P(PreferencesDialogStyles, OkWithoutVetoAcceptsNeverShownPanesHearNothing)
{
    Dialog d(GetParam(), false, true);
    TestSupport::whenShown([&](QWidget*) {
        choosePage(d.dialog, 1);
        d.log.clear();
        d.click(d.dialog.getAcceptButton());
    });
    EXPECT_EQ(d.dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(d.log, (Log{"a accept", "b accept"}));
}

INSTANTIATE_TEST_SUITE_P(BothStyles, PreferencesDialogStyles,
                         ::testing::Values(PreferencesDialog::TabStyle, PreferencesDialog::IconStyle));

TEST(PreferencesDialog, IconStylePageSwitchAnimatesToPageHintThenFixes)
{
    Dialog d(PreferencesDialog::IconStyle);
    d.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog));
    EXPECT_EQ(d.dialog.minimumSize(), d.dialog.maximumSize());
    for (int index : {1, 2}) {
        QElapsedTimer clock;
        clock.start();
        d.dialog.selectPreferencesPaneByIndex(index);
        EXPECT_GE(clock.elapsed(), 150);
        const int page = d.dialog.getPreferencesPane(index)->layout()->sizeHint().height();
        EXPECT_EQ(d.dialog.height(), page + 150) << index;
        EXPECT_EQ(d.dialog.minimumSize(), d.dialog.size());
        EXPECT_EQ(d.dialog.maximumSize(), d.dialog.size());
    }
}

// A zero timer started before a selection fires in the first turn of its animation loop.
TEST(PreferencesDialog, SelectionDuringAnimationWaitsForIt)
{
    Dialog d(PreferencesDialog::IconStyle);
    d.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog));
    d.log.clear();
    QTimer::singleShot(0, &d.dialog, [&] {
        d.log.push_back("select c");
        d.dialog.selectPreferencesPaneByIndex(2);
    });
    d.dialog.selectPreferencesPaneByIndex(1);
    EXPECT_EQ(d.log, (Log{"select c", "b show", "c show"}));
    EXPECT_EQ(d.dialog.getCurrentPreferencesPane(), d.c);
    EXPECT_EQ(d.dialog.height(), d.c->layout()->sizeHint().height() + 150);
}

TEST(PreferencesDialog, ClosingOrDeletingDuringAnimationIsSafe)
{
    {
        Dialog d(PreferencesDialog::IconStyle);
        d.dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog));
        d.log.clear();
        QTimer::singleShot(0, &d.dialog, [&] { d.dialog.reject(); });
        d.dialog.selectPreferencesPaneByIndex(1);
        EXPECT_FALSE(d.dialog.isVisible());
        EXPECT_EQ(d.log, (Log{"a reject", "b reject"}));
    }
    Log log;
    auto* dialog = new PreferencesDialog(nullptr, PreferencesDialog::IconStyle);
    dialog->addPreferencesPane(new RecordingPane(log, "a", 1, 200));
    dialog->addPreferencesPane(new RecordingPane(log, "b", 2, 300));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTimer::singleShot(0, [&] {
        delete dialog;
        dialog = nullptr;
    });
    dialog->selectPreferencesPaneByIndex(1);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(log, (Log{"a load", "a show", "b load"}));
}

namespace {

const MessageDialog::ButtonInfo keep("Keep", QMessageBox::AcceptRole, "keep");
const MessageDialog::ButtonInfo cancel("Cancel", QMessageBox::RejectRole, "cancel");
const MessageDialog::ButtonInfo discard("Discard", QMessageBox::DestructiveRole, "discard");

}  // namespace

TEST(MessageDialog, EscapePressesTheRejectButton)
{
    MessageDialog dialog(nullptr, QMessageBox::Warning, "Plate", "Discard the changes?",
                         MessageDialog::makeButtons(keep, cancel, discard), keep);
    EXPECT_EQ(dialog.buttons().size(), 3);
    EXPECT_EQ(dialog.defaultButton(), dialog.getButton(keep));
    EXPECT_EQ(dialog.escapeButton(), dialog.getButton(cancel));
    EXPECT_EQ(dialog.buttonRole(dialog.getButton(discard)), QMessageBox::DestructiveRole);
    TestSupport::whenShown([](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    dialog.exec();
    ASSERT_NE(dialog.getButton(cancel), nullptr);
    EXPECT_EQ(dialog.clickedButton(), dialog.getButton(cancel));
}

TEST(MessageDialog, DefaultAndLookupCompareTheWholeDescription)
{
    const MessageDialog::ButtonInfo keepAsReject("Keep", QMessageBox::RejectRole, "keep");
    EXPECT_NE(keep, keepAsReject);
    MessageDialog dialog(nullptr, QMessageBox::Question, "Plate", "Keep it?", MessageDialog::makeButtons(keep, cancel),
                         keepAsReject);
    EXPECT_EQ(dialog.defaultButton(), nullptr);
    // The role is not compared by the lookup, the identifier is.
    EXPECT_EQ(dialog.getButton(keepAsReject), dialog.getButton(keep));
    EXPECT_EQ(dialog.getButton(MessageDialog::ButtonInfo("Keep", QMessageBox::AcceptRole, "other")), nullptr);
}

TEST(MessageDialog, KeyDescriptionTranslatesAndKeepsKeyAsId)
{
    const MessageDialog::ButtonInfo untranslated(std::string("DELETE"), QMessageBox::DestructiveRole);
    EXPECT_EQ(untranslated.text, "DELETE");
    EXPECT_EQ(untranslated.id, "DELETE");
    Widgets::setLocalizationFunction([](const std::string& key) { return QString::fromStdString(key + " (de)"); });
    const MessageDialog::ButtonInfo translated(std::string("DELETE"), QMessageBox::DestructiveRole);
    Widgets::setLocalizationFunction({});
    EXPECT_EQ(translated.text, "DELETE (de)");
    EXPECT_EQ(translated.id, "DELETE");
    const auto four = MessageDialog::makeButtons(keep, cancel, discard, translated);
    EXPECT_EQ(four, (std::vector<MessageDialog::ButtonInfo>{keep, cancel, discard, translated}));
}

TEST(MessageDialog, StandardButtonsWithAndWithoutDefault)
{
    MessageDialog chosen(nullptr, QMessageBox::Information, "Plate", "Saved.", QMessageBox::Ok | QMessageBox::Cancel,
                         QMessageBox::Cancel);
    EXPECT_EQ(chosen.defaultButton(), chosen.button(QMessageBox::Cancel));
    MessageDialog left(nullptr, QMessageBox::Information, "Plate", "Saved.", QMessageBox::Ok | QMessageBox::Cancel,
                       QMessageBox::NoButton);
    EXPECT_EQ(left.defaultButton(), nullptr);
}
