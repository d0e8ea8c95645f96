// The main window: the overview with its buttons, the Help menu and the record actions.
#include <HalvornCore/HVN_MainDialog.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Clock.h>
#include <HalvornCore/HVN_DuplicatePrintingConditionDialog.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_OverviewTable.h>
#include <HalvornCore/HVN_PrintingCondition.h>
#include <HalvornCore/HVN_SplashScreen.h>
#include <HalvornCore/HVN_StoreWait.h>
#include <HalvornCore/HVN_WizardFactory.h>

#include <QAction>
#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QSortFilterProxyModel>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

namespace Halvic {

namespace {
QString text(const char* key) { return QString::fromUtf8(translateKey(key).c_str()); }

const std::string kCopySuffix = "_Copy";
const std::string kLongCopySuffix = "..._Copy";
const std::string::size_type kMaxNameBytes = 128;
const std::string::size_type kCounterDigits = 3;

// The longest prefix of at most maxBytes bytes that ends before a UTF-8 continuation byte.
std::string cutToCodePoint(const std::string& text, std::string::size_type maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::string::size_type end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}
// The current time as the record keeps it: ISO 8601 in UTC; empty (the server then sets it)
// when the clock fails.
std::string creationTimeText()
{
    const std::time_t now = currentTime();
    std::tm parts{};
    if (now == static_cast<std::time_t>(-1) || !gmtime_r(&now, &parts))
        return std::string();
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}
}  // namespace

std::string proposeDuplicateName(const std::string& baseName, const std::function<bool(const std::string&)>& isValid)
{
    std::string base = baseName;
    std::string suffix = kCopySuffix;
    if (suffix.size() + kCounterDigits + base.size() > kMaxNameBytes) {
        suffix = kLongCopySuffix;
        base = cutToCodePoint(base, kMaxNameBytes - kCounterDigits - suffix.size());
    }
    for (int counter = 1; counter <= 999; ++counter) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d", counter);
        const std::string candidate = base + suffix + digits;
        if (isValid(candidate))
            return candidate;
    }
    return std::string();
}

HVN_MainDialog::HVN_MainDialog() : QMainWindow(nullptr)
{
    setWindowTitle(text("hvn.printing_conditions_tool"));
    HVN_ApplicationContext::initializeApplicationContext();

    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel(text("hvn.printing_conditions")));
    m_overviewTable = new HVN_OverviewTable(HVN_ApplicationContext::getPrintingConditionDatabase());
    m_overviewTable->setObjectName("MainDialog_mOverviewTable");
    layout->addWidget(m_overviewTable);
    m_overviewControls = new HVN_OverviewTableControls;
    layout->addLayout(m_overviewControls);
    m_overviewTable->setControls(m_overviewControls);
    connect(m_overviewControls->addButton(), &QPushButton::clicked, this, &HVN_MainDialog::addPrintingCondition);
    connect(m_overviewControls->removeButton(), &QPushButton::clicked, this, &HVN_MainDialog::removePrintingCondition);
    connect(m_overviewControls->duplicateButton(), &QPushButton::clicked, this,
            &HVN_MainDialog::duplicatePrintingCondition);
    connect(m_overviewControls->editButton(), &QPushButton::clicked, this, &HVN_MainDialog::editPrintingCondition);
    connect(m_overviewTable, &QTableView::doubleClicked, this, &HVN_MainDialog::doubleClickOverviewTable);

    QMenu* help = menuBar()->addMenu(text("hvn.menu.help"));
    auto* documentation = new QAction(text("hvn.menu.help.documentation"), this);
    auto* aboutAction = new QAction(text("hvn.menu.help.about"), this);
    connect(documentation, &QAction::triggered, this, &HVN_MainDialog::openDocumentation);
    connect(aboutAction, &QAction::triggered, this, &HVN_MainDialog::about);
    help->addAction(documentation);
    help->addAction(aboutAction);

    auto* central = new QWidget;
    central->setLayout(layout);
    setCentralWidget(central);
    // Where the program says that it waits for the store.
    setStoreWaitStatusBar(statusBar());
    // The restored size first: resizing a window that already exists clears its maximised state.
    resize(750, 400);
    setWindowState(Qt::WindowMaximized);
}

