#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>
#include <HalvornCore/HVN_ProcessLog.h>

#include <Scribbon/ErrorLogger.h>

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <memory>

#include "WizardTexts.h"

namespace Halvic {

namespace {

// The record opens its own curve set: loaded under the name made from the record's name, or
// created from the template once the ink set is chosen, with the selected ink fixed.
void openCurveSetDefault(HVN_PrintingCondition& record) { record.openCurveSet(); }

// The record saves its curve set when there is something to save and removes the result files
// once the printing condition is complete.
void saveCurveSetDefault(HVN_PrintingCondition& record) { record.saveCurveSet(); }

HVN_WizardCurveSetCalls& curveSetCalls()
{
    static HVN_WizardCurveSetCalls calls;
    return calls;
}

void showException(const HVN_Exception& error)
{
    showErrorMessage("hvn." + error.getMessage(), error.getDetail(), false);
}

std::string titleOf(const HVN_PrintingCondition& record, int mode)
{
    std::string key = "hvn.make_printing_condition";
    if (record.completenessData.stageStep() == CompletenessData::Completed)
        key = "hvn.view_printing_condition";
    else if (mode == kWizardExistingRecord)
        key = "hvn.make_printing_condition_continue";
    std::string title = translateKey(key);
    if (!record.name.empty())
        title += " - " + record.name;
    return title;
}

}  // namespace

const QSize HVN_Wizard::kLeastSize(1200, 800);

void setWizardCurveSetCalls(HVN_WizardCurveSetCalls calls) { curveSetCalls() = std::move(calls); }

void installProgramWizard()
{
    setProgramWizardFactory([](HVN_PrintingCondition* record, int mode) -> std::unique_ptr<HVN_WizardRun> {
        return std::make_unique<HVN_Wizard>(record, mode);
    });
}

HVN_Wizard::HVN_Wizard(HVN_PrintingCondition* record, int mode)
    : QWizard(nullptr), mode(mode), record(record), registry(record, this)
{
    setWindowTitle(QString::fromStdString(titleOf(*record, mode)));
    // Qt shows the commit button in place of Next on a commit page; without it such a page
    // could not be left forward.
    setButtonLayout({QWizard::Stretch, QWizard::CustomButton2, QWizard::NextButton, QWizard::CommitButton,
                     QWizard::CustomButton1, QWizard::CancelButton});

    try {
        const auto& open = curveSetCalls().open;
        open ? open(*record) : openCurveSetDefault(*record);
    } catch (const HVN_Exception& error) {
        showException(error);
    }

    registry.createWizardPages();
    setWizardStyle(QWizard::ModernStyle);
    setButtonText(QWizard::CustomButton1, wizardText("hvn.save_and_quit"));
    setButtonText(QWizard::CustomButton2, wizardText("hvn.back_button"));
    setButtonText(QWizard::NextButton, wizardText("hvn.next_button"));
    setButtonText(QWizard::CommitButton, wizardText("hvn.next_button"));
    setButtonText(QWizard::CancelButton, wizardText("hvn.cancel_button"));

    setOption(QWizard::HaveCustomButton1, true);
    setOption(QWizard::HaveCustomButton2, true);
    connect(this, &QWizard::customButtonClicked, this, [this](int which) { onCustomButtonClicked(which); });
    connect(this, &QWizard::currentIdChanged, this, [this](int id) { onCurrentIdChanged(id); });
    setOption(QWizard::HaveHelpButton, false);
    setOption(QWizard::NoDefaultButton, true);
    setOption(QWizard::HaveNextButtonOnLastPage, true);
    button(QWizard::CustomButton1)->adjustSize();
    button(QWizard::CustomButton2)->adjustSize();

    reloadMeasurementFiles();
}

HVN_Wizard::~HVN_Wizard() = default;

int HVN_Wizard::exec() { return QWizard::exec(); }

int HVN_Wizard::isUnsaved() { return unsaved; }

void HVN_Wizard::deleteMeasurementFiles()
{
    for (const auto& entry : newToneFiles)
        deleteFile(entry.second);
    for (const auto& entry : newMindotFiles)
        deleteFile(entry.second);
}

void HVN_Wizard::showEvent(QShowEvent* event)
{
    QWizard::showEvent(event);
    // Only the first showing walks; showing the window again leaves it where the operator is.
    if (!walked) {
        walked = true;
        resuming = true;
        try {
            const int stageStep = record->completenessData.stageStep();
            if (stageStep != CompletenessData::Completed) {
                const int target = registry.pageIdAfterStep(stageStep);
                const int reportId = registry.pageIdOfStep(20);
                for (int count = 0; currentId() != target && count < reportId; ++count) {
                    const int before = currentId();
                    next();
                    if (currentId() == before)
                        break;  // the page refused to be left
                }
            }
        } catch (...) {
            // The walk ends at the page reached; the operator goes on from there.
        }
        resuming = false;
    }
    const QSize size = minimumSizeHint().expandedTo(minimumSize()).expandedTo(kLeastSize);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry()));
    else
        resize(size);
}

