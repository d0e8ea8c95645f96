// A message box built in one call from Qt's standard buttons or from described custom buttons;
// a custom button carries its identifier as object name, so the pressed one can be found.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QMessageBox>
#include <QString>

#include <string>
#include <vector>

class LEMBRAC_EXPORT MessageDialog : public QMessageBox {
public:
    struct LEMBRAC_EXPORT ButtonInfo {
        // The text translated from the key, which (decoded from UTF-8) is also the identifier.
        ButtonInfo(const std::string& key, QMessageBox::ButtonRole role);
        ButtonInfo(const QString& text, QMessageBox::ButtonRole role, const QString& id);

        bool operator==(const ButtonInfo& other) const
        {
            return text == other.text && role == other.role && id == other.id;
        }
        bool operator!=(const ButtonInfo& other) const { return !(*this == other); }

        QString text;
        QMessageBox::ButtonRole role;
        QString id;
    };

    static std::vector<ButtonInfo> makeButtons(const ButtonInfo& a);
    static std::vector<ButtonInfo> makeButtons(const ButtonInfo& a, const ButtonInfo& b);
    static std::vector<ButtonInfo> makeButtons(const ButtonInfo& a, const ButtonInfo& b, const ButtonInfo& c);
    static std::vector<ButtonInfo> makeButtons(const ButtonInfo& a, const ButtonInfo& b, const ButtonInfo& c,
                                               const ButtonInfo& d);

    // The button equal to defaultButton becomes the default; the last reject-role button the
    // escape button.
    MessageDialog(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  const std::vector<ButtonInfo>& buttons, const ButtonInfo& defaultButton,
                  Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // A default of NoButton leaves the choice to QMessageBox.
    MessageDialog(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                  Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ~MessageDialog() override;

    // The first button with the description's text and identifier (the role is not compared).
    QAbstractButton* getButton(const ButtonInfo& info) const;
};
