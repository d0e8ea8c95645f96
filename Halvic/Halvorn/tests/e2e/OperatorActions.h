// What the scripted operator does on the wizard's widgets, by real key and mouse events, and the
// German locale the German walks run under.
#pragma once

#include "WizardDriver.h"

#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/PCEditableParameter.h>

#include <TestSupport/CLocale.h>

#include <QCheckBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractItemView;
class QComboBox;
class QModelIndex;
class QWidget;

namespace Halvic {
class HVNW_AutoMeasurePage;
class HVN_InksTable;
class HVN_MinDotControlStrip;
}

namespace HalvornTest {

// The line edit emptied and the text typed; fails when it shows another text.
void typeInto(QWidget* widget, const QString& text);
// The combo box's item of that text made current with the arrow keys.
void chooseByKeys(QComboBox* combo, const QString& text, const char* page);
// A left click in the middle of the item's cell.
void clickCell(QAbstractItemView* view, const QModelIndex& index);
// A left click on the strip's patch of that row and column (row 0 and column 0 are the strip's
// first patch row and min-dot column); fails when the strip does not select it.
void clickStripPatch(Halvic::HVN_MinDotControlStrip* strip, int row, int column, const char* page);
// The ruling of the ink table's row chosen in the row's editor, by double click and keys.
void chooseRuling(Halvic::HVN_InksTable* table, int row, const char* ruling);
// For ModalAnswers::expect: the message box, which must show the text, answered with the button.
std::function<void(QWidget*)> clickInMessageBox(const char* what, const QString& text, QMessageBox::StandardButton button);
// For ModalAnswers::expect: the file dialog goes to the folder and is accepted.
std::function<void(QWidget*)> pickFolder(const QString& folder, const char* what);
// For ModalAnswers::expect: the file dialog goes to the file's folder, selects it and is accepted.
std::function<void(QWidget*)> pickFile(const QString& file, const char* what);
// For ModalAnswers::expect: the ink property dialog gets the rows typed, "apply to all"
// ticked, then OK.
template <class Dialog>
std::function<void(QWidget*)> fillInkDialog(const char* what, const std::vector<std::pair<int, QString>>& rows)
{
    return [what, rows](QWidget* shown) {
        auto* dialog = dynamic_cast<Dialog*>(shown);
        if (!dialog) {
            ADD_FAILURE() << what << ": got " << shown->metaObject()->className();
            shown->close();
            return;
        }
        for (const auto& [row, text] : rows)
            typeInto(dialog->parameters().at(static_cast<std::size_t>(row))->editor()->widget(), text);
        QTest::mouseClick(dialog->applyToAllBox(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(8, dialog->applyToAllBox()->height() / 2));
        EXPECT_TRUE(dialog->applyToAllBox()->isChecked()) << what;
        EXPECT_TRUE(dialog->okButton()->isEnabled()) << what << ": OK is off";
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        if (dialog->isVisible()) {
            ADD_FAILURE() << what << ": OK left the dialog open";
            dialog->reject();
        }
    };
}
// Start on the page's measuring frame (again while the frame offers it) until the page has a new
// run and Next is on.
void measureOnTheTable(Halvic::HVNW_AutoMeasurePage* page, const WizardDriver& driver, const char* what);
// The pointer moved onto the middle of the page's chart, where a page that shows values on
// hovering (the tone page) shows that patch's.
void pointAtTheChart(Halvic::HVNW_AutoMeasurePage* page, const char* what);

// The default QLocale and the C library's locale German until the scope ends; the C library
// keeps its locale where de_DE.UTF-8 is not installed.
class ScopedGermanLocale {
public:
    ScopedGermanLocale();
    ~ScopedGermanLocale();
    ScopedGermanLocale(const ScopedGermanLocale&) = delete;
    ScopedGermanLocale& operator=(const ScopedGermanLocale&) = delete;
    bool cLocaleAvailable() const { return m_c.available(); }

private:
    QLocale m_qt;
    TestSupport::ProcessLocaleScope m_c{"de_DE.UTF-8"};
};

}  // namespace HalvornTest
