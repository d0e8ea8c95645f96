// The search model's verdicts, signals and menu; the search widget's delayed terms, menu and
// filter bar; the completer's delayed search, match order and popup placement.
#include "InteractionFixtures.h"

#include <Lembrac/CompleterForLineEdit.h>
#include <Lembrac/PixmapButton.h>
#include <Lembrac/SearchModel.h>
#include <Lembrac/SearchWidget.h>
#include <Lembrac/WidgetText.h>

#include <Pellix/SearchField.h>

#include <TestSupport/WhenShown.h>

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The row's display text, and its text reversed.
class TextItem final : public MatchAgainstTextItem {
public:
    explicit TextItem(QAction* action = nullptr) : MatchAgainstTextItem(action) {}
    std::vector<QString> getTexts(const QModelIndex& index) const override { return {index.data().toString()}; }
};

class PredicateItem final : public FilterByItem {
public:
    PredicateItem(FilterBySection* section, QAction* action, std::function<bool(const QString&)> accepts)
        : FilterByItem(section, action), accepts(std::move(accepts))
    {
    }
    bool acceptsIndex(const QModelIndex& index) const override { return accepts(index.data().toString()); }
    std::function<bool(const QString&)> accepts;
};

class TextFilter : public FilterDelegate {
public:
    bool filterAcceptsRow(const QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        return !model->index(row, 0, parent).data().toString().contains('z');
    }
};

struct Counter {
    int changes = 0, doNotFilter = 0, triggered = 0;
    std::vector<boost::signals2::scoped_connection> connections;
    explicit Counter(SearchModel& model)
    {
        connections.emplace_back(model.filterChanged.connect([this] { ++changes; }));
        connections.emplace_back(model.doNotFilterTriggered.connect([this] { ++doNotFilter; }));
        connections.emplace_back(model.filterByItemTriggered.connect([this](std::shared_ptr<FilterByItem>) { ++triggered; }));
    }
};

}  // namespace

TEST(SearchModel, Verdicts)
{
    QStringListModel rows(QStringList{"xAbx", "", "bcd", "abz"});
    QAction unchecked("Name", nullptr);
    unchecked.setCheckable(true);
    struct Case {
        const char* what;
        QString term;
        bool uncheckedMatch;
        int chosen;      // 0 none, 1 accepts all, 2 rejects "bcd"
        int defaultFilter;  // 0 none, 1 only when empty, 2 always
        int row;
        bool expected;
    };
    const std::vector<Case> cases{
        {"a new model accepts all", "", false, 0, 0, 2, true},
        {"the default filter while nothing is searched", "", false, 0, 1, 3, false},
        {"the default filter passes others", "", false, 0, 1, 2, true},
        {"a search ignores an only-when-empty default filter", "ab", false, 0, 1, 3, true},
        {"a search also asks an always default filter", "ab", false, 0, 2, 3, false},
        {"ab matches xAbx", "ab", false, 0, 0, 0, true},
        {"no match", "ab", false, 0, 0, 2, false},
        {"an empty text never matches", "", false, 1, 0, 1, false},
        {"an unchecked match item is ignored", "ab", true, 0, 0, 0, false},
        {"a chosen item with an empty term", "", false, 1, 0, 2, true},
        {"a chosen item that rejects", "", false, 2, 0, 2, false},
        {"a chosen item and the term", "b", false, 2, 0, 0, true},
    };
    for (const Case& c : cases) {
        SearchModel model;
        model.addMatchAgainstTextItem(std::make_shared<TextItem>(c.uncheckedMatch ? &unchecked : nullptr));
        auto section = std::make_shared<FilterBySection>("Kind");
        QAction all("All"), notBcd("Not bcd");
        section->addItem(std::make_shared<PredicateItem>(section.get(), &all, [](const QString&) { return true; }));
        section->addItem(
            std::make_shared<PredicateItem>(section.get(), &notBcd, [](const QString& t) { return t != "bcd"; }));
        model.addFilterBySection(section);
        if (c.chosen)
            (c.chosen == 1 ? all : notBcd).trigger();
        if (c.defaultFilter)
            model.setDefaultFilter(std::make_shared<TextFilter>(), c.defaultFilter == 1);
        model.onSearchTermChanged(c.term);
        EXPECT_EQ(model.filterAcceptsRow(&rows, c.row, QModelIndex()), c.expected) << c.what;
    }
    // A term and no match item at all rejects every row.
    SearchModel bare;
    bare.onSearchTermChanged("x");
    EXPECT_FALSE(bare.filterAcceptsRow(&rows, 0, QModelIndex()));
}

