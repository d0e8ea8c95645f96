// The navigation part of the preferences dialog: tabs, or a tool bar of icons over a page stack,
// with the OK and Cancel buttons.
#pragma once

#include <QWidget>

#include <boost/signals2/signal.hpp>

class PreferencesPane;
class QAction;
class QActionGroup;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;
class QToolBar;
class ResizingStackedLayout;

class PreferencesWidget : public QWidget {
public:
    explicit PreferencesWidget(QWidget* owner);
    ~PreferencesWidget() override;

    // The page the user chose, also raised when the dialog changes the page itself.
    boost::signals2::signal<void(int)> paneSelected;

    virtual void addPane(PreferencesPane* pane) = 0;
    virtual void showPane(int index, PreferencesPane* pane) = 0;
    virtual QPushButton* getAcceptButton() = 0;
    virtual QPushButton* getRejectButton() = 0;

protected:
    QWidget* owner;
};

class TabPreferencesWidget : public PreferencesWidget {
public:
    explicit TabPreferencesWidget(QWidget* owner);
    ~TabPreferencesWidget() override;

    void addPane(PreferencesPane* pane) override;
    void showPane(int index, PreferencesPane* pane) override;
    QPushButton* getAcceptButton() override { return okButton; }
    QPushButton* getRejectButton() override { return cancelButton; }

private:
    QTabWidget* tabs;
    QDialogButtonBox* buttonBox;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

class IconPreferencesWidget : public PreferencesWidget {
public:
    explicit IconPreferencesWidget(QWidget* owner);
    ~IconPreferencesWidget() override;

    void addPane(PreferencesPane* pane) override;
    void showPane(int index, PreferencesPane* pane) override;
    QPushButton* getAcceptButton() override { return okButton; }
    QPushButton* getRejectButton() override { return cancelButton; }

private:
    void onToggled(QAction* action, bool checked);

    ResizingStackedLayout* pages;
    QToolBar* toolBar;
    QActionGroup* actions;
    QPushButton* okButton;
    QPushButton* cancelButton;
    bool busy = false;
};
