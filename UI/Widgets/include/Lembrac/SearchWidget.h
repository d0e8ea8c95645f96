// The search box of the framework's views: a search field above a filter bar that names the
// chosen filter item and offers to remove it. Typed text is published 500 ms after the last
// keystroke; bound to a SearchModel, the widget shows the model's menu and follows its choice.
#pragma once

#include <Lembrac/Lembrac_export.h>
#include <Lembrac/WidgetHolder.h>

#include <QString>
#include <QWidget>

#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

#include <memory>

class FilterByItem;
class PixmapButton;
class QLabel;
class QMenu;
class QTimer;
class ScopedConnection;
class SearchModel;

namespace Tessary {
class SearchField;
}

class LEMBRAC_EXPORT FilterWidget : public QWidget {
public:
    explicit FilterWidget(QWidget* parent);
    ~FilterWidget() override;

    PixmapButton* removeButton;
    QLabel* label;
};

class LEMBRAC_EXPORT SearchWidget : public QWidget {
public:
    // The term to search for.
    boost::signals2::signal<void(const QString&)> searchTermChanged;
    // The user removed the filter with the filter bar's button.
    boost::signals2::signal<void()> filterRemoved;

    SearchWidget(QWidget* parent, const QString& objectName);
    ~SearchWidget() override;

    void setDefaultSearchText(const QString& text);
    const QString& getDefaultSearchText() const { return defaultSearchText; }
    QString getSearchTerm() const;
    void setSearchTerm(const QString& term);
    // Publishes the empty term at once when the field held text.
    void clearSearchTerm();
    // The field shows its menu arrow only with a function.
    void setPopulateMenuCallBack(boost::function<void(QMenu*)> callBack);
    void setFilterVisible(bool visible, const QString& text);
    bool getFilterVisible() const;
    void setPreallocateSpaceForFilter(bool preallocate);
    bool getPreallocateSpaceForFilter() const { return preallocateSpaceForFilter; }
    void setSearchModel(std::shared_ptr<SearchModel> model);
    std::shared_ptr<SearchModel> getSearchModel() const { return searchModel; }

    Tessary::SearchField* getSearchField() const { return searchField; }
    FilterWidget* getFilterWidget() const { return filterHolder->getWidget(); }

private:
    void onSearchFieldChanged();
    void onShowMenu(const QPoint& position);
    void onTimerExpired();
    void onRemoveFilterButtonClicked();
    void onDoNotFilterTriggered();
    void onFilterByItemTriggered(const std::shared_ptr<FilterByItem>& item);
    void adjustSize();

    std::shared_ptr<SearchModel> searchModel;
    std::shared_ptr<ScopedConnection> filterByItemConnection;
    std::shared_ptr<ScopedConnection> doNotFilterConnection;
    std::shared_ptr<ScopedConnection> searchTermConnection;
    std::shared_ptr<ScopedConnection> filterRemovedConnection;
    std::vector<std::shared_ptr<ScopedConnection>> childConnections;
    QString defaultSearchText;
    Tessary::SearchField* searchField;
    WidgetHolder<FilterWidget>* filterHolder;
    bool preallocateSpaceForFilter = false;
    QTimer* timer;
    boost::function<void(QMenu*)> populateMenuCallBack;
};
