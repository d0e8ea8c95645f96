#include "EndToEndFixture.h"

#include "PageTexts.h"
#include "SettingsFixture.h"

#include <HalvornWizard/HVN_RunWithProgress.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_OverviewTable.h>

#include <Forvani/ProgressDialog.h>
#include <Ivrolek/Meter.h>
#include <Pendra/Localization.h>
#include <TestSupport/Files.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>

namespace HalvornTest {

namespace fs = std::filesystem;
using namespace Halvic;

ModalAnswers::ModalAnswers() : m_timer(new QTimer(this))
{
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer->start();
}

ModalAnswers::~ModalAnswers() { m_timer->stop(); }

void ModalAnswers::expect(const std::string& what, std::function<void(QWidget*)> action)
{
    m_queue.push_back({what, std::move(action)});
}

std::vector<std::string> ModalAnswers::takeUnexpected()
{
    std::vector<std::string> taken;
    taken.swap(m_unexpected);
    return taken;
}

void ModalAnswers::poll()
{
    // An action may itself run event loops (a box's button starts a job): no second answer
    // from inside it.
    if (m_busy)
        return;
    QWidget* window = QApplication::activePopupWidget();
    if (!window)
        window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || window == m_wizard || qobject_cast<QWizard*>(window) ||
        dynamic_cast<ProgressDialog*>(window))
        return;
    m_busy = true;
    if (!m_queue.empty()) {
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        // A window of the program that the script expects is read as the operator reads a page
        // (Qt's own file dialog speaks Qt's texts, not the program's).
        if (!qobject_cast<QFileDialog*>(window))
            for (const std::string& fault : pageTextFaults(window, nullptr, untranslatedTexts()))
                ADD_FAILURE() << entry.what << ": " << fault;
        entry.action(window);
    } else if (auto* box = qobject_cast<QMessageBox*>(window)) {
        m_unexpected.push_back((box->windowTitle() + ": " + box->text() + " / " + box->informativeText() + " / " +
                                box->detailedText())
                                   .toStdString());
        QAbstractButton* button = box->button(QMessageBox::Ok);
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().front();
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            box->done(0);
    } else {
        m_unexpected.push_back(std::string("window ") + window->metaObject()->className() + " \"" +
                               window->windowTitle().toStdString() + "\"");
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
    m_busy = false;
}

ProgressWatch::ProgressWatch() { qApp->installEventFilter(this); }

ProgressWatch::~ProgressWatch() { qApp->removeEventFilter(this); }

bool ProgressWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && dynamic_cast<ProgressDialog*>(watched)) {
        ++m_shows;
        QTimer::singleShot(0, this, [this] { m_fired.push_back(jobsInFlight()); });
    }
    return QObject::eventFilter(watched, event);
}

ScopedLanguage::ScopedLanguage(const std::string& language) { Pendra::SetLanguage(language); }

ScopedLanguage::~ScopedLanguage() { Pendra::SetLanguage("en"); }

void WizardEndToEndFixture::SetUp()
{
    Store::SetUp();
    // The screen server writes the screens it makes: a copy of the demo screens.
    for (const auto& entry : fs::directory_iterator(fs::path(HALVORN_SOURCE_DIR) / "data/screens"))
        fs::copy(entry.path(), screens.path() / entry.path().filename(), fs::copy_options::recursive);
    screenData.emplace("XJ_DATA_SCREENS", screens.str() + "/");
    if (!std::getenv("XJ_DATA_MONDAVEL"))
        curveData.emplace("XJ_DATA_MONDAVEL", std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/");
    dummyMeter.emplace("TREVALLE_AUTOMEAS_DUMMYMETER", std::string("1"));
    // Templates from the demo's "curvesets/", curve sets into a folder of the test.
    curveFolders = std::make_unique<CurveFolders>();
    setWizardFactory({});
    installProgramWizard();
    answers = std::make_unique<ModalAnswers>();
    progress = std::make_unique<ProgressWatch>();
}

void WizardEndToEndFixture::TearDown()
{
    driver.reset();
    window.reset();
    progress.reset();
    answers.reset();
    setProgramWizardFactory({});
    Measure::Meter::instance().setDummy(Measure::NoMeter);
    curveFolders.reset();
    dummyMeter.reset();
    curveData.reset();
    screenData.reset();
    Store::TearDown();
}

void WizardEndToEndFixture::makeWindow()
{
    window = std::make_unique<HVN_MainDialog>();
    window->setWindowState(Qt::WindowNoState);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const std::string& fault : pageTextFaults(window.get(), nullptr, untranslatedTexts()))
        ADD_FAILURE() << "the main window: " << fault;
}

void WizardEndToEndFixture::runWizard(QWidget* button, const std::function<void()>& script)
{
    bool ran = false;
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    const QPointer<QTimer> guard(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        auto* shown = dynamic_cast<HVN_Wizard*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        timer->stop();
        wizard = shown;
        answers->setWizard(shown);
        driver.emplace(shown);
        ran = true;
        expectReadableTexts("the first page");
        script();
        // A script stopped by a failure leaves the wizard where it stood.
        if (wizard && wizard->isVisible()) {
            if (!HasFailure())
                ADD_FAILURE() << "the script ended with the wizard open on \"" << driver->pageTitle().toStdString()
                              << "\"";
            answers->clearPending();
            wizard->reject();
        }
    });
    timer->start();
    // Without the wizard (it did not open) the click returns at once.
    QTest::mouseClick(button, Qt::LeftButton);
    if (guard)
        guard->deleteLater();
    driver.reset();
    wizard = nullptr;
    answers->setWizard(nullptr);
    EXPECT_TRUE(ran) << "the wizard did not open";
    if (answers->pending())
        ADD_FAILURE() << "an expected window never showed: " << answers->pendingName();
    answers->clearPending();
    for (const std::string& text : answers->takeUnexpected())
        ADD_FAILURE() << "unexpected window: " << text;
}

