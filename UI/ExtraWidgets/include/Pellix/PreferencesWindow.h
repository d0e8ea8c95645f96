// An application-modal window of preference pages with a tool bar of page buttons.
#pragma once

#include <Pellix/Pellix_export.h>

#include <boost/signals2/signal.hpp>

#include <QIcon>
#include <QMainWindow>

#include <functional>

class QActionGroup;
class QStackedLayout;
class QToolBar;
class QVBoxLayout;

namespace Tessary {

class PELLIX_EXPORT PreferencesWindow : public QMainWindow {
public:
    PreferencesWindow();
    ~PreferencesWindow() override;

    // Emitted with the page index on every switch, also to the page already shown.
    boost::signals2::signal<void(unsigned int)> TabSwitched;

    // Adds a page with its button; returns its identifier, which is its index.
    unsigned int AppendTab(QWidget* inPage, const QIcon& inIcon, const QString& inText);
    // An index of no page is ignored.
    void SwitchToTab(unsigned int inIndex);
    void Reveal();
    // Calls the function once; an empty one throws std::bad_function_call.
    void DoEmit(std::function<void()> inFunction);

protected:
    void keyPressEvent(QKeyEvent* inEvent) override;

private:
    QToolBar* m_toolBar;
    QActionGroup* m_actionGroup;
    unsigned int m_nextId = 0;
    QWidget* m_centralWidget;
    QVBoxLayout* m_centralLayout;
    QStackedLayout* m_stack;
};

}  // namespace Tessary
