// The row filter behind a search field: a search term matched case-blind against texts that
// match-against items give per row, at most one chosen filter-by item from the sections of the
// search menu, and an optional default filter. It also builds the search menu on demand.
#pragma once

#include <Lembrac/FilterDelegate.h>
#include <Lembrac/Lembrac_export.h>

#include <QString>

#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

#include <memory>
#include <vector>

class FilterBySection;
class QAction;
class QMenu;
class ScopedConnection;

// An application-defined row predicate chosen from a section of the search menu.
class LEMBRAC_EXPORT FilterByItem {
public:
    FilterByItem(const FilterByItem&) = delete;
    FilterByItem& operator=(const FilterByItem&) = delete;

    FilterBySection* getParentSection() const { return parentSection; }
    QAction* getAction() const { return action; }
    // Whether the row (column 0 of the filtered source model) passes this item.
    virtual bool acceptsIndex(const QModelIndex& index) const = 0;

protected:
    FilterByItem(FilterBySection* parentSection, QAction* action) : parentSection(parentSection), action(action) {}
    ~FilterByItem() = default;

private:
    FilterBySection* parentSection;
    QAction* action;
};

class LEMBRAC_EXPORT FilterBySection {
public:
    explicit FilterBySection(const QString& name) : name(name) {}

    void setName(const QString& value) { name = value; }
    const QString& getName() const { return name; }
    // The custom text when set, else the localised "%1 IS" with the name.
    QString getMenuText() const;
    void setCustomMenuText(const QString& text) { customMenuText = text; }
    const QString& getCustomMenuText() const { return customMenuText; }
    void addItem(std::shared_ptr<FilterByItem> item) { items.push_back(std::move(item)); }
    const std::vector<std::shared_ptr<FilterByItem>>& getItems() const { return items; }
    std::vector<std::shared_ptr<FilterByItem>>& getItems() { return items; }

private:
    QString name;
    QString customMenuText;
    std::vector<std::shared_ptr<FilterByItem>> items;
};

// The texts of a row that the search term is matched against; an item with an unchecked action
// is not used.
class LEMBRAC_EXPORT MatchAgainstTextItem {
public:
    MatchAgainstTextItem(const MatchAgainstTextItem&) = delete;
    MatchAgainstTextItem& operator=(const MatchAgainstTextItem&) = delete;

    QAction* getAction() const { return action; }
    virtual std::vector<QString> getTexts(const QModelIndex& index) const = 0;

protected:
    explicit MatchAgainstTextItem(QAction* action = nullptr) : action(action) {}
    ~MatchAgainstTextItem() = default;

private:
    QAction* action;
};

class LEMBRAC_EXPORT MatchAgainstTextSection {
public:
    MatchAgainstTextSection() = default;
    void addItem(std::shared_ptr<MatchAgainstTextItem> item) { items.push_back(std::move(item)); }
    const std::vector<std::shared_ptr<MatchAgainstTextItem>>& getItems() const { return items; }
    std::vector<std::shared_ptr<MatchAgainstTextItem>>& getItems() { return items; }

private:
    std::vector<std::shared_ptr<MatchAgainstTextItem>> items;
};

class LEMBRAC_EXPORT SearchModel : public FilterDelegate {
public:
    boost::signals2::signal<void(std::shared_ptr<MatchAgainstTextItem>)> matchAgainstItemToggled;
    boost::signals2::signal<void(std::shared_ptr<FilterByItem>)> filterByItemTriggered;
    boost::signals2::signal<void()> doNotFilterTriggered;

    SearchModel();
    ~SearchModel() override;

    // Forgets sections, items, the choice, the term and all connections; keeps the default filter.
    void clear();
    QString getCurrentSearchTerm() const { return searchTerm; }
    std::shared_ptr<FilterByItem> getCurrentFilterByItem() const { return currentItem; }
    void addMatchAgainstTextItem(std::shared_ptr<MatchAgainstTextItem> item);
    std::shared_ptr<MatchAgainstTextSection> getMatchAgainstTextSection() const { return matchSection; }
    // Connects the actions of the items the section holds now; later items stay unconnected.
    void addFilterBySection(std::shared_ptr<FilterBySection> section);
    const std::vector<std::shared_ptr<FilterBySection>>& getFilterBySections() const { return sections; }
    // The menu builder, empty when no item has an action.
    boost::function<void(QMenu*)> getPopulateSearchMenuCallBack();
    void removeFilter();
    // Applies while nothing is searched, and during a search too when onlyWhenEmpty is false.
    void setDefaultFilter(std::shared_ptr<FilterDelegate> filter, bool onlyWhenEmpty);

    void onSearchTermChanged(const QString& term);
    // The filter bar's remove button: drops the choice without announcing do-not-filter.
    void onFilterRemoved();

    bool filterAcceptsRow(const QAbstractItemModel* sourceModel, int sourceRow,
                          const QModelIndex& sourceParent) const override;
    bool isEmpty() const override;

private:
    void populateSearchMenu(QMenu* menu);
    void removeFilterNoSignal();
    void onFilterByItemTriggered(const std::shared_ptr<FilterByItem>& item);
    void onMatchAgainstItemToggled(const std::shared_ptr<MatchAgainstTextItem>& item);
    void onDoNotFilterTriggered();
    void onMenuAboutToHide();
    void onDefaultFilterChanged() { filterChanged(); }
    void connectSectionItems(const FilterBySection& section);

    QString searchTerm;
    std::shared_ptr<MatchAgainstTextSection> matchSection;
    std::vector<std::shared_ptr<FilterBySection>> sections;
    std::shared_ptr<FilterByItem> currentItem;
    std::vector<std::shared_ptr<ScopedConnection>> filterItemConnections;
    std::vector<std::shared_ptr<ScopedConnection>> matchItemConnections;
    QAction* doNotFilterAction = nullptr;
    std::vector<QAction*> sectionMenuActions;  // parallel to sections; null for a section not shown
    std::shared_ptr<ScopedConnection> doNotFilterConnection;
    std::shared_ptr<ScopedConnection> menuHideConnection;
    std::shared_ptr<FilterDelegate> defaultFilter;
    bool defaultFilterOnlyWhenEmpty = true;
    std::shared_ptr<ScopedConnection> defaultFilterConnection;
};
