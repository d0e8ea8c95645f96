// Reference pictures: a list with a row button, selector and drop-down cells; the search widget
// with its filter bar; the completer's popup.
#include "InteractionFixtures.h"

#include <Lembrac/ButtonManager.h>
#include <Lembrac/CompleterForLineEdit.h>
#include <Lembrac/PixmapButton.h>
#include <Lembrac/SearchModel.h>
#include <Lembrac/SearchWidget.h>
#include <Lembrac/SmartItemDelegate.h>

#include <TestSupport/ImageReference.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Selector : public SelectorItemDelegate {
public:
    using SelectorItemDelegate::SelectorItemDelegate;

protected:
    bool allowClear(const QModelIndex& index) const override { return index.row() != 1; }
};

template <typename Delegate> class DelegateColumn : public NameColumn {
public:
    using NameColumn::NameColumn;
    QAbstractItemDelegate* makeItemDelegate(QAbstractItemView* view) const override { return new Delegate(view); }
};

class EditButtons : public ButtonManager {
public:
    using ButtonManager::ButtonManager;

protected:
    void updateButton(QAbstractButton* button, const QModelIndex&) const override
    {
        button->setText("Edit");
        button->show();
    }
};

class NameSearch final : public MatchAgainstTextItem {
public:
    std::vector<QString> getTexts(const QModelIndex& index) const override { return {index.data().toString()}; }
};

class AnyColour final : public FilterByItem {
public:
    AnyColour(FilterBySection* section, QAction* action) : FilterByItem(section, action) {}
    bool acceptsIndex(const QModelIndex&) const override { return true; }
};

}  // namespace

TEST(InteractionReference, ListWithRowButtonSelectorAndDropDown)
{
    ListWindow w;
    auto action = titledColumn("Action", 110);
    auto selector = std::make_shared<DelegateColumn<Selector>>(QString("Curve "));
    selector->setTitle("Curve");
    selector->setWidthHint(140);
    auto dropDown = std::make_shared<DelegateColumn<DropDownItemDelegate>>();
    dropDown->setTitle("Ink");
    dropDown->setWidthHint(90);
    w.model->setColumnDelegates({dropDown, selector, action});
    w.addItems({"Cyan", "Magenta", "Yellow", "Black"});
    w.view->setListQtModel(w.model);
    w.view->setFixedSize(360, 140);
    EditButtons buttons(w.view, action, 4);
    w.show();
    w.view->selectRow(2);
    QApplication::processEvents();
    TestSupport::expectMatchesReference(w.view->grab().toImage(), "LembracInteractionList");
}

TEST(InteractionReference, SearchWidgetWithFilterBar)
{
    QWidget window;
    auto* search = new SearchWidget(&window, QString());
    auto model = std::make_shared<SearchModel>();
    auto colour = std::make_shared<FilterBySection>("Colour");
    QAction red("Red");
    red.setCheckable(true);
    colour->addItem(std::make_shared<AnyColour>(colour.get(), &red));
    model->addFilterBySection(colour);
    model->addMatchAgainstTextItem(std::make_shared<NameSearch>());
    red.trigger();
    search->setSearchModel(model);
    search->setSearchTerm("cy");
    window.resize(170, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TestSupport::expectMatchesReference(search->grab().toImage(), "LembracSearchWidget");
}

TEST(InteractionReference, CompleterPopup)
{
    ListWindow w;
    w.model->setColumnDelegates({titledColumn("Ink", 120)});
    w.addItems({"Orange 021", "Red 032", "Rubine", "Reflex blue", "Warm red"});
    w.view->setListQtModel(w.model);
    w.window.resize(220, 60);
    w.show();
    CompleterForLineEdit completer(w.other, w.view, QCompleter::PopupCompletion);
    w.other->setFocus();
    QTest::keyClicks(w.other, "re");
    ASSERT_TRUE(w.view->isVisible());
    QApplication::processEvents();
    TestSupport::expectMatchesReference(w.view->grab().toImage(), "LembracCompleterPopup");
}