HVN_WizardStep* WizardEndToEndFixture::currentStep() const
{
    return wizard ? dynamic_cast<HVN_WizardStep*>(wizard->currentPage()) : nullptr;
}

void WizardEndToEndFixture::next(const char* page)
{
    ASSERT_TRUE(driver) << page << ": no wizard";
    const int before = driver->currentId();
    ASSERT_TRUE(driver->isEnabled(WizardButton::Next)) << page << ": Next is off";
    driver->clickNext();
    QApplication::processEvents();
    expectNoUnexpectedWindows(page);
    ASSERT_NE(driver->currentId(), before) << page << ": Next left the wizard on the page";
    expectReadableTexts((std::string("the page after ") + page).c_str());
}

void WizardEndToEndFixture::expectReadableTexts(const char* where)
{
    if (!wizard || !wizard->isVisible())
        return;
    const std::set<QString> foreign = untranslatedTexts();
    for (const std::string& fault : pageTextFaults(wizard, wizard->currentPage(), foreign))
        ADD_FAILURE() << where << " (\"" << driver->pageTitle().toStdString() << "\"): " << fault;
    for (const std::string& fault : leastSizeFaults(wizard, foreign))
        ADD_FAILURE() << where << " (\"" << driver->pageTitle().toStdString() << "\"): " << fault;
}

std::set<QString> untranslatedTexts()
{
    std::set<QString> texts;
    const std::string language = Pendra::GetLanguage();
    if (language == "en")
        return texts;
    // Every shipped table as it is (the program's and the measuring frames'): a key the
    // language's table lacks shows English.
    const fs::path localized = fs::path(HALVORN_SOURCE_DIR) / "data/resources/localized";
    const auto tableOf = [&localized](const std::string& tableLanguage, const fs::path& name) {
        std::map<std::string, QString> table;
        if (!fs::is_regular_file(localized / tableLanguage / name))
            return table;
        const std::string text = TestSupport::readFile(localized / tableLanguage / name);
        static const std::regex entry("^\"([^\"]+)\"\\s*=\\s*\"(.*)\"$", std::regex::multiline);
        for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it)
            table.emplace((*it)[1], QString::fromStdString((*it)[2]));
        return table;
    };
    std::set<QString> translations;
    std::vector<std::pair<QString, bool>> english;  // each English text, and whether the language differs
    for (const auto& file : fs::directory_iterator(localized / "en")) {
        if (file.path().extension() != ".res")
            continue;
        const std::map<std::string, QString> translated = tableOf(language, file.path().filename());
        for (const auto& entry : translated)
            translations.insert(entry.second.trimmed());
        for (const auto& [key, text] : tableOf("en", file.path().filename())) {
            const auto it = translated.find(key);
            english.emplace_back(text, it == translated.end() || it->second != text);
        }
    }
    // A text of both languages ("Name", "OK") is no sign of the other one. Of a text with
    // placeholders ("%1 connected.") the parts between them are looked for, with their blanks.
    static const QRegularExpression letter("[A-Za-z]");
    static const QRegularExpression placeholder("%(\\d+|L\\d+|[sd])");
    for (const auto& [text, differs] : english) {
        if (!differs || translations.count(text.trimmed()))
            continue;
        const QStringList parts = text.split(placeholder);
        for (const QString& part : parts.size() > 1 ? parts : QStringList{text.trimmed()})
            if (part.contains(letter) && part.trimmed().size() > 3)
                texts.insert(parts.size() > 1 ? part : part.trimmed());
    }
    return texts;
}

void WizardEndToEndFixture::expectNoUnexpectedWindows(const char* where)
{
    for (const std::string& text : answers->takeUnexpected())
        ADD_FAILURE() << where << ": unexpected window: " << text;
    if (answers->pending()) {
        ADD_FAILURE() << where << ": the window " << answers->pendingName() << " did not show";
        answers->clearPending();
    }
}

QString WizardEndToEndFixture::tr(const char* key) { return QString::fromStdString(translateKey(key)); }

QString WizardEndToEndFixture::localNumber(const QString& english)
{
    // Texts that are not numbers ("DPR 1.14") stay as they are.
    bool number = false;
    QLocale::c().toDouble(english, &number);
    QString text = english;
    if (number)
        text.replace('.', QLocale().decimalPoint());
    return text;
}

fs::path WizardEndToEndFixture::measurementFolder(const std::string& name) const
{
    return fs::path(root()) / "measurements" / sanitizeFileName(name);
}

fs::path WizardEndToEndFixture::storeFile() const { return fs::path(root()) / "halvic/printingconditions.sqlite"; }

fs::path WizardEndToEndFixture::curveSetFolder() const { return curveFolders->curveSets(); }

}  // namespace HalvornTest