bool HVN_Wizard::validateCurrentPage()
{
    if (!QWizard::validateCurrentPage())
        return false;
    const int n = registry.nextIdAfterCurrent();
    if (!hasVisitedPage(n))
        return true;
    // Drop the pages from n on out of the history so that going forward initialises them anew.
    // The current page stays: removing it would make Qt leave it in the middle of Next.
    const QList<int> visited = visitedIds();
    const int current = currentId();
    for (int i = visited.indexOf(n); i >= 0 && i < visited.size(); ++i) {
        const int id = visited.at(i);
        if (id == current)
            continue;
        QWizardPage* page = this->page(id);
        removePage(id);
        setPage(id, page);
    }
    pendingNextId = n;
    return true;
}

int HVN_Wizard::nextId() const
{
    if (pendingNextId != -1) {
        const int id = pendingNextId;
        pendingNextId = -1;
        return id;
    }
    return registry.nextIdAfterCurrent();
}

void HVN_Wizard::onCurrentIdChanged(int)
{
    const QList<int> visited = visitedIds();
    bool backEnabled = false;
    if (visited.size() > 1) {
        QWizardPage* previous = page(visited.at(visited.size() - 2));
        backEnabled = previous && !previous->isCommitPage();
    }
    button(QWizard::CustomButton2)->setEnabled(backEnabled);
    if (QWizardPage* current = currentPage())
        current->installEventFilter(this);
    if (auto* step = dynamic_cast<HVN_WizardStep*>(currentPage()))
        step->updateButtons();
    keepCurrentPageWhole(false);
}

