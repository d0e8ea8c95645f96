// The search widget: delayed term publication, the search menu, and the filter bar kept in step
// with the bound search model.
#include <Lembrac/PixmapButton.h>
#include <Lembrac/PopupMenu.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SearchModel.h>
#include <Lembrac/SearchWidget.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/WidgetStyle.h>
#include <Lembrac/WidgetText.h>

#include <Pellix/SearchField.h>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

FilterWidget::FilterWidget(QWidget* parent) : QWidget(parent)
{
    const QColor grey(112, 112, 112);
    const QPixmap picture(":/SmallRemoveIcon_light.png");
    removeButton = new PixmapButton(picture, this, PixmapButton::HoverDarken);
    removeButton->setPixmap(PixmapButton::Hover, picture);
    removeButton->setPixmap(PixmapButton::Pressed, QPixmap(":/SmallRemoveIcon_light_pressed.png"));
    removeButton->setToolTip(Widgets::localize("REMOVE FILTER"));
    label = new QLabel(this);
    Widgets::setSmallFontSize(label);
    QPalette palette = label->palette();
    palette.setBrush(label->foregroundRole(), grey);
    label->setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(1);
    layout->addWidget(removeButton, 0, Qt::AlignVCenter);
    layout->addSpacing(6);
    layout->addWidget(label, 0, Qt::AlignVCenter);
}

FilterWidget::~FilterWidget() = default;

SearchWidget::SearchWidget(QWidget* parent, const QString& objectName) : QWidget(parent)
{
    setFixedWidth(160);
    searchField = new Tessary::SearchField(this);
    searchField->setStyleSheet("QPushButton { min-width: 0px; padding-left: 0px; padding-right: 0px; }");
    if (!objectName.isEmpty())
        searchField->GetImpl()->setObjectName(objectName);
    filterHolder = new WidgetHolder<FilterWidget>(this);
    filterHolder->setZeroSizeHint(true);
    auto* filter = new FilterWidget(filterHolder);
    filterHolder->setWidget(filter);
    filter->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(searchField);
    layout->addWidget(filterHolder);
    setDefaultSearchText(Widgets::localize("SEARCH"));
    timer = new QTimer(this);
    timer->setSingleShot(true);
    adjustSize();
    childConnections.push_back(ScopedConnection::createShared(
        sigfwd::connect_to_function<void()>(searchField, "2SearchFieldChanged()", [this] { onSearchFieldChanged(); })));
    childConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void(const QPoint&)>(
        searchField, "2ShowMenu(const QPoint &)", [this](const QPoint& at) { onShowMenu(at); })));
    childConnections.push_back(ScopedConnection::createShared(
        sigfwd::connect_to_function<void()>(timer, "2timeout()", [this] { onTimerExpired(); })));
    childConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void()>(
        filter->removeButton, "2clicked()", [this] { onRemoveFilterButtonClicked(); })));
}

SearchWidget::~SearchWidget()
{
    filterByItemConnection.reset();
    doNotFilterConnection.reset();
    searchTermConnection.reset();
    filterRemovedConnection.reset();
    childConnections.clear();
    searchModel.reset();
}

void SearchWidget::setDefaultSearchText(const QString& text)
{
    defaultSearchText = text;
    searchField->SetPlaceholderText(text);
}

QString SearchWidget::getSearchTerm() const { return searchField->GetSearchString(); }

void SearchWidget::setSearchTerm(const QString& term) { searchField->SetSearchString(term); }

void SearchWidget::clearSearchTerm()
{
    const QString before = searchField->GetSearchString();
    searchField->ClearSearchString();
    timer->stop();
    if (!before.isEmpty())
        searchTermChanged(searchField->GetSearchString());
}

void SearchWidget::setPopulateMenuCallBack(boost::function<void(QMenu*)> callBack)
{
    populateMenuCallBack = std::move(callBack);
    searchField->SetHasMenuDropDown(!populateMenuCallBack.empty());
}

void SearchWidget::setFilterVisible(bool visible, const QString& text)
{
    FilterWidget* filter = getFilterWidget();
    filter->label->setText(text);
    filter->setVisible(visible);
}

bool SearchWidget::getFilterVisible() const { return getFilterWidget()->removeButton->isVisible(); }

void SearchWidget::setPreallocateSpaceForFilter(bool preallocate)
{
    preallocateSpaceForFilter = preallocate;
    adjustSize();
}

void SearchWidget::onSearchFieldChanged() { timer->start(500); }

void SearchWidget::onTimerExpired() { searchTermChanged(searchField->GetSearchString()); }

void SearchWidget::onShowMenu(const QPoint& position)
{
    if (populateMenuCallBack.empty())
        return;
    PopupMenu menu(this);
    populateMenuCallBack(&menu);
    if (!menu.isEmpty())
        menu.execute(position);
}

void SearchWidget::setSearchModel(std::shared_ptr<SearchModel> model)
{
    setPopulateMenuCallBack({});
    filterByItemConnection.reset();
    doNotFilterConnection.reset();
    searchTermConnection.reset();
    filterRemovedConnection.reset();
    searchModel = std::move(model);
    if (searchModel) {
        SearchModel* raw = searchModel.get();
        setPopulateMenuCallBack(searchModel->getPopulateSearchMenuCallBack());
        filterByItemConnection = ScopedConnection::createShared(searchModel->filterByItemTriggered.connect(
            [this](std::shared_ptr<FilterByItem> item) { onFilterByItemTriggered(item); }));
        doNotFilterConnection =
            ScopedConnection::createShared(searchModel->doNotFilterTriggered.connect([this] { onDoNotFilterTriggered(); }));
        searchTermConnection = ScopedConnection::createShared(
            searchTermChanged.connect([raw](const QString& term) { raw->onSearchTermChanged(term); }));
        filterRemovedConnection = ScopedConnection::createShared(filterRemoved.connect([raw] { raw->onFilterRemoved(); }));
        searchField->SetSearchString(searchModel->getCurrentSearchTerm());
        if (const auto current = searchModel->getCurrentFilterByItem())
            searchModel->filterByItemTriggered(current);
        else
            searchModel->doNotFilterTriggered();
    }
    adjustSize();
}

void SearchWidget::onFilterByItemTriggered(const std::shared_ptr<FilterByItem>& item)
{
    QString text;
    if (item->getParentSection())
        text = item->getParentSection()->getName() + ": ";
    if (item->getAction())
        text += item->getAction()->text();
    setFilterVisible(true, text);
}

void SearchWidget::onDoNotFilterTriggered() { setFilterVisible(false, QString()); }

void SearchWidget::onRemoveFilterButtonClicked()
{
    setFilterVisible(false, QString());
    filterRemoved();
}

void SearchWidget::adjustSize()
{
    const bool wantsRoom =
        preallocateSpaceForFilter || (searchModel && !searchModel->getPopulateSearchMenuCallBack().empty());
    if (wantsRoom && minimumHeight() <= 39)
        setMinimumHeight(40);
    else if (!wantsRoom && minimumHeight() == 40)
        setMinimumHeight(0);
}
