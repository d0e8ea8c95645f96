// Pane bookkeeping, selection and the height animation of the preferences dialog.
#include "Lembrac/PreferencesDialog.h"

#include "Lembrac/EventSignaller.h"
#include "Lembrac/SignalForwarder.h"
#include "Lembrac/WidgetText.h"
#include "PreferencesWidgets.h"

#include <QEventLoop>
#include <QLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int smallestWidth = 400;
constexpr int smallestHeight = 300;
constexpr int animationMilliseconds = 175;
// Room of the navigation and the buttons around a page.
constexpr int chromeHeight = 150;

// Marks the time the dialog changes the navigation itself.
struct NavigationGuard {
    explicit NavigationGuard(bool& flag) : flag(flag), before(flag) { flag = true; }
    ~NavigationGuard() { flag = before; }
    NavigationGuard(const NavigationGuard&) = delete;
    NavigationGuard& operator=(const NavigationGuard&) = delete;
    bool& flag;
    bool before;
};
}  // namespace

PreferencesPane::PreferencesPane(QWidget* parent, const QString& title, int id, const QPixmap& icon)
    : QWidget(parent), icon(icon), title(title), id(id)
{
}

PreferencesPane::~PreferencesPane() = default;

void PreferencesPane::doShow() {}
void PreferencesPane::doLoadSettings() {}
bool PreferencesPane::doAccept() { return true; }
void PreferencesPane::doReject() {}

PreferencesDialog::PreferencesDialog(QWidget* parent, Style style)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(Widgets::localize("PREFERENCES"));
    setMinimumSize(smallestWidth, smallestHeight);
    setSizeGripEnabled(false);
    if (style == IconStyle)
        navigation = new IconPreferencesWidget(this);
    else
        navigation = new TabPreferencesWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigation);
    navigation->paneSelected.connect([this](int index) { onPreferencesPaneSelected(index); });
    sigfwd::connect_to_function<void()>(navigation->getAcceptButton(), SIGNAL(clicked()), [this] { accept(); });
    sigfwd::connect_to_function<void()>(navigation->getRejectButton(), SIGNAL(clicked()), [this] { reject(); });
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::addPreferencesPane(PreferencesPane* pane)
{
    if (!pane)
        return;
    const bool first = panes.empty();
    pane->dialog = this;
    panes.push_back(pane);
    {
        const NavigationGuard guard(drivingNavigation);
        navigation->addPane(pane);
    }
    pane->doLoadSettings();
    if (first)
        selectPreferencesPaneByIndex(0);
}

PreferencesPane* PreferencesDialog::getPreferencesPane(int index) const
{
    return index >= 0 && index < getPreferencesPaneCount() ? panes[static_cast<size_t>(index)] : nullptr;
}

PreferencesPane* PreferencesDialog::getPreferencesPaneById(int id) const
{
    const auto found = std::find_if(panes.begin(), panes.end(), [id](PreferencesPane* p) { return p->getId() == id; });
    return found == panes.end() ? nullptr : *found;
}

PreferencesPane* PreferencesDialog::getCurrentPreferencesPane() const { return getPreferencesPane(currentIndex); }

void PreferencesDialog::selectPreferencesPane(PreferencesPane* pane)
{
    const auto found = std::find(panes.begin(), panes.end(), pane);
    if (found != panes.end())
        selectPreferencesPaneByIndex(static_cast<int>(found - panes.begin()));
}

void PreferencesDialog::onPreferencesPaneSelected(int index)
{
    // The navigation tells of a page change from inside its own tab bar or action code: the
    // selection runs on the next event-loop turn, so that a dialog deleted during the animation
    // never returns into that code. What the dialog itself shows is no choice of the user's.
    if (drivingNavigation)
        return;
    QTimer::singleShot(0, this, [this, index] {
        if (index != currentIndex)
            selectPreferencesPaneByIndex(index);
    });
}

void PreferencesDialog::selectPreferencesPaneByIndex(int index)
{
    if (index < 0 || index >= getPreferencesPaneCount())
        return;
    if (animating) {
        pendingIndex = index;
        return;
    }
    PreferencesPane* previous = getPreferencesPane(currentIndex);
    currentIndex = index;
    PreferencesPane* pane = panes[static_cast<size_t>(index)];
    if (std::find(shownPanes.begin(), shownPanes.end(), pane) == shownPanes.end())
        shownPanes.push_back(pane);
    if (isVisible()) {
        setMinimumSize(smallestWidth, smallestHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int pageHeight = pane->layout() ? pane->layout()->sizeHint().height() : pane->sizeHint().height();
        if (previous && previous != pane)
            previous->hide();
        if (!animateHeight(pageHeight + chromeHeight))
            return;  // deleted or closed meanwhile: nothing here is touched any more
        setFixedSize(size());
    }
    pane->doShow();
    navigation->show();
    {
        const NavigationGuard guard(drivingNavigation);
        navigation->showPane(index, pane);
    }
    if (pendingIndex >= 0) {
        const int next = pendingIndex;
        pendingIndex = -1;
        if (next != currentIndex)
            selectPreferencesPaneByIndex(next);
    }
}

bool PreferencesDialog::animateHeight(int height)
{
    QRect target = geometry();
    target.setHeight(height);
    QPointer<PreferencesDialog> self(this);
    QPropertyAnimation animation(this, "geometry");
    animation.setDuration(animationMilliseconds);
    animation.setStartValue(geometry());
    animation.setEndValue(target);
    QEventLoop loop;
    QObject::connect(&animation, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Closing the dialog ends the animation where it is.
    QPointer<EventSignaller> onHide = EventSignaller::create(this, QEvent::Hide, [&animation, &loop] {
        animation.stop();
        loop.quit();
    });
    animating = true;
    animation.start();
    if (animation.state() == QAbstractAnimation::Running)
        loop.exec(QEventLoop::AllEvents);
    if (!self)
        return false;
    delete onHide.data();
    animating = false;
    if (!isVisible()) {
        pendingIndex = -1;
        return false;
    }
    return true;
}

QAbstractButton* PreferencesDialog::getAcceptButton() const { return navigation->getAcceptButton(); }
QAbstractButton* PreferencesDialog::getRejectButton() const { return navigation->getRejectButton(); }

void PreferencesDialog::accept()
{
    if (doAccept())
        QDialog::accept();
}

void PreferencesDialog::reject()
{
    doReject();
    QDialog::reject();
}

bool PreferencesDialog::doAccept()
{
    return std::all_of(shownPanes.begin(), shownPanes.end(), [](PreferencesPane* pane) { return pane->doAccept(); });
}

void PreferencesDialog::doReject()
{
    for (PreferencesPane* pane : shownPanes)
        pane->doReject();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
    setFixedSize(size());
}