HVN_MainDialog::~HVN_MainDialog() { setStoreWaitStatusBar(nullptr); }

void HVN_MainDialog::setRecordButtonsEnabled(bool enabled)
{
    m_overviewControls->setEditEnabled(enabled);
    m_overviewControls->setRemoveEnabled(enabled);
    m_overviewControls->setDuplicateEnabled(enabled);
}

int HVN_MainDialog::firstSelectedRow() const
{
    const QModelIndexList rows = m_overviewTable->selectionModel()->selectedRows(0);
    return rows.isEmpty() ? -1 : rows.first().row();
}

void HVN_MainDialog::addPrintingCondition()
{
    HVN_PrintingCondition printingCondition;
    makePrintingConditionRecordDefaults(printingCondition);
    printingCondition.makePrintUnitsFromInkSet();
    printingCondition.creationDate = creationTimeText();
    std::unique_ptr<HVN_WizardRun> wizard = makeWizard(&printingCondition, kWizardNewRecord);
    // Save and quit stores the record while the wizard is open: a refused record leaves the
    // operator in the wizard with every edit of the run.
    wizard->setRecordStore([&] { return m_overviewTable->addPrintingCondition(printingCondition); });
    wizard->exec();
    if (wizard->isUnsaved())
        HVN_Halvic::deleteMeasurementFolder(printingCondition.name);
    else
        setRecordButtonsEnabled(true);
}

void HVN_MainDialog::editPrintingCondition()
{
    const int row = firstSelectedRow();
    if (row < 0)
        return;
    HVN_PrintingCondition printingCondition;
    m_overviewTable->getPrintingCondition(row, printingCondition);
    std::unique_ptr<HVN_WizardRun> wizard = makeWizard(&printingCondition, kWizardExistingRecord);
    wizard->setRecordStore([&] { return m_overviewTable->updatePrintingCondition(printingCondition); });
    wizard->exec();
    if (wizard->isUnsaved())
        wizard->deleteMeasurementFiles();
}

void HVN_MainDialog::doubleClickOverviewTable(const QModelIndex&) { editPrintingCondition(); }

void HVN_MainDialog::duplicatePrintingCondition()
{
    const int row = firstSelectedRow();
    if (row < 0)
        return;
    HVN_PrintingCondition source;
    m_overviewTable->getPrintingCondition(row, source);
    HVN_PrintingCondition copy;
    makePrintingConditionRecordDefaults(copy, source);
    const std::shared_ptr<HVN_Halvic>& database = HVN_ApplicationContext::getPrintingConditionDatabase();
    const std::string proposal = proposeDuplicateName(
        copy.name, [&](const std::string& candidate) { return database->isValidPrintingConditionName(candidate); });
    HVN_DuplicatePrintingConditionDialog dialog(proposal);
    if (dialog.exec() == 1) {
        copy.name = dialog.enteredName();
        copy.creationDate = creationTimeText();
        m_overviewTable->addPrintingCondition(copy);
    }
}

void HVN_MainDialog::removePrintingCondition()
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, text("hvn.confirmation"), text("hvn.confirm_delete_pcr"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    const int row = firstSelectedRow();
    if (row < 0)
        return;
    m_overviewTable->removePrintingCondition(row);
    if (m_overviewTable->overviewModel()->rowCount() == 0)
        setRecordButtonsEnabled(false);
}

void HVN_MainDialog::about()
{
    HVN_SplashScreen splash;
    splash.showUntilClicked();
}

void HVN_MainDialog::openDocumentation()
{
    QDesktopServices::openUrl(QUrl(text("hvn.user_guide_url")));
}

void HVN_MainDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5)
        m_overviewTable->reload();
    else
        QMainWindow::keyPressEvent(event);
}

}  // namespace Halvic