TEST(SearchModel, SignalsAndMenuTexts)
{
    SearchModel model;
    Counter count(model);
    model.onSearchTermChanged("ab");
    model.onSearchTermChanged("ab");
    EXPECT_EQ(count.changes, 1);
    model.onFilterRemoved();
    EXPECT_EQ(count.changes, 1);
    model.removeFilter();
    EXPECT_EQ(count.changes, 2);
    EXPECT_EQ(count.doNotFilter, 1);

    auto section = std::make_shared<FilterBySection>("Colour");
    QAction red("Red"), blue("Blue");
    red.setCheckable(true);
    blue.setCheckable(true);
    section->addItem(std::make_shared<PredicateItem>(section.get(), &red, [](const QString&) { return true; }));
    section->addItem(std::make_shared<PredicateItem>(section.get(), &blue, [](const QString&) { return true; }));
    model.addFilterBySection(section);
    red.trigger();
    EXPECT_EQ(count.triggered, 1);
    EXPECT_EQ(count.changes, 3);
    red.trigger();  // the chosen one again
    EXPECT_EQ(count.changes, 3);
    blue.trigger();
    EXPECT_FALSE(red.isChecked());
    EXPECT_TRUE(blue.isChecked());
    model.onFilterRemoved();
    EXPECT_FALSE(model.getCurrentFilterByItem());
    EXPECT_FALSE(blue.isChecked());
    EXPECT_EQ(count.doNotFilter, 1);

    EXPECT_EQ(section->getMenuText(), "Colour IS");
    Widgets::setLocalizationFunction([](const std::string& key) {
        return key == "%1 IS" ? QString("%1 ist") : QString::fromStdString(key);
    });
    EXPECT_EQ(section->getMenuText(), "Colour ist");
    Widgets::setLocalizationFunction({});
    section->setCustomMenuText("Shade");
    EXPECT_EQ(section->getMenuText(), "Shade");

    // Without actions there is no menu.
    SearchModel silent;
    auto quiet = std::make_shared<FilterBySection>("Q");
    quiet->addItem(std::make_shared<PredicateItem>(quiet.get(), nullptr, [](const QString&) { return true; }));
    silent.addFilterBySection(quiet);
    silent.addMatchAgainstTextItem(std::make_shared<TextItem>());
    EXPECT_TRUE(silent.getPopulateSearchMenuCallBack().empty());
}

TEST(SearchModel, MenuStartsWithDoNotFilter)
{
    SearchModel model;
    auto empty = std::make_shared<FilterBySection>("Nothing");
    auto colour = std::make_shared<FilterBySection>("Colour");
    QAction red("Red");
    red.setCheckable(true);
    colour->addItem(std::make_shared<PredicateItem>(colour.get(), &red, [](const QString&) { return true; }));
    QAction byName("Name");
    byName.setCheckable(true);
    byName.setChecked(true);
    model.addFilterBySection(empty);
    model.addFilterBySection(colour);
    model.addMatchAgainstTextItem(std::make_shared<TextItem>(&byName));
    const auto populate = model.getPopulateSearchMenuCallBack();
    ASSERT_FALSE(populate.empty());
    {
        QMenu menu;
        populate(&menu);
        const QList<QAction*> entries = menu.actions();
        ASSERT_EQ(entries.size(), 5);
        EXPECT_EQ(entries[0]->text(), "DO NOT FILTER");
        EXPECT_TRUE(entries[0]->isChecked());
        EXPECT_FALSE(entries[0]->isEnabled());
        EXPECT_TRUE(entries[1]->isSeparator());
        EXPECT_EQ(entries[2]->text(), "Colour IS");  // the empty section shows nothing
        EXPECT_TRUE(entries[3]->isSeparator());
        EXPECT_EQ(entries[4]->text(), "MATCH AGAINST");
        red.trigger();
        EXPECT_TRUE(entries[2]->isChecked());
        EXPECT_TRUE(entries[0]->isEnabled());
    }
    QMenu again;
    populate(&again);
    EXPECT_FALSE(again.actions()[0]->isChecked());
    EXPECT_TRUE(again.actions()[2]->isChecked());
    Counter count(model);
    again.actions()[0]->trigger();
    EXPECT_FALSE(model.getCurrentFilterByItem());
    EXPECT_EQ(count.doNotFilter, 1);
    EXPECT_FALSE(again.actions()[0]->isEnabled());
}

