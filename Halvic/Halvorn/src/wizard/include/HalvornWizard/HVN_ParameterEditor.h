// One labelled row of a form for one record field: a combo box of the server's values when the
// field is fixed, else a line edit (validated when the field is numeric), the kind decided by
// the field's key properties on the printing-condition server.
#pragma once

#include <QObject>
#include <QString>

#include <string>

class QFormLayout;
class QString;
class QWidget;
class XJ_TDict;

namespace Halvic {

class HVN_ParameterEditorDelegate;

class HVN_ParameterEditor : public QObject {
    Q_OBJECT
public:
    // What the row is built from; missing flags are false and a missing type is "String".
    struct KeyProperties {
        bool mandatory = false;
        bool fixed = false;
        std::string type = "String";
    };

    // Asks the server for the field's key properties (and, when fixed, its values) and adds the
    // row to the form at once. maxLength <= 0: no limit. The delegate is not owned.
    HVN_ParameterEditor(const std::string& fieldName, const std::string& unitText, QFormLayout* form,
                        int maxLength, HVN_ParameterEditorDelegate* delegate);
    // The same row from key properties the caller already has; only a fixed field's values
    // come from the server.
    HVN_ParameterEditor(const std::string& fieldName, const std::string& unitText, QFormLayout* form,
                        int maxLength, HVN_ParameterEditorDelegate* delegate, const XJ_TDict& keyProperties);
    ~HVN_ParameterEditor() override;

    // "GenericEditorComp.<field>", with "*" when the field is mandatory.
    const std::string& wizardFieldName() const { return m_wizardFieldName; }
    // The row's combo box or line edit; it belongs to the form's owner, not to the editor.
    QWidget* widget() const { return m_widget; }
    bool isFixed() const { return m_fixed; }
    const std::string& fieldName() const { return m_fieldName; }
    // The field's name as its row shows it, without the closing colon.
    QString rowLabel() const;

    // True while a number field's line edit holds a mark it refuses (the locale's group
    // separator, or a decimal mark in an integer field): the text is then no number to store.
    bool refusesText() const;
    // The current combo item's data as UTF-8; empty for a line edit or an empty combo box.
    std::string selectedValue() const;
    // Combo box: the first item whose data is the value's text becomes current (no match: the
    // selection stays). Line edit: the text is shown; a float with a fraction in the default
    // locale with two decimals, any other number in the general format with 6 digits.
    void showValue(const std::string& value);
    void showValue(float value);
    void showValue(int value);

    // The flags of a key-property dictionary; a missing key, or a value of another type than
    // XJ_TBool or XJ_TString, counts as missing and writes its information line.
    static KeyProperties readKeyProperties(const XJ_TDict& keyProperties, const std::string& fieldName);
    // "Float" or "Integer", any case.
    static bool isNumericType(const std::string& type);

public slots:
    void textChangedSlot(const QString& text);
    void comboChangedSlot(int index);

private:
    void build(const std::string& unitText, QFormLayout* form, int maxLength, const XJ_TDict& keyProperties);
    void showText(const QString& text);

    std::string m_wizardFieldName;
    QWidget* m_widget = nullptr;
    bool m_fixed = false;
    HVN_ParameterEditorDelegate* m_delegate;
    std::string m_fieldName;
    // The marks a number line edit refuses; empty for any other widget.
    QString m_refusedMarks;
};

}  // namespace Halvic
