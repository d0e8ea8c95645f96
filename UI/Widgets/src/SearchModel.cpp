// The search model's filtering, menu building and the bookkeeping of the chosen filter item.
#include <Lembrac/MenuCheckBox.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SearchModel.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/WidgetText.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QMenu>
#include <QWidgetAction>

#include <algorithm>

QString FilterBySection::getMenuText() const
{
    if (!customMenuText.isEmpty())
        return customMenuText;
    return Widgets::localize("%1 IS").arg(name, 0, QChar(' '));
}

SearchModel::SearchModel() : matchSection(std::make_shared<MatchAgainstTextSection>()) {}

SearchModel::~SearchModel()
{
    menuHideConnection.reset();
    doNotFilterConnection.reset();
    filterItemConnections.clear();
    matchItemConnections.clear();
    defaultFilterConnection.reset();
}

void SearchModel::clear()
{
    filterItemConnections.clear();
    matchItemConnections.clear();
    doNotFilterConnection.reset();
    menuHideConnection.reset();
    sections.clear();
    matchSection->getItems().clear();
    currentItem.reset();
    searchTerm.clear();
    sectionMenuActions.clear();
    doNotFilterAction = nullptr;
}

void SearchModel::addMatchAgainstTextItem(std::shared_ptr<MatchAgainstTextItem> item)
{
    matchSection->addItem(item);
    if (QAction* action = item->getAction()) {
        matchItemConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void(bool)>(
            action, "2toggled(bool)", [this, item](bool) { onMatchAgainstItemToggled(item); })));
    }
}

void SearchModel::connectSectionItems(const FilterBySection& section)
{
    for (const auto& item : section.getItems()) {
        if (QAction* action = item->getAction()) {
            const std::shared_ptr<FilterByItem> held = item;
            filterItemConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void()>(
                action, "2triggered()", [this, held] { onFilterByItemTriggered(held); })));
        }
    }
}

void SearchModel::addFilterBySection(std::shared_ptr<FilterBySection> section)
{
    sections.push_back(section);
    connectSectionItems(*section);
}

boost::function<void(QMenu*)> SearchModel::getPopulateSearchMenuCallBack()
{
    bool anyAction = false;
    for (const auto& section : sections)
        for (const auto& item : section->getItems())
            anyAction = anyAction || item->getAction();
    for (const auto& item : matchSection->getItems())
        anyAction = anyAction || item->getAction();
    if (!anyAction)
        return {};
    return [this](QMenu* menu) { populateSearchMenu(menu); };
}

bool SearchModel::isEmpty() const { return searchTerm.isEmpty() && !currentItem; }

bool SearchModel::filterAcceptsRow(const QAbstractItemModel* sourceModel, int sourceRow,
                                   const QModelIndex& sourceParent) const
{
    if (isEmpty())
        return defaultFilter ? defaultFilter->filterAcceptsRow(sourceModel, sourceRow, sourceParent) : true;
    if (defaultFilter && !defaultFilterOnlyWhenEmpty &&
        !defaultFilter->filterAcceptsRow(sourceModel, sourceRow, sourceParent))
        return false;
    const QModelIndex index = sourceModel->index(sourceRow, 0, sourceParent);
    if (currentItem && !currentItem->acceptsIndex(index))
        return false;
    for (const auto& item : matchSection->getItems()) {
        if (item->getAction() && !item->getAction()->isChecked())
            continue;
        for (const QString& text : item->getTexts(index)) {
            if (!text.isEmpty() && text.indexOf(searchTerm, 0, Qt::CaseInsensitive) != -1)
                return true;
        }
    }
    return false;
}

