// The preferences window: page buttons, page stack and the keys that hide it.
#include "Pellix/PreferencesWindow.h"
#include "Pellix/Model.h"
#include "Pellix/TextFunctions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tessary {

PreferencesWindow::PreferencesWindow() : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("PreferencesWindow"));
    setWindowFlags(windowFlags() & ~Qt::WindowFullscreenButtonHint);
    setWindowTitle(GetLocalizedString("PREFERENCES_WIN"));
    setWindowModality(Qt::ApplicationModal);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("mToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_actionGroup = new QActionGroup(this);
    m_actionGroup->setExclusive(true);

    m_centralWidget = new QWidget(this);
    m_centralWidget->setObjectName(QStringLiteral("mCentralWidget"));
    m_centralLayout = new QVBoxLayout;
    m_centralLayout->setObjectName(QStringLiteral("mVBoxLayout"));
    m_centralLayout->setContentsMargins(10, 10, 10, 10);
    m_stack = new QStackedLayout;
    m_stack->setObjectName(QStringLiteral("mStack"));
    m_centralLayout->addLayout(m_stack, 0);
    m_centralWidget->setLayout(m_centralLayout);
    setCentralWidget(m_centralWidget);
}

PreferencesWindow::~PreferencesWindow() = default;

unsigned int PreferencesWindow::AppendTab(QWidget* inPage, const QIcon& inIcon, const QString& inText)
{
    m_stack->addWidget(inPage);
    auto* action = new QAction(inIcon, inText, this);
    action->setCheckable(true);
    m_actionGroup->addAction(action);
    m_toolBar->addAction(action);
    const unsigned int id = m_nextId++;
    connect(action, &QAction::triggered, action, [this, id] { SwitchToTab(id); }, Qt::DirectConnection);
    return id;
}

void PreferencesWindow::SwitchToTab(unsigned int inIndex)
{
    const QList<QAction*> actions = m_actionGroup->actions();
    if (inIndex >= static_cast<unsigned int>(actions.size()) || static_cast<int>(inIndex) >= m_stack->count())
        return;
    m_stack->setCurrentIndex(static_cast<int>(inIndex));
    actions.at(static_cast<int>(inIndex))->setChecked(true);
    TabSwitched(inIndex);
}

void PreferencesWindow::Reveal()
{
    show();
    raise();
    activateWindow();
}

void PreferencesWindow::DoEmit(std::function<void()> inFunction) { inFunction(); }

void PreferencesWindow::keyPressEvent(QKeyEvent* inEvent)
{
    const int key = inEvent->key();
    const QList<QKeySequence> close = QKeySequence::keyBindings(QKeySequence::Close);
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter ||
        (!close.isEmpty() && ToQKeySequence(inEvent) == close.first())) {
        hide();
        return;
    }
    QMainWindow::keyPressEvent(inEvent);
}

}  // namespace Tessary
