// The duplicate dialog: a proposed name the user confirms or edits.
#include <HalvornCore/HVN_DuplicatePrintingConditionDialog.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Halvic {

namespace {
QString text(const char* key) { return QString::fromUtf8(translateKey(key).c_str()); }

QPushButton* makeButton(const char* key, QWidget* parent)
{
    auto* button = new QPushButton(text(key), parent);
    button->setContentsMargins(10, 10, 10, 10);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}
}  // namespace

HVN_DuplicatePrintingConditionDialog::HVN_DuplicatePrintingConditionDialog(const std::string& proposedNameIn)
    : QDialog(nullptr), proposedName(proposedNameIn)
{
    setWindowTitle(text("hvn.duplicate_printing_condition"));
    auto* layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(layout);
    auto* description = new QLabel(text("hvn.duplicate_printing_condition_descr"), this);
    description->setWordWrap(true);
    description->setMinimumWidth(350);
    layout->addWidget(description);
    layout->addSpacing(10);
    layout->addWidget(new QLabel(text("hvn.duplicate_printing_condition.new") + ":", this));
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName("DuplicateDialog_mNameEdit");
    nameEdit->setMaxLength(128);
    nameEdit->setText(QString::fromUtf8(proposedName.c_str()));
    layout->addWidget(nameEdit);
    layout->addSpacing(5);
    auto* buttons = new QHBoxLayout;
    buttons->setAlignment(Qt::AlignRight);
    buttons->addStretch();
    okButton = makeButton("hvn.ok_button", this);
    cancelButton = makeButton("hvn.cancel_button", this);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &HVN_DuplicatePrintingConditionDialog::okPressed);
    connect(cancelButton, &QPushButton::clicked, this, &HVN_DuplicatePrintingConditionDialog::cancelPressed);
}

HVN_DuplicatePrintingConditionDialog::~HVN_DuplicatePrintingConditionDialog() = default;

void HVN_DuplicatePrintingConditionDialog::okPressed()
{
    name = nameEdit->text().toUtf8().toStdString();
    if (name.empty()) {
        showErrorMessage("hvn.empty_pc_name", "hvn.empty_pc_name_descr", true);
        return;
    }
    const std::shared_ptr<HVN_Halvic>& database = HVN_ApplicationContext::getPrintingConditionDatabase();
    if (database && database->isValidPrintingConditionName(name)) {
        done(1);
        return;
    }
    showErrorMessage("hvn.invalid_pc_name", "hvn.possibly_duplicate", true);
}

void HVN_DuplicatePrintingConditionDialog::cancelPressed() { done(0); }

}  // namespace Halvic
