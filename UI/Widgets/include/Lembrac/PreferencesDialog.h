// The modal settings dialog: pages derived from PreferencesPane, shown one at a time as tabs or
// behind a tool bar of large icons, ended with OK or Cancel. Pages load their settings when
// added, hear when they are shown, and may veto OK.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <vector>

class PreferencesDialog;
class PreferencesWidget;
class QAbstractButton;

class LEMBRAC_EXPORT PreferencesPane : public QWidget {
public:
    PreferencesPane(QWidget* parent, const QString& title, int id, const QPixmap& icon);
    ~PreferencesPane() override;

    QPixmap getIcon() const { return icon; }
    QString getTitle() const { return title; }
    int getId() const { return id; }

protected:
    // Null until added to a dialog.
    PreferencesDialog* getPreferencesDialog() const { return dialog; }

    // The pane became the current page.
    virtual void doShow();
    // Once, when the pane is added.
    virtual void doLoadSettings();
    // OK was pressed; false keeps the dialog open.
    virtual bool doAccept();
    virtual void doReject();

private:
    friend class PreferencesDialog;

    PreferencesDialog* dialog = nullptr;
    QPixmap icon;
    QString title;
    int id;
};

class LEMBRAC_EXPORT PreferencesDialog : public QDialog {
public:
    enum Style { TabStyle = 0, IconStyle = 1 };

    explicit PreferencesDialog(QWidget* parent = nullptr, Style style = TabStyle);
    ~PreferencesDialog() override;

    // Loads the pane's settings; the first pane added is selected.
    void addPreferencesPane(PreferencesPane* pane);
    // Null outside the list.
    PreferencesPane* getPreferencesPane(int index) const;
    PreferencesPane* getPreferencesPaneById(int id) const;
    PreferencesPane* getCurrentPreferencesPane() const;
    int getPreferencesPaneCount() const { return static_cast<int>(panes.size()); }
    void selectPreferencesPane(PreferencesPane* pane);
    // Nothing outside the list. While the dialog is shown the height follows the page in a short
    // animation; a selection arriving meanwhile waits for it.
    void selectPreferencesPaneByIndex(int index);

    QAbstractButton* getAcceptButton() const;
    QAbstractButton* getRejectButton() const;

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Asks the shown panes, in the order they were first shown, until one vetoes.
    virtual bool doAccept();
    virtual void doReject();

private:
    void onPreferencesPaneSelected(int index);
    // Animates the height; false when the dialog was deleted or hidden meanwhile.
    bool animateHeight(int height);

    PreferencesWidget* navigation = nullptr;
    std::vector<PreferencesPane*> panes;
    int currentIndex = -1;
    // Every pane selected at least once, in the order of first selection.
    std::vector<PreferencesPane*> shownPanes;
    bool animating = false;
    // Set while the dialog adds or shows a page in the navigation.
    bool drivingNavigation = false;
    int pendingIndex = -1;
};
