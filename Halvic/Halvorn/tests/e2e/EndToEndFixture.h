// The program's main window over an empty demo installation with the real wizard behind Add and
// Edit, and what a scripted operator needs to drive it: the modal windows the wizard opens are
// answered from a queue, every other one is recorded and closed, and every progress dialog
// that shows is checked to stand over a running job.
#pragma once

#include "OperatorActions.h"
#include "WindowFixtures.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVN_Wizard.h>
#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_MainDialog.h>

#include <TestSupport/TempDir.h>

#include <QLocale>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QTimer;
class QWidget;

namespace HalvornTest {

class CurveFolders;

// Answers the modal windows (and popups) that open over the wizard while it runs modally.
class ModalAnswers : public QObject {
public:
    ModalAnswers();
    ~ModalAnswers() override;
    // The wizard's own window is never answered.
    void setWizard(QWidget* wizard) { m_wizard = wizard; }
    // The next modal window goes to action; what shows while the queue is empty is recorded as
    // unexpected and closed (a message box with its OK or first button, any other dialog rejected).
    void expect(const std::string& what, std::function<void(QWidget*)> action);
    bool pending() const { return !m_queue.empty(); }
    std::string pendingName() const { return m_queue.empty() ? std::string() : m_queue.front().what; }
    void clearPending() { m_queue.clear(); }
    // The unexpected windows closed so far ("title: text / detail"), cleared by taking them.
    std::vector<std::string> takeUnexpected();

private:
    struct Entry {
        std::string what;
        std::function<void(QWidget*)> action;
    };
    void poll();
    QTimer* m_timer;
    QWidget* m_wizard = nullptr;
    std::deque<Entry> m_queue;
    std::vector<std::string> m_unexpected;
    bool m_busy = false;
};

// Every progress dialog that shows arms a 0 ms timer, which records the jobs in flight when it
// fires.
class ProgressWatch : public QObject {
public:
    ProgressWatch();
    ~ProgressWatch() override;
    int shows() const { return m_shows; }
    const std::vector<int>& inFlightWhenFired() const { return m_fired; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_shows = 0;
    std::vector<int> m_fired;
};

// The English texts of the program's table that the language in use gives otherwise (and never
// shows as its own); empty in English.
std::set<QString> untranslatedTexts();

// The program's texts in a language until the scope ends, then English again (as the test main
// sets them).
class ScopedLanguage {
public:
    explicit ScopedLanguage(const std::string& language);
    ~ScopedLanguage();
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

class WizardEndToEndFixture : public Store {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window, shown (not maximised), its texts checked as a page's.
    void makeWindow();
    // Arms the script to run once the wizard is up, then clicks the button (Add or Edit); the
    // click returns when the wizard has closed. A script that stopped with a failure leaves
    // the wizard open: it is rejected here.
    void runWizard(QWidget* button, const std::function<void()>& script);

    // The wizard's current page as the page type, null otherwise.
    template <typename Page> Page* current() const
    {
        return wizard ? dynamic_cast<Page*>(wizard->currentPage()) : nullptr;
    }
    // The same, failing with the title of the page the wizard shows when it is another.
    template <typename Page> Page* expectPage(const char* page) const
    {
        Page* shown = current<Page>();
        EXPECT_NE(shown, nullptr) << "expected the page " << page << ", the wizard shows \""
                                  << (driver ? driver->pageTitle().toStdString() : std::string()) << "\"";
        return shown;
    }
    Halvic::HVN_WizardStep* currentStep() const;
    // Next on the current page named page; fails naming the page when the wizard stays or an
    // unexpected window showed.
    void next(const char* page);
    // Fails when a window opened that the script did not expect, or an expected one did not.
    void expectNoUnexpectedWindows(const char* where);
    // Fails for every raw key, unexpanded placeholder, cut or elided label, label wider than the
    // page and widget outside it on the wizard's current page (run on every page the wizard
    // reaches), at the wizard's size and shrunk as far as it goes, which is never below 1200 x 800
    // nor what the page needs; in another language than English also for every English text of
    // the program's table.
    void expectReadableTexts(const char* where);
    // The question whether to make the chosen screen's curve, when it shows, answered Yes.
    void answerCreationQuestion()
    {
        answers->expect("screen creation question",
                        clickInMessageBox("screen creation question", tr("hvn.screen_curve_creation_description"),
                                          QMessageBox::Yes));
    }
    // An ink property page named page: its dialog (answered as dialog) opened with the edit
    // button, the rows typed (numbers in English, typed with the locale's decimal sign), "apply to
    // all" ticked, OK; then Next.
    template <class Page, class Dialog>
    void inkPropertyPage(const char* page, const char* dialog, const std::vector<std::pair<int, const char*>>& rows)
    {
        auto* shown = expectPage<Page>(page);
        ASSERT_NE(shown, nullptr);
        std::vector<std::pair<int, QString>> typed;
        for (const auto& [row, text] : rows)
            typed.emplace_back(row, localNumber(QString::fromUtf8(text)));
        answers->expect(dialog, fillInkDialog<Dialog>(dialog, typed));
        QTest::mouseClick(shown->editButton(), Qt::LeftButton);
        expectNoUnexpectedWindows(page);
        ASSERT_NO_FATAL_FAILURE(next(page));
    }

    // Text of a localisation key.
    static QString tr(const char* key);
    // The locale's decimal text of an English number text ("120.5" is "120,5" in German); other
    // texts unchanged.
    static QString localNumber(const QString& english);

    std::filesystem::path measurementFolder(const std::string& name) const;
    std::filesystem::path storeFile() const;
    std::filesystem::path curveSetFolder() const;

    std::unique_ptr<Halvic::HVN_MainDialog> window;
    Halvic::HVN_Wizard* wizard = nullptr;
    std::optional<WizardDriver> driver;
    std::unique_ptr<ModalAnswers> answers;
    std::unique_ptr<ProgressWatch> progress;
    std::unique_ptr<CurveFolders> curveFolders;
    TestSupport::TempDir screens;
    TestSupport::TempDir charts;
    std::optional<ScopedEnvironment> screenData;
    std::optional<ScopedEnvironment> curveData;
    std::optional<ScopedEnvironment> dummyMeter;
};

}  // namespace HalvornTest
