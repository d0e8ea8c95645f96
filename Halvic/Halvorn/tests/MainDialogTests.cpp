// The main window over a real store with a scripted wizard: add, edit, remove and duplicate,
// the F5 reload, the documentation address, the about box and the window's size.
#include "WindowFixtures.h"

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_DuplicatePrintingConditionDialog.h>
#include <HalvornCore/HVN_MainDialog.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_OverviewTable.h>
#include <HalvornCore/HVN_PrintingCondition.h>
#include <HalvornCore/HVN_SplashScreen.h>

#include <Bellimont/ServerProxy.h>
#include <TestSupport/Files.h>
#include <TestSupport/ImageReference.h>
#include <TestSupport/SqliteWriteLock.h>
#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include <filesystem>

#include <signal.h>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

class MainWindow : public HalvornTest::Store {
protected:
    void makeWindow()
    {
        m_window = std::make_unique<HVN_MainDialog>();
        m_window->setWindowState(Qt::WindowNoState);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        m_window.reset();
        Store::TearDown();
    }
    HVN_OverviewTableControls& controls() const { return *m_window->overviewControls(); }
    bool recordButtons(bool enabled) const
    {
        return controls().editButton()->isEnabled() == enabled && controls().removeButton()->isEnabled() == enabled &&
               controls().duplicateButton()->isEnabled() == enabled;
    }
    std::string selectedName() const
    {
        const QModelIndexList rows = m_window->overviewTable()->selectionModel()->selectedRows(1);
        return rows.isEmpty() ? std::string("<none>") : rows.first().data().toString().toStdString();
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Answers the next question box with this button.
    void answer(QMessageBox::StandardButton button)
    {
        TestSupport::whenShown([button](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }
    std::string folderOf(const std::string& name) const { return root() + "measurements/" + name; }
    void makeFile(const std::string& path)
    {
        fs::create_directories(fs::path(path).parent_path());
        TestSupport::writeFile(path, "measured\n");
    }

    std::unique_ptr<HVN_MainDialog> m_window;
    HalvornTest::WizardScript m_script;
    std::optional<HalvornTest::ScriptedWizard> m_wizard{std::in_place, m_script};
};

TEST_F(MainWindow, OpensMaximisedAndIs750By400Restored)
{
    HVN_MainDialog window;
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.windowTitle(), QString("Printing conditions tool"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.isMaximized());
    window.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(750, 400));
}

TEST_F(MainWindow, ASavedAddIsSelectedAndSwitchesTheButtonsOn)
{
    makeWindow();
    EXPECT_TRUE(recordButtons(false));
    m_script.edit = [](HVN_PrintingCondition& record) { record.name = "Fresh"; };
    click(controls().addButton());
    EXPECT_EQ(m_script.lastMode, 1);
    EXPECT_EQ(storedNames(), std::vector<std::string>{"Fresh"});
    EXPECT_EQ(selectedName(), "Fresh");
    EXPECT_TRUE(recordButtons(true));
}

TEST_F(MainWindow, ACancelledAddLeavesNoRowAndNoFolderOfItsOwn)
{
    addRecords({"Kept"});
    makeFile(folderOf("Kept") + "/tone.it8");
    makeWindow();
    m_script.saved = false;
    m_script.edit = [this](HVN_PrintingCondition& record) {
        record.name = "Abandoned";
        makeFile(folderOf("Abandoned") + "/chart.it8");
    };
    click(controls().addButton());
    EXPECT_EQ(storedNames(), std::vector<std::string>{"Kept"});
    EXPECT_EQ(m_window->overviewTable()->model()->rowCount(), 1);
    EXPECT_FALSE(fs::exists(folderOf("Abandoned")));
    EXPECT_TRUE(fs::exists(folderOf("Kept") + "/tone.it8"));
}

TEST_F(MainWindow, ACancelledEditKeepsTheRecordAndDeletesOnlyThatRunsFiles)
{
    addRecords({"Edited"});
    makeFile(folderOf("Edited") + "/earlier.it8");
    makeWindow();
    m_script.saved = false;
    m_script.registeredFiles = {folderOf("Edited") + "/this-run.it8"};
    m_script.edit = [this](HVN_PrintingCondition& record) {
        record.description = "changed";
        makeFile(folderOf("Edited") + "/this-run.it8");
    };
    click(controls().editButton());
    EXPECT_EQ(m_script.lastMode, 2);
    EXPECT_EQ(m_script.deletions, 1);
    EXPECT_FALSE(fs::exists(folderOf("Edited") + "/this-run.it8"));
    EXPECT_TRUE(fs::exists(folderOf("Edited") + "/earlier.it8"));
    PrintingConditionRecord stored;
    HVN_ServerProxy("localhost").getPrintingCondition(keyOf("Edited"), stored);
    EXPECT_EQ(stored.description, std::string());
}

TEST_F(MainWindow, ASavedEditGoesToTheServerAndADoubleClickEditsToo)
{
    addRecords({"Edited"});
    makeWindow();
    m_script.edit = [](HVN_PrintingCondition& record) { record.description = "changed"; };
    HVN_OverviewTable* table = m_window->overviewTable();
    const QRect cell = table->visualRect(table->model()->index(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(m_script.runs, 1);
    PrintingConditionRecord stored;
    HVN_ServerProxy("localhost").getPrintingCondition(keyOf("Edited"), stored);
    EXPECT_EQ(stored.description, "changed");
}

TEST_F(MainWindow, RemovingAsksAndTheLastRecordSwitchesTheButtonsOff)
{
    addRecords({"Only"});
    makeFile(folderOf("Only") + "/tone.it8");
    makeWindow();
    answer(QMessageBox::No);
    click(controls().removeButton());
    EXPECT_EQ(storedNames(), std::vector<std::string>{"Only"});
    EXPECT_TRUE(recordButtons(true));
    answer(QMessageBox::Yes);
    click(controls().removeButton());
    EXPECT_TRUE(storedNames().empty());
    EXPECT_FALSE(fs::exists(folderOf("Only")));
    EXPECT_TRUE(recordButtons(false));
    EXPECT_TRUE(controls().addButton()->isEnabled());
}

TEST_F(MainWindow, DuplicateProposesTheFirstFreeCounterAndStoresTheTypedName)
{
    addRecords({"Base", "Base_Copy001"});
    makeWindow();
    ASSERT_EQ(selectedName(), "Base");
    QString proposed;
    TestSupport::whenShown([&proposed](QWidget* window) {
        auto* name = window->findChild<QLineEdit*>("DuplicateDialog_mNameEdit");
        ASSERT_NE(name, nullptr);
        proposed = name->text();
        name->clear();
        QTest::keyClicks(name, " Copy  of base ");
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == "OK")
                QTest::mouseClick(button, Qt::LeftButton);
    });
    click(controls().duplicateButton());
    EXPECT_EQ(proposed, QString("Base_Copy002"));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"Base", "Base_Copy001", " Copy  of base "}));
    EXPECT_EQ(selectedName(), " Copy  of base ");
}

