#include "InkDialogFrame.h"
#include "WizardTexts.h"

#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/PCEditableParameter.h>

#include <HalvornCore/HVN_Localization.h>

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace Halvic {

InkDialogFrame beginInkDialog(QDialog* dialog, const char* titleKey, const char* headerKey, const std::string& name)
{
    dialog->setWindowTitle(wizardText(titleKey));
    auto* layout = new QVBoxLayout(dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* frameWidget = new QWidget(dialog);
    InkDialogFrame frame;
    frame.frameLayout = new QVBoxLayout(frameWidget);
    frame.frameLayout->setContentsMargins(15, 15, 15, 15);
    layout->addWidget(frameWidget);
    // The name is the operator's text: shown as it stands, never read as markup.
    auto* header = new QLabel("<font color='#333333' >" + wizardText(headerKey) + " <b>" +
                              QString::fromStdString(name).toHtmlEscaped() + "</b>");
    header->setTextFormat(Qt::RichText);
    frame.frameLayout->addWidget(header);
    frame.ok = new QPushButton(wizardText("hvn.ok_button"));
    frame.ok->setContentsMargins(10, 10, 10, 10);
    frame.form = new QFormLayout;
    frame.form->setContentsMargins(25, 20, 25, 20);
    return frame;
}

void finishInkDialog(QDialog* dialog, InkDialogFrame& frame)
{
    auto* formBox = new QVBoxLayout;
    formBox->setAlignment(Qt::AlignTop);
    formBox->addLayout(frame.form);
    auto* formRow = new QHBoxLayout;
    formRow->addLayout(formBox);
    formRow->addStretch();
    frame.frameLayout->addLayout(formRow);

    auto* buttons = new QHBoxLayout;
    buttons->setAlignment(Qt::AlignRight);
    frame.applyToAll = new QCheckBox(wizardText("hvn.title.apply_to_all_inks"));
    frame.applyToAll->setChecked(false);
    buttons->addWidget(frame.applyToAll);
    buttons->addStretch();
    frame.cancel = new QPushButton(wizardText("hvn.cancel_button"));
    frame.cancel->setContentsMargins(10, 10, 10, 10);
    frame.ok->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame.cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(frame.ok);
    buttons->addWidget(frame.cancel);
    static_cast<QVBoxLayout*>(dialog->layout())->addLayout(buttons);
}

int storeChangedParameter(const std::vector<std::shared_ptr<PCEditableParameter>>& parameters, QWidget* widget)
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i]->editor()->widget() == widget) {
            // A line edit answers with its text, a combo box with nothing (the parameter then
            // takes the box's selected data).
            parameters[i]->setValue(widget->inputMethodQuery(Qt::ImSurroundingText));
            return static_cast<int>(i);
        }
    return -1;
}

}  // namespace Halvic
