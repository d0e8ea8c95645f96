// The overview of printing conditions over a real store: order, header clicks, badges, button
// states, column widths, the reload and a store that refuses changes.
#include "WindowFixtures.h"

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_OverviewTable.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>
#include <Bellimont/ServerProxy.h>
#include <TestSupport/ModelTesterGuard.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSortFilterProxyModel>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

class Overview : public HalvornTest::Store {
protected:
    // The table with its buttons, shown in a window of a fixed size.
    void makeTable()
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_table = new HVN_OverviewTable(HVN_ApplicationContext::getPrintingConditionDatabase());
        m_controls = new HVN_OverviewTableControls;
        layout->addWidget(m_table);
        layout->addLayout(m_controls);
        m_table->setControls(m_controls);
        m_window->resize(600, 300);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        m_window.reset();
        Store::TearDown();
    }
    std::vector<std::string> viewNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < m_table->proxyModel()->rowCount(); ++row)
            names.push_back(m_table->proxyModel()->index(row, 1).data().toString().toStdString());
        return names;
    }
    std::string selectedName() const
    {
        const QModelIndexList rows = m_table->selectionModel()->selectedRows(1);
        return rows.isEmpty() ? std::string("<none>") : rows.first().data().toString().toStdString();
    }
    bool recordButtons(bool enabled) const
    {
        return m_controls->editButton()->isEnabled() == enabled && m_controls->removeButton()->isEnabled() == enabled &&
               m_controls->duplicateButton()->isEnabled() == enabled;
    }
    void clickHeader(int section)
    {
        QHeaderView* header = m_table->horizontalHeader();
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    std::unique_ptr<QWidget> m_window;
    HVN_OverviewTable* m_table = nullptr;
    HVN_OverviewTableControls* m_controls = nullptr;
};

TEST_F(Overview, AnEmptyStoreEnablesOnlyAdd)
{
    makeTable();
    EXPECT_EQ(m_table->model()->rowCount(), 0);
    EXPECT_TRUE(m_table->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(m_controls->addButton()->isEnabled());
    EXPECT_TRUE(recordButtons(false));
}

TEST_F(Overview, SortsByNameCaseSensitivelyAndByTheClickedHeader)
{
    addRecords({"beta", "Alpha"}, "hvn.confirmation");
    addRecords({"alpha", "Beta"});
    makeTable();
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"Alpha", "Beta", "alpha", "beta"}));
    EXPECT_EQ(selectedName(), "Alpha");
    EXPECT_TRUE(recordButtons(true));
    // The ink set is a key and shows translated.
    EXPECT_EQ(m_table->proxyModel()->index(0, 2).data().toString(), QString("Confirmation"));

    clickHeader(2);
    const std::string plainInkSet = m_table->proxyModel()->index(0, 2).data().toString().toStdString();
    EXPECT_EQ(m_table->horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_LE(plainInkSet.compare("Confirmation"), 0);
    // The badge column shows no text: sorting by it keeps the store's order.
    clickHeader(0);
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"beta", "Alpha", "alpha", "Beta"}));
    EXPECT_EQ(m_table->model()->headerData(1, Qt::Horizontal).toString(), QString("Name"));
}

TEST_F(Overview, APressBelowTheRowsSwitchesTheRecordButtonsOff)
{
    addRecords({"One", "Two"});
    makeTable();
    QWidget* viewport = m_table->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
    EXPECT_TRUE(recordButtons(false));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, m_table->rowViewportPosition(1) + 3));
    EXPECT_TRUE(recordButtons(true));
    EXPECT_EQ(selectedName(), "Two");
}

TEST_F(Overview, SplitsAWiderTableBetweenNameAndInkSet)
{
    addRecords({"One"});
    makeTable();
    const int name = m_table->columnWidth(1);
    const int inkSet = m_table->columnWidth(2);
    m_table->resize(m_table->width() + 100, m_table->height());
    EXPECT_EQ(m_table->columnWidth(1), name + 50);
    EXPECT_EQ(m_table->columnWidth(2), inkSet + 25);
    EXPECT_EQ(m_table->columnWidth(0), 72);
}

TEST_F(Overview, ReloadKeepsTheRecordByNameAndFallsBackToTheFirstRow)
{
    addRecords({"Bravo", "Delta"});
    makeTable();
    ASSERT_TRUE(m_table->selectPrintingCondition("Delta"));
    EXPECT_FALSE(m_table->selectPrintingCondition("Nobody"));
    EXPECT_EQ(selectedName(), "Delta");
    addRecords({"Alpha", "Charlie"});
    m_table->reload();
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(selectedName(), "Delta");
    HVN_ServerProxy("localhost").removePrintingCondition(keyOf("Delta"));
    m_table->reload();
    EXPECT_EQ(selectedName(), "Alpha");
}

TEST_F(Overview, StaysConsistentWhileTheStoreRefusesAnAddAndARemove)
{
    addRecords({"Taken", "Gone"});
    makeTable();
    TestSupport::ModelTesterGuard proxyGuard(m_table->proxyModel());
    TestSupport::ModelTesterGuard modelGuard(m_table->overviewModel());
    HalvornTest::BoxRecorder boxes;
    fs::create_directories(root() + "measurements/Gone");

    HVN_PrintingCondition duplicate;
    makePrintingConditionRecordDefaults(duplicate);
    duplicate.name = "Taken";
    m_table->addPrintingCondition(duplicate);
    EXPECT_EQ(m_table->model()->rowCount(), 2);

    // Another program removes the record first: the server refuses, the folder stays.
    HVN_ServerProxy("localhost").removePrintingCondition(keyOf("Gone"));
    m_table->removePrintingCondition(0);
    EXPECT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"Taken"}));
    EXPECT_TRUE(fs::exists(root() + "measurements/Gone"));
    EXPECT_EQ(modelGuard.warnings(), 0);
}

