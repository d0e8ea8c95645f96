// Tabs and icon tool bar of the preferences dialog.
#include "PreferencesWidgets.h"

#include "Lembrac/LineWidgets.h"
#include "Lembrac/PreferencesDialog.h"
#include "Lembrac/ResizingStacked.h"
#include "Lembrac/SignalForwarder.h"
#include "Lembrac/WidgetText.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(const char* key, QWidget* parent)
{
    auto* button = new QPushButton(Widgets::localize(key), parent);
    button->setObjectName(key);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

PreferencesWidget::PreferencesWidget(QWidget* owner) : QWidget(owner), owner(owner) {}
PreferencesWidget::~PreferencesWidget() = default;

TabPreferencesWidget::TabPreferencesWidget(QWidget* owner)
    : PreferencesWidget(owner), tabs(new QTabWidget(this)), buttonBox(new QDialogButtonBox(this)),
      okButton(makeButton("OK", buttonBox)), cancelButton(makeButton("CANCEL", buttonBox))
{
    buttonBox->addButton(okButton, QDialogButtonBox::AcceptRole);
    buttonBox->addButton(cancelButton, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttonBox, 0, Qt::AlignBottom);
    sigfwd::connect_to_function<void(int)>(tabs, SIGNAL(currentChanged(int)),
                                           [this](int index) { paneSelected(index); });
}

TabPreferencesWidget::~TabPreferencesWidget() = default;

void TabPreferencesWidget::addPane(PreferencesPane* pane)
{
    if (pane)
        tabs->addTab(pane, pane->getTitle());
}

void TabPreferencesWidget::showPane(int, PreferencesPane* pane)
{
    if (pane)
        tabs->setCurrentWidget(pane);
}

IconPreferencesWidget::IconPreferencesWidget(QWidget* owner)
    : PreferencesWidget(owner), pages(new ResizingStackedLayout()), toolBar(new QToolBar(this)),
      actions(new QActionGroup(this))
{
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    actions->setExclusive(true);
    pages->setResizeHorizontal(false);

    auto* panel = new QWidget(this);
    panel->setObjectName("PREFERENCES BUTTONS");
    okButton = makeButton("OK", panel);
    cancelButton = makeButton("CANCEL", panel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(new LineWidget(panel, Qt::Horizontal));
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancelButton);
    row->addSpacing(10);
    panelLayout->addLayout(row);
    panelLayout->addSpacing(8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar, 0, Qt::AlignTop);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addLayout(pages);
    layout->addWidget(panel, 0, Qt::AlignBottom);
}

IconPreferencesWidget::~IconPreferencesWidget() = default;

void IconPreferencesWidget::addPane(PreferencesPane* pane)
{
    if (!pane)
        return;
    pages->addWidget(pane);
    QAction* action = actions->addAction(QIcon(pane->getIcon()), pane->getTitle());
    action->setCheckable(true);
    toolBar->addAction(action);
    sigfwd::connect_to_function<void(bool)>(action, SIGNAL(toggled(bool)),
                                            [this, action](bool checked) { onToggled(action, checked); });
}

void IconPreferencesWidget::onToggled(QAction* action, bool checked)
{
    if (busy)
        return;
    busy = true;
    if (checked)
        paneSelected(actions->actions().indexOf(action));
    busy = false;
}

void IconPreferencesWidget::showPane(int index, PreferencesPane* pane)
{
    const QList<QAction*> all = actions->actions();
    if (index >= 0 && index < all.size())
        all[index]->setChecked(true);
    if (pane)
        pages->setCurrentWidget(pane);
}