void SearchModel::populateSearchMenu(QMenu* menu)
{
    menuHideConnection = ScopedConnection::createShared(
        sigfwd::connect_to_function<void()>(menu, "2aboutToHide()", [this] { onMenuAboutToHide(); }));
    // Do-not-filter heads the menu.
    doNotFilterAction = new QAction(Widgets::localize("DO NOT FILTER"), menu);
    doNotFilterAction->setCheckable(true);
    menu->addAction(doNotFilterAction);
    menu->addSeparator();
    sectionMenuActions.assign(sections.size(), nullptr);
    bool chosenHere = false;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& section = sections[i];
        if (section->getItems().empty())
            continue;
        auto* submenu = new QMenu(section->getMenuText(), menu);
        submenu->menuAction()->setCheckable(true);
        for (const auto& item : section->getItems()) {
            if (item->getAction())
                submenu->addAction(item->getAction());
            if (item == currentItem) {
                submenu->menuAction()->setChecked(true);
                chosenHere = true;
            }
        }
        menu->addMenu(submenu);
        menu->addSeparator();
        sectionMenuActions[i] = submenu->menuAction();
    }
    doNotFilterAction->setChecked(!chosenHere);
    doNotFilterAction->setEnabled(chosenHere);
    doNotFilterConnection = ScopedConnection::createShared(
        sigfwd::connect_to_function<void()>(doNotFilterAction, "2triggered()", [this] { onDoNotFilterTriggered(); }));
    bool anyMatchAction = false;
    for (const auto& item : matchSection->getItems())
        anyMatchAction = anyMatchAction || item->getAction();
    if (anyMatchAction) {
        auto* submenu = new QMenu(Widgets::localize("MATCH AGAINST"), menu);
        for (const auto& item : matchSection->getItems()) {
            if (item->getAction())
                submenu->addAction(makeMenuCheckBoxWidgetAction(menu, item->getAction(), QString(), false));
        }
        menu->addMenu(submenu);
    }
}

void SearchModel::removeFilterNoSignal()
{
    if (doNotFilterAction)
        doNotFilterAction->setEnabled(false);
    currentItem.reset();
    for (const auto& section : sections)
        for (const auto& item : section->getItems())
            if (item->getAction())
                item->getAction()->setChecked(false);
}

void SearchModel::onFilterByItemTriggered(const std::shared_ptr<FilterByItem>& item)
{
    if (item == currentItem)
        return;
    for (std::size_t i = 0; i < sections.size() && i < sectionMenuActions.size(); ++i) {
        if (!sectionMenuActions[i])
            continue;
        const auto& items = sections[i]->getItems();
        sectionMenuActions[i]->setChecked(std::find(items.begin(), items.end(), item) != items.end());
    }
    if (doNotFilterAction)
        doNotFilterAction->setEnabled(true);
    for (const auto& section : sections)
        for (const auto& other : section->getItems())
            if (other != item && other->getAction() && other->getAction() != item->getAction())
                other->getAction()->setChecked(false);
    currentItem = item;
    filterByItemTriggered(item);
    filterChanged();
}

void SearchModel::onMatchAgainstItemToggled(const std::shared_ptr<MatchAgainstTextItem>& item)
{
    matchAgainstItemToggled(item);
    filterChanged();
}

void SearchModel::onDoNotFilterTriggered()
{
    removeFilterNoSignal();
    filterChanged();
    doNotFilterTriggered();
}

void SearchModel::removeFilter() { onDoNotFilterTriggered(); }

void SearchModel::onFilterRemoved()
{
    if (!currentItem)
        return;
    removeFilterNoSignal();
    filterChanged();
}

void SearchModel::onMenuAboutToHide()
{
    // A menu hides before it triggers the chosen action: the do-not-filter connection stays. The
    // menu-hide connection runs this very call; it ends when the menu is destroyed or rebuilt.
    doNotFilterAction = nullptr;
    sectionMenuActions.clear();
}

void SearchModel::onSearchTermChanged(const QString& term)
{
    if (term == searchTerm)
        return;
    searchTerm = term;
    filterChanged();
}

void SearchModel::setDefaultFilter(std::shared_ptr<FilterDelegate> filter, bool onlyWhenEmpty)
{
    defaultFilterConnection.reset();
    defaultFilter = std::move(filter);
    defaultFilterOnlyWhenEmpty = onlyWhenEmpty;
    if (defaultFilter)
        defaultFilterConnection =
            ScopedConnection::createShared(defaultFilter->filterChanged.connect([this] { onDefaultFilterChanged(); }));
    filterChanged();
}
