// A form builder over one grid: each operation places a field with its label, unit or icon
// and remembers these decorations, which then follow the field when it is enabled, shown,
// hidden or removed.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QMargins>
#include <QSize>
#include <QWidget>

#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPixmap;
class QSpacerItem;

namespace Tessary {

class FieldLock;
class SegmentedButton;

class PELLIX_EXPORT GridForm : public QWidget {
public:
    // Qt::WA_MacSmallSize selects the tighter vertical spacing.
    explicit GridForm(QWidget* inParent = nullptr, Qt::WidgetAttribute inSizeAttribute = Qt::WA_MacNormalSize);
    ~GridForm() override;

    void SetHorizontalSpacing(int inSpacing);
    // Added to the base spacing of the form's size.
    void SetVerticalSpacing(int inSpacing);

    // A width of 0 or less leaves the field's width free; a positive one fixes it.
    void AddLineEdit(QLineEdit* inEdit, int inWidth, int inRow, int inColumn, int inRowSpan = 1, int inColumnSpan = 1);
    void AddLineEdit(const QString& inLabel, QLineEdit* inEdit, int inWidth, int inRow, int inColumn,
                     int inRowSpan = 1, int inColumnSpan = 1);
    // The edit and its unit share one cell; the spans are not used.
    void AddLineEdit(const QString& inLabel, QLineEdit* inEdit, const QString& inUnit, int inWidth, int inRow,
                     int inColumn, int inRowSpan = 1, int inColumnSpan = 1);
    void AddLineEdit(QLineEdit* inEdit, const QString& inUnit, int inWidth, int inRow, int inColumn,
                     int inRowSpan = 1, int inColumnSpan = 1);
    void AddLineEdit(const QPixmap& inIcon, QLineEdit* inEdit, int inWidth, int inRow, int inColumn,
                     const QString& inToolTip, int inRowSpan = 1, int inColumnSpan = 1);
    void StyleLineEdit(QLineEdit* inEdit, int inWidth);
    QLabel* AddFieldLabel(const QString& inText, int inRow, int inColumn, int inRowSpan = 1, int inColumnSpan = 1);
    QLabel* AddLabel(const QString& inText, int inWidth, int inRow, int inColumn, int inRowSpan = 1,
                     int inColumnSpan = 1);
    void AddComboBox(QComboBox* inBox, int inWidth, int inRow, int inColumn, int inRowSpan = 1, int inColumnSpan = 1);
    void AddComboBox(const QString& inLabel, QComboBox* inBox, int inWidth, int inRow, int inColumn,
                     int inRowSpan = 1, int inColumnSpan = 1);
    void AddCheckBox(QCheckBox* inBox, int inRow, int inColumn, int inRowSpan = 1, int inColumnSpan = 1);
    void AddSegmentedButton(SegmentedButton* inButton, int inRow, int inColumn, int inRowSpan = 1,
                            int inColumnSpan = 1, Qt::Alignment inAlignment = Qt::Alignment());
    void AddSegmentedButton(const QString& inLabel, SegmentedButton* inButton, int inRow, int inColumn,
                            int inRowSpan = 1, int inColumnSpan = 1, Qt::Alignment inAlignment = Qt::Alignment());
    void AddWidget(QWidget* inWidget, int inRow, int inColumn, int inRowSpan = 1, int inColumnSpan = 1,
                   Qt::Alignment inAlignment = Qt::Alignment());
    void AddWidget(const QString& inLabel, QWidget* inWidget, int inRow, int inColumn, int inRowSpan = 1,
                   int inColumnSpan = 1, Qt::Alignment inLabelAlignment = Qt::Alignment(),
                   Qt::Alignment inWidgetAlignment = Qt::Alignment());
    void AddWidget(const QPixmap& inIcon, QWidget* inWidget, int inWidth, int inRow, int inColumn,
                   const QString& inToolTip, int inRowSpan = 1, int inColumnSpan = 1,
                   Qt::Alignment inAlignment = Qt::Alignment());
    QWidget* AddDivider(int inRow, int inColumn, int inColumnSpan);
    // Returns the separator beside the title.
    QWidget* AddDivider(const QString& inTitle, int inRow, int inColumn, int inColumnSpan);
    // The grid owns the spacer.
    QSpacerItem* AddSpacer(int inWidth, int inHeight, int inRow, int inColumn, int inRowSpan = 1,
                           int inColumnSpan = 1);
    // Null for a row span below 2.
    FieldLock* AddFieldLock(int inRow, int inColumn, int inRowSpan);

    // Takes the field out of the grid and deletes its decorations later; the field stays a
    // child of the form.
    void RemoveField(QWidget* inField);
    void EnableField(QWidget* inField, bool inEnabled);
    void SetDependent(QWidget* inField, QWidget* inDependent);
    // The spacer collapses while the field is hidden and gets back the size it has now.
    void SetDependent(QWidget* inField, QSpacerItem* inSpacer);
    void SetFieldVisible(QWidget* inField, bool inVisible);
    void SetComboBoxVisible(QComboBox* inBox, bool inVisible);
    void ShowField(QWidget* inField);
    void HideField(QWidget* inField);
    QGridLayout* GetGrid();
    // A new layout for the caller to install, holding the form centred at the top.
    QLayout* EmbedInLayout(const QMargins& inMargins);
    // Takes the widget out of the grid; nothing is deleted.
    void RemoveWidget(QWidget* inWidget);

private:
    struct DependentSpacer {
        QSpacerItem* spacer;
        QSize size;
    };

    QLabel* CreateLabel(const QString& inText);
    QWidget* CreateWidget(const QPixmap& inIcon, const QString& inToolTip);
    int BaseVerticalSpacing() const;

    QGridLayout* m_grid;
    std::map<QWidget*, std::vector<QWidget*>> m_dependents;
    std::map<QWidget*, std::vector<DependentSpacer>> m_dependentSpacers;
};

}  // namespace Tessary
