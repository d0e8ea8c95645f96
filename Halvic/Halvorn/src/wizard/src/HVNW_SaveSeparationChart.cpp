#include <HalvornWizard/HVNW_SaveSeparationChart.h>

#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Fylgrin/RegularFileStream.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "WizardTexts.h"

#include <algorithm>
#include <vector>

namespace Halvic {

namespace {

// Regular files only, opened without waiting: the target folder is the user's, where a named pipe
// of the chart's name would stop the window.
bool sameContents(const QString& first, const QString& second)
{
    Fylgrin::RegularFileStream a(first.toStdString()), b(second.toStdString());
    if (!a || !b)
        return false;
    const std::streamsize chunk = 1 << 16;
    std::vector<char> x(chunk), y(chunk);
    do {
        a.read(x.data(), chunk);
        b.read(y.data(), chunk);
        if (a.gcount() != b.gcount() || !std::equal(x.begin(), x.begin() + a.gcount(), y.begin()))
            return false;
    } while (a.gcount() == chunk); // a full chunk: more may follow
    return true;
}

// A calibration job names a file of the resources folder: it must not reach another folder.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

const char* const HVNW_SaveSeparationChart::kFolderField = "mAdministrativeData.BrowseLocation";

HVNW_SaveSeparationChart::HVNW_SaveSeparationChart(HVN_PrintingCondition* record)
    : HVN_WizardStep(record)
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.saveseparationchart.Printing_Characteristics")));
    separationInfo = new QLabel;
    separationInfo->setObjectName("mSeparationInfo");
    separationInfo->setContentsMargins(50, 10, 0, 10);
    contentLayout->addWidget(separationInfo);
    contentLayout->addWidget(new QLabel(wizardText("hvn.saveseparationchart.Print_Chart")));
    contentLayout->addWidget(new QLabel(wizardText("hvn.saveseparationchart.Select_Folder")));

    auto* row = new QHBoxLayout;
    folderLocation = new QLineEdit;
    folderLocation->setObjectName("mFolderLocation");
    folderLocation->setEnabled(false);
    row->addWidget(folderLocation);
    auto* select = new QPushButton(tr(("&" + translateKey("hvn.saveseparationchart.selectButton")).c_str()));
    connect(select, &QPushButton::clicked, this, [this] { chooseFolder(); });
    row->addWidget(select);
    contentLayout->addLayout(row);

    registerField(QString(kFolderField) + "*", folderLocation);
}

void HVNW_SaveSeparationChart::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::SaveSeparationChart),
                    translateKey("hvn.saveseparationchart.title"));
    if (QWizard* owner = wizard())
        if (QAbstractButton* saveAndQuit = owner->button(QWizard::CustomButton1))
            saveAndQuit->setEnabled(false);

    // An index that names no print unit shows no ink.
    QString info;
    const int index = record->indexSelectedForLinearizing;
    if (index >= 0 && static_cast<std::size_t>(index) < record->printUnits.size()) {
        const PrintingConditionPrintUnit& unit = record->printUnits[static_cast<std::size_t>(index)];
        info = utf8Text(unit.inkData.inkName) + ", " +
               QString::number(unit.screenTechnologyData.screenRuling) + "lpi";
    }
    separationInfo->setText(info);

    if (!record->browseLocation.empty()) {
        folderLocation->setText(utf8Text(record->browseLocation));
        setField(kFolderField, utf8Text(record->browseLocation));
        emit completeChanged();
    }
}

void HVNW_SaveSeparationChart::updateButtons()
{
    if (QWizard* owner = wizard())
        if (QAbstractButton* back = owner->button(QWizard::CustomButton2))
            back->setEnabled(true);
}

bool HVNW_SaveSeparationChart::isComplete() const { return !field(kFolderField).toString().isEmpty(); }

void HVNW_SaveSeparationChart::chooseFolder()
{
    QFileDialog dialog(this, QString(), QString(), QString());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setViewMode(QFileDialog::Detail);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return;
    folderLocation->setText(chosen.first());
    emit completeChanged();
}

bool HVNW_SaveSeparationChart::processStep(bool, bool)
{
    const QByteArray folder = field(kFolderField).toString().toUtf8();
    record->browseLocation = std::string(folder.constData(), static_cast<std::size_t>(folder.size()));
    const int index = record->indexSelectedForLinearizing;
    if (index < 0 || static_cast<std::size_t>(index) >= record->printUnits.size() ||
        static_cast<std::size_t>(index) >= record->inkLinearizations.size())
        return true;
    const std::string job =
        record->inkLinearizations[static_cast<std::size_t>(index)].getMatchingCondition().calibrationJob;
    if (!record->browseLocation.empty())
        copyChart(job);
    return true;
}

void HVNW_SaveSeparationChart::copyChart(const std::string& job)
{
    if (!isPlainFileName(job)) {
        showErrorMessage("hvn.separation_chart_copy_failed", job + ".len", false);
        return;
    }
    const std::string name = job + ".len";
    const QString source = utf8Text(getResourcesFolder() + name);
    std::string folder = record->browseLocation;
    if (folder.back() != '/')
        folder += '/';
    const QString target = utf8Text(folder + name);
    if (QFile::exists(target)) {
        // An existing file is never overwritten; the same chart there already is what was wanted.
        if (!sameContents(source, target))
            showErrorMessage("hvn.separation_chart_copy_failed", folder + name, false);
        return;
    }
    if (!QFile::copy(source, target))
        showErrorMessage("hvn.separation_chart_copy_failed", folder + name, false);
}

}  // namespace Halvic