// Another program holds the store's write lock while a duplicate is stored: at once the window
// shows that it waits, with a busy cursor and a status text naming the store's file (its folder
// shortened in the middle where the bar is too narrow). Once the
// lock is free the copy is stored; a lock held past the wait ends in the server box, the cursor
// and the text gone before it, and nothing is lost.
TEST_F(MainWindow, AStoreThatWaitsForALockSaysSoAtOnce)
{
    const std::string storeFile = root() + "halvic/printingconditions.sqlite";
    struct Case {
        const char* what;
        const char* timeout;  // the store's wait, milliseconds
        bool freeTheLock;     // when the wait shows
    } cases[] = {{"freed while waiting", "20000", true}, {"held past the wait", "300", false}};
    addRecords({"Base"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> before = storedNames();
        HalvornTest::ScopedEnvironment timeout("BELLIMONT_BUSY_TIMEOUT", std::string(c.timeout));
        makeWindow();
        bool locked = false;
        auto holder = TestSupport::holdWriteLock(storeFile, locked);
        ASSERT_TRUE(locked);

        // What the window shows when it says that it waits, read as it says so.
        QElapsedTimer clock;
        qint64 shownAfter = -1;
        QString shownText;
        bool busyCursor = false;
        bool cursorAtTheBox = true;
        QString boxDetail;
        QStatusBar* bar = m_window->statusBar();
        const QMetaObject::Connection watch =
            QObject::connect(bar, &QStatusBar::messageChanged, [&](const QString& text) {
                if (text.isEmpty() || shownAfter >= 0)
                    return;
                shownAfter = clock.elapsed();
                shownText = text;
                busyCursor = QGuiApplication::overrideCursor() &&
                             QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
                if (c.freeTheLock)
                    holder.kill(SIGKILL);
            });
        // Any box is read and closed when it shows.
        QTimer boxes;
        boxes.setInterval(5);
        QObject::connect(&boxes, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            cursorAtTheBox = QGuiApplication::overrideCursor() != nullptr;
            boxDetail = box->detailedText();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        boxes.start();
        // The duplicate dialog: OK on the proposed name.
        TestSupport::whenShown([&](QWidget* window) {
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == "OK") {
                    clock.start();
                    QTest::mouseClick(button, Qt::LeftButton);
                }
        });
        click(controls().duplicateButton());
        QObject::disconnect(watch);
        holder.kill(SIGKILL);

        EXPECT_GE(shownAfter, 0) << "no sign of the wait";
        EXPECT_LT(shownAfter, 1000);
        // The store's file whole in the bar's width; a long folder loses its middle.
        const QString folder = QString::fromStdString(fs::path(storeFile).parent_path().string());
        EXPECT_TRUE(shownText.contains(QString::fromStdString(storeFile)) ||
                    (shownText.contains(folder.left(4)) && shownText.contains(QChar(0x2026))))
            << shownText.toStdString();
        EXPECT_TRUE(shownText.contains("/printingconditions.sqlite")) << shownText.toStdString();
        EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(shownText), bar->width()) << shownText.toStdString();
        EXPECT_TRUE(busyCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(bar->currentMessage().isEmpty());
        if (c.freeTheLock) {
            EXPECT_TRUE(boxDetail.isEmpty()) << boxDetail.toStdString();
            EXPECT_EQ(storedNames(), (std::vector<std::string>{"Base", "Base_Copy001"}));
            EXPECT_EQ(before, std::vector<std::string>{"Base"});
        } else {
            EXPECT_FALSE(cursorAtTheBox) << "the busy cursor stands over the box";
            EXPECT_TRUE(boxDetail.startsWith("database is locked")) << boxDetail.toStdString();
            EXPECT_EQ(storedNames(), before);
        }
        m_window.reset();
    }
}

TEST_F(MainWindow, F5ReloadsAndKeepsTheSelectedRecord)
{
    addRecords({"Mike", "Zulu"});
    makeWindow();
    ASSERT_TRUE(m_window->overviewTable()->selectPrintingCondition("Zulu"));
    addRecords({"Alpha"});
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    EXPECT_EQ(m_window->overviewTable()->model()->rowCount(), 3);
    EXPECT_EQ(selectedName(), "Zulu");
}

class UrlReceiver : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST_F(MainWindow, TheDocumentationActionOpensTheInstallationsAddress)
{
    makeWindow();
    UrlReceiver receiver;
    QDesktopServices::setUrlHandler("https", &receiver, "open");
    m_window->openDocumentation();
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(receiver.urls.size(), 1);
    EXPECT_EQ(receiver.urls.front(), QUrl("https://halvorn.example.org/user-guide/"));
}

TEST_F(MainWindow, TheAboutBoxReturnsOnTheFirstClickOnItAndBlocksTheMainWindow)
{
    makeWindow();
    bool clickedMainWindow = false;
    bool clickedSplash = false;
    // Clicks go through the window system, where the modal splash screen holds them back.
    auto* steps = new QTimer(m_window.get());
    QObject::connect(steps, &QTimer::timeout, [&] {
        auto* splash = dynamic_cast<HVN_SplashScreen*>(QApplication::activeModalWidget());
        if (!splash || !splash->isVisible())
            return;
        if (!clickedMainWindow) {
            clickedMainWindow = true;
            QPushButton* add = controls().addButton();
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, add->mapTo(m_window.get(), add->rect().center()));
            return;
        }
        clickedSplash = true;
        steps->stop();
        QTest::mouseClick(splash->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    });
    steps->start(10);
    m_window->about();
    EXPECT_TRUE(clickedSplash);
    EXPECT_EQ(m_script.runs, 0);
}

TEST_F(MainWindow, LooksAsItsReference)
{
    addRecords({"Coated board", "Film 50 um", "Label paper"});
    makeWindow();
    TestSupport::expectMatchesReference(m_window->grab().toImage(), "main-window");
}

}  // namespace

#include "MainDialogTests.moc"