TEST_F(Overview, AddsAndRemovesShowWhatTheStoreHoldsAlsoAfterAnotherProgramsChanges)
{
    addRecords({"Alpha", "Bravo", "Charlie"});
    makeTable();
    TestSupport::ModelTesterGuard proxyGuard(m_table->proxyModel());
    TestSupport::ModelTesterGuard modelGuard(m_table->overviewModel());
    const auto sorted = [this] {
        std::vector<std::string> names = storedNames();
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto add = [this](const std::string& name) {
        HVN_PrintingCondition record;
        makePrintingConditionRecordDefaults(record);
        record.name = name;
        m_table->addPrintingCondition(record);
    };
    const auto remove = [this](const std::string& name) {
        for (int row = 0; row < m_table->proxyModel()->rowCount(); ++row)
            if (m_table->proxyModel()->index(row, 1).data().toString().toStdString() == name)
                return m_table->removePrintingCondition(row);
        ADD_FAILURE() << "no row " << name;
    };
    // Alone, then after another program added, removed, or added and removed a record.
    add("Delta");
    EXPECT_EQ(viewNames(), sorted());
    addRecords({"Echo"});
    add("Foxtrot");
    EXPECT_EQ(viewNames(), sorted());
    remove("Alpha");
    EXPECT_EQ(viewNames(), sorted());
    HVN_ServerProxy("localhost").removePrintingCondition(keyOf("Bravo"));
    remove("Foxtrot");
    EXPECT_EQ(viewNames(), sorted());
    HVN_ServerProxy("localhost").removePrintingCondition(keyOf("Charlie"));
    addRecords({"Golf"});
    add("Hotel");
    EXPECT_EQ(viewNames(), sorted());
    HVN_ServerProxy("localhost").removePrintingCondition(keyOf("Hotel"));
    addRecords({"India"});
    remove("Golf");
    EXPECT_EQ(viewNames(), sorted());
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"Delta", "Echo", "India"}));
    EXPECT_EQ(modelGuard.warnings(), 0);
    EXPECT_EQ(proxyGuard.warnings(), 0);
}

// Badges drawn with solid icons, checked against the geometry pixel by pixel.
class Badge : public HalvornTest::Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        // A resources folder of its own: solid icons of known colours.
        const fs::path resources = m_dir / "dat/Resources";
        fs::remove(resources);
        fs::create_directories(resources);
        for (const auto& [file, colour] : icons()) {
            QImage icon(20, 20, QImage::Format_ARGB32);
            icon.fill(colour);
            ASSERT_TRUE(icon.save(QString::fromStdString((resources / file).string())));
        }
    }
    static std::map<std::string, QColor> icons()
    {
        return {{"check.png", QColor(10, 20, 30)},     {"check_white.png", QColor(40, 50, 60)},
                {"edit_white.png", QColor(70, 80, 90)}, {"print.png", QColor(100, 110, 120)},
                {"drop.png", QColor(130, 140, 150)},    {"edit.png", QColor(160, 170, 180)}};
    }
    static const char* iconOfKind(int kind)
    {
        static const char* const files[] = {"check_white.png", "edit_white.png", "print.png", "drop.png"};
        return kind >= 0 && kind < 4 ? files[kind] : "edit.png";
    }
    // The expected badge, pixel by pixel from the rules of the drawing.
    static QImage expected(int stage, int kind)
    {
        QImage image(64, 17, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        auto inside = [](int x, int y, int left, int top, int side) {
            return x >= left && x < left + side && y >= top && y < top + side;
        };
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 64; ++x) {
                if (stage == 0) {
                    if (inside(x, y, 26, 3, 12))
                        image.setPixelColor(x, y, icons()["check.png"]);
                    continue;
                }
                for (int i = 1; i <= 4; ++i) {
                    const int left = 2 + 16 * (i - 1);
                    if (i == stage && inside(x, y, left + 1, 3, 10))
                        image.setPixelColor(x, y, icons()[iconOfKind(kind)]);
                    else if (inside(x, y, left, 2, 12))
                        image.setPixelColor(x, y, i < stage || (i == stage && kind == 0) ? QColor(190, 240, 100)
                                                                                          : QColor(170, 170, 170));
                }
            }
        return image;
    }
};

TEST_F(Badge, EveryPixelFollowsStageAndStepKind)
{
    std::vector<std::pair<int, int>> cases{{0, 0}};
    for (int stage = 1; stage <= 4; ++stage)
        for (int kind = 0; kind <= 4; ++kind)
            cases.emplace_back(stage, kind);
    for (const auto& [stage, kind] : cases) {
        const QImage actual = makeCompletenessBadge(stage, kind).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage wanted = expected(stage, kind);
        ASSERT_EQ(actual.size(), wanted.size());
        int off = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 64; ++x)
                off += actual.pixel(x, y) != wanted.pixel(x, y);
        EXPECT_EQ(off, 0) << "stage " << stage << " kind " << kind;
    }
}

}  // namespace
