// Building the message dialog's buttons and finding them again.
#include "Lembrac/MessageDialog.h"

#include "Lembrac/WidgetText.h"

#include <QPushButton>

MessageDialog::ButtonInfo::ButtonInfo(const std::string& key, QMessageBox::ButtonRole role)
    : text(Widgets::localize(key)), role(role), id(QString::fromStdString(key))
{
}

MessageDialog::ButtonInfo::ButtonInfo(const QString& text, QMessageBox::ButtonRole role, const QString& id)
    : text(text), role(role), id(id)
{
}

std::vector<MessageDialog::ButtonInfo> MessageDialog::makeButtons(const ButtonInfo& a) { return {a}; }

std::vector<MessageDialog::ButtonInfo> MessageDialog::makeButtons(const ButtonInfo& a, const ButtonInfo& b)
{
    return {a, b};
}

std::vector<MessageDialog::ButtonInfo> MessageDialog::makeButtons(const ButtonInfo& a, const ButtonInfo& b,
                                                                  const ButtonInfo& c)
{
    return {a, b, c};
}

std::vector<MessageDialog::ButtonInfo> MessageDialog::makeButtons(const ButtonInfo& a, const ButtonInfo& b,
                                                                  const ButtonInfo& c, const ButtonInfo& d)
{
    return {a, b, c, d};
}

MessageDialog::MessageDialog(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             const std::vector<ButtonInfo>& buttons, const ButtonInfo& defaultButton,
                             Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, QMessageBox::NoButton, parent, flags)
{
    for (const ButtonInfo& info : buttons) {
        QPushButton* button = addButton(info.text, info.role);
        button->setObjectName(info.id);
        if (info == defaultButton)
            setDefaultButton(button);
        if (info.role == QMessageBox::RejectRole)
            setEscapeButton(button);
    }
}

MessageDialog::MessageDialog(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                             Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    if (defaultButton != QMessageBox::NoButton)
        setDefaultButton(defaultButton);
}

MessageDialog::~MessageDialog() = default;

QAbstractButton* MessageDialog::getButton(const ButtonInfo& info) const
{
    for (QAbstractButton* button : buttons())
        if (button->text() == info.text && button->objectName() == info.id)
            return button;
    return nullptr;
}