bool HVN_Wizard::eventFilter(QObject* watched, QEvent* event)
{
    // The page's own layout has taken the event first: its least size is up to date.
    if (watched == currentPage() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        keepCurrentPageWhole(event->type() == QEvent::Resize);
    return QWizard::eventFilter(watched, event);
}

void HVN_Wizard::keepCurrentPageWhole(bool pageLaidOut)
{
    // Qt's own least size knows the page only as it was when the wizard switched to it, before
    // the page built its contents (a measuring frame, say); the page's needs are taken here
    // whenever it is laid out. The page stands in the wizard's page area, which takes whatever
    // room the window has beyond the header and the button bar: those are measured on the window
    // as laid out (the header may take more lines at another width), the area's least size
    // (the page's, with the area's margins) is its layout's.
    QWizardPage* page = currentPage();
    QWidget* area = page ? page->parentWidget() : nullptr;
    if (area && !area->layout())
        area = nullptr;
    if (pageLaidOut && area && isVisible() && page->isVisible())
        pageSurround = size() - area->size();
    QSize least = kLeastSize;
    if (area && pageSurround.isValid())
        least = least.expandedTo(area->minimumSizeHint() + pageSurround);
    // A smaller least size leaves the window as large as it is; a larger one makes it grow.
    if (least != minimumSize())
        setMinimumSize(least);
}

void HVN_Wizard::onCustomButtonClicked(int which)
{
    auto* page = dynamic_cast<HVN_WizardStep*>(currentPage());
    if (!page)
        return;
    if (which == QWizard::CustomButton2) {
        page->processStep(false, true);
        back();
    } else if (which == QWizard::CustomButton1) {
        saveAndQuit();
    }
}

void HVN_Wizard::saveAndQuit()
{
    auto* page = dynamic_cast<HVN_WizardStep*>(currentPage());
    page->storeStageStep();
    savingAndQuitting = true;
    const bool accepted = page->processStep(false, true);
    savingAndQuitting = false;
    // The curve set is saved also when the page refused; the window closes only when the page
    // accepted, the save succeeded and the store took the record, so any of these failing leaves
    // the wizard open and unsaved with the run's edits and measurement files.
    bool saved = true;
    try {
        const auto& save = curveSetCalls().save;
        save ? save(*record) : saveCurveSetDefault(*record);
    } catch (const HVN_Exception& error) {
        saved = false;
        showException(error);
    }
    if (!accepted || !saved)
        return;
    // An unnamed record is not stored: the wizard closes unsaved.
    if (!record->name.empty()) {
        if (!storeRecord())
            return;
        unsaved = 0;
    }
    close();
}

void HVN_Wizard::reloadMeasurementFiles()
{
    // An unnamed record has no measurement folder yet.
    if (record->name.empty())
        return;
    try {
        const std::string folder = getMeasurementsFolder(record->name);
        if (folder.empty())
            return;
        std::vector<std::string> entries;
        listFilesInFolder(folder, entries);
        for (const std::string& entry : entries) {
            const std::size_t slash = entry.find_last_of('/', entry.size() > 1 ? entry.size() - 2 : 0);
            std::string last = slash == std::string::npos ? entry : entry.substr(slash + 1);
            const int index = std::atoi(last.c_str());
            const std::string base = entry.back() == '/' ? entry : entry + "/";
            std::vector<std::string> tone, mindot;
            listFilesInFolder(base + "tone", tone);
            listFilesInFolder(base + "mindot", mindot);
            if (!tone.empty())
                existingToneFiles[index].insert(existingToneFiles[index].end(), tone.begin(), tone.end());
            if (!mindot.empty())
                existingMindotFiles[index].insert(existingMindotFiles[index].end(), mindot.begin(), mindot.end());
        }
    } catch (...) {
        Scribbon::ErrorLogger::instance()->infoStream() << "Error listing measurement files " << std::endl;
    }
}

void HVN_Wizard::measurementFolderMoved(const std::string& from, const std::string& to)
{
    const auto repoint = [&](std::map<int, std::vector<std::string>>& lists) {
        for (auto& entry : lists)
            for (std::string& path : entry.second)
                if (path.compare(0, from.size(), from) == 0)
                    path = to + path.substr(from.size());
    };
    repoint(newToneFiles);
    repoint(newMindotFiles);
    existingToneFiles.clear();
    existingMindotFiles.clear();
    reloadMeasurementFiles();
    // A file made in this run stays new, not existing.
    const auto dropNew = [](std::map<int, std::vector<std::string>>& existing,
                            const std::map<int, std::vector<std::string>>& made) {
        for (const auto& entry : made) {
            auto found = existing.find(entry.first);
            if (found == existing.end())
                continue;
            std::vector<std::string>& paths = found->second;
            for (const std::string& path : entry.second)
                paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
            if (paths.empty())
                existing.erase(found);
        }
    };
    dropNew(existingToneFiles, newToneFiles);
    dropNew(existingMindotFiles, newMindotFiles);
}

}  // namespace Halvic