namespace {

struct SearchWindow {
    QWidget window;
    SearchWidget* search = new SearchWidget(&window, "finder");
    std::vector<QString> terms;
    boost::signals2::scoped_connection connection;

    SearchWindow()
    {
        connection = search->searchTermChanged.connect([this](const QString& term) { terms.push_back(term); });
        window.resize(200, 80);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QLineEdit* edit() const { return search->getSearchField()->findChild<QLineEdit*>(); }
    QToolButton* dropDown() const { return search->getSearchField()->findChild<QToolButton*>(); }
};

}  // namespace

TEST(SearchWidget, TermsArePublishedHalfASecondAfterTheLastKey)
{
    SearchWindow w;
    EXPECT_EQ(w.search->width(), 160);
    EXPECT_EQ(w.search->getSearchField()->GetImpl()->objectName(), "finder");
    EXPECT_EQ(w.search->getDefaultSearchText(), "SEARCH");
    ASSERT_NE(w.edit(), nullptr);
    QTest::keyClick(w.edit(), 'a');
    QTest::qWait(100);
    QTest::keyClick(w.edit(), 'b');
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(w.terms.size(), std::size_t(1), 2000);
    EXPECT_GE(clock.elapsed(), 480);
    EXPECT_EQ(w.terms[0], "ab");
    EXPECT_EQ(w.search->getSearchTerm(), "ab");

    // Clearing publishes at once and leaves nothing pending.
    const auto* timer = w.search->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(timer, nullptr);
    w.search->clearSearchTerm();
    ASSERT_EQ(w.terms.size(), 2u);
    EXPECT_EQ(w.terms[1], "");
    EXPECT_FALSE(timer->isActive());
    w.search->clearSearchTerm();
    EXPECT_EQ(w.terms.size(), 2u);
    EXPECT_FALSE(timer->isActive());
}

TEST(SearchWidget, FilterBarFollowsTheModel)
{
    SearchWindow w;
    auto model = std::make_shared<SearchModel>();
    auto colour = std::make_shared<FilterBySection>("Colour");
    QAction red("Red");
    red.setCheckable(true);
    colour->addItem(std::make_shared<PredicateItem>(colour.get(), &red, [](const QString&) { return true; }));
    model->addFilterBySection(colour);
    EXPECT_EQ(w.search->minimumHeight(), 0);
    w.search->setSearchModel(model);
    EXPECT_EQ(w.search->minimumHeight(), 40);
    EXPECT_FALSE(w.search->getFilterVisible());
    ASSERT_NE(w.dropDown(), nullptr);
    ASSERT_TRUE(w.dropDown()->isVisible());

    // Red chosen from the drop-down menu.
    TestSupport::whenShown([](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        ASSERT_GE(menu->actions().size(), 3);
        QMenu* section = menu->actions()[2]->menu();
        ASSERT_NE(section, nullptr);
        menu->close();
        section->actions()[0]->trigger();
    });
    QTest::mouseClick(w.dropDown(), Qt::LeftButton);
    EXPECT_EQ(model->getCurrentFilterByItem(), colour->getItems()[0]);
    EXPECT_TRUE(w.search->getFilterVisible());
    EXPECT_EQ(w.search->getFilterWidget()->label->text(), "Colour: Red");

    // The filter bar's button removes it.
    QTest::mouseClick(w.search->getFilterWidget()->removeButton, Qt::LeftButton);
    EXPECT_FALSE(w.search->getFilterVisible());
    EXPECT_FALSE(model->getCurrentFilterByItem());
    EXPECT_FALSE(red.isChecked());

    // Binding a model with a choice shows the bar at once; a typed term reaches the model.
    red.trigger();
    SearchWidget other(&w.window, QString());
    other.show();
    other.setSearchModel(model);
    EXPECT_TRUE(other.getFilterVisible());
    w.search->setSearchModel(nullptr);
    other.setSearchTerm("x");
    QTRY_COMPARE_WITH_TIMEOUT(model->getCurrentSearchTerm(), QString("x"), 2000);
}

TEST(SearchWidget, AnEmptyMenuStaysShut)
{
    SearchWindow w;
    int built = 0;
    w.search->setPopulateMenuCallBack([&](QMenu*) { ++built; });
    ASSERT_TRUE(w.dropDown()->isVisible());
    QTest::mouseClick(w.dropDown(), Qt::LeftButton);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Preallocation keeps the bar's height without a model.
    w.search->setPreallocateSpaceForFilter(true);
    EXPECT_EQ(w.search->minimumHeight(), 40);
    w.search->setPreallocateSpaceForFilter(false);
    EXPECT_EQ(w.search->minimumHeight(), 0);
}

namespace {

struct CompleterWindow : ListWindow {
    QLineEdit* input = other;
    CompleterWindow(const std::vector<QString>& names, int columns)
    {
        std::vector<std::shared_ptr<ColumnDelegate>> delegates;
        for (int i = 0; i < columns; ++i)
            delegates.push_back(titledColumn(i ? "Other" : "Name", 90));
        model->setColumnDelegates(delegates);
        addItems(names);
        view->setListQtModel(model);
        view->hide();
        window.resize(300, 120);
        show();
        input->setFocus();
    }
    QString completionOrder(const QCompleter& completer) const
    {
        QStringList out;
        const QAbstractItemModel* shown = completer.model();
        for (int row = 0; row < shown->rowCount(); ++row)
            out << shown->index(row, 0).data().toString();
        return out.join(' ');
    }
};

}  // namespace

TEST(CompleterForLineEdit, SearchModelSearchesOnceAfterABurst)
{
    CompleterWindow w({"Cyan", "Magenta", "Yellow"}, 1);
    auto search = std::make_shared<SearchModel>();
    search->addMatchAgainstTextItem(std::make_shared<TextItem>());
    auto* completer = new CompleterForLineEdit(w.input, w.view, search);
    EXPECT_EQ(completer->parent(), w.input);
    EXPECT_EQ(completer->completionMode(), QCompleter::UnfilteredPopupCompletion);
    EXPECT_TRUE(completer->splitPath("ab").isEmpty());
    EXPECT_TRUE(w.view->horizontalHeader()->isHidden());
    int searches = 0;
    search->filterChanged.connect([&] { ++searches; });
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(w.input, "yel");
    EXPECT_EQ(searches, 0);
    QTRY_COMPARE_WITH_TIMEOUT(searches, 1, 2000);
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(search->getCurrentSearchTerm(), "yel");
    EXPECT_TRUE(w.view->isVisible());
    const auto* timer = completer->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());  // no second search pending
    // An emptied text hides the popup at the next search.
    w.input->selectAll();
    QTest::keyClick(w.input, Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(searches, 2, 2000);
    EXPECT_FALSE(w.view->isVisible());
}

TEST(CompleterForLineEdit, EntriesStartingWithTheTextComeFirstAndThePopupFollowsTheEdit)
{
    CompleterWindow w({"zzz", "aa", "xaby", "Abc"}, 2);
    CompleterForLineEdit completer(w.input, w.view, QCompleter::PopupCompletion);
    EXPECT_FALSE(w.view->horizontalHeader()->isHidden());
    EXPECT_FALSE(completer.splitPath("a").isEmpty());
    QTest::keyClicks(w.input, "ab");
    EXPECT_EQ(w.completionOrder(completer), "Abc xaby aa zzz");
    ASSERT_TRUE(w.view->isVisible());
    const auto aligned = [&] {
        EXPECT_GE(w.view->minimumWidth(), w.input->width());
        EXPECT_EQ(w.view->x(), w.input->mapToGlobal(QPoint(0, 0)).x());
    };
    aligned();
    w.input->setFixedWidth(260);
    QApplication::processEvents();
    aligned();
    w.input->move(w.input->x() + 17, w.input->y());
    QApplication::processEvents();
    aligned();
}
