#include "OperatorActions.h"

#include "WizardDriver.h"

#include <HalvornWizard/HVNW_AutoMeasurePage.h>
#include <HalvornWizard/HVN_InksTable.h>
#include <HalvornWizard/HVN_InksTableModel.h>
#include <HalvornWizard/HVN_MinDotControlStrip.h>

#include <Ubrisset/HVNAutoMeasureFrame.h>

#include <Ivrolek/View.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace HalvornTest {

namespace {

constexpr int kMeasuringBound = 60000;  // a bound for the meter and a run, not a timing

}  // namespace

void typeInto(QWidget* widget, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    ASSERT_NE(edit, nullptr) << "not a line edit";
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    ASSERT_EQ(edit->text().toStdString(), text.toStdString());
}

void chooseByKeys(QComboBox* combo, const QString& text, const char* page)
{
    ASSERT_NE(combo, nullptr) << page;
    const int wanted = combo->findText(text);
    ASSERT_GE(wanted, 0) << page << ": no item " << text.toStdString();
    combo->setFocus();
    for (int i = 0; i < combo->count() && combo->currentIndex() != wanted; ++i)
        QTest::keyClick(combo, combo->currentIndex() > wanted ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(combo->currentText().toStdString(), text.toStdString()) << page;
}

void clickCell(QAbstractItemView* view, const QModelIndex& index)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    QApplication::processEvents();
}

void clickStripPatch(Halvic::HVN_MinDotControlStrip* strip, int row, int column, const char* page)
{
    // The strip draws its cells with a margin of 20 pixels, one header cell and gaps of 2.
    const int size = strip->patchSize();
    const int pitch = size + 2;
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier,
                      QPoint(20 + (column + 1) * pitch + size / 2, 20 + (row + 1) * pitch + size / 2));
    QApplication::processEvents();
    EXPECT_EQ(strip->selectedRow(), row) << page;
    EXPECT_EQ(strip->selectedColumn(), column) << page;
}

void chooseRuling(Halvic::HVN_InksTable* table, int row, const char* ruling)
{
    const QModelIndex cell = table->model()->index(row, Halvic::HVN_InksTableModel::RulingColumn);
    clickCell(table, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    QApplication::processEvents();
    auto* editor = table->viewport()->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr) << "ink selection: no ruling editor";
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(editor, ruling, "ink selection"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(cell.data().toString().toStdString(), ruling) << "ink selection";
}

std::function<void(QWidget*)> clickInMessageBox(const char* what, const QString& text, QMessageBox::StandardButton button)
{
    return [what, text, button](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (!box) {
            ADD_FAILURE() << what << ": got " << shown->metaObject()->className();
            shown->close();
            return;
        }
        EXPECT_EQ(box->text().toStdString(), text.toStdString()) << what;
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

namespace {

// The file dialog, prepared by choose, then accepted.
std::function<void(QWidget*)> inFileDialog(const char* what, std::function<void(QFileDialog*)> choose)
{
    return [what, choose](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        if (!dialog) {
            ADD_FAILURE() << what << ": got " << shown->metaObject()->className();
            shown->close();
            return;
        }
        choose(dialog);
        static_cast<QDialog*>(dialog)->accept();
    };
}

}  // namespace

std::function<void(QWidget*)> pickFolder(const QString& folder, const char* what)
{
    return inFileDialog(what, [folder](QFileDialog* dialog) { dialog->setDirectory(folder); });
}

std::function<void(QWidget*)> pickFile(const QString& file, const char* what)
{
    return inFileDialog(what, [file](QFileDialog* dialog) {
        const QFileInfo info(file);
        dialog->setDirectory(info.absolutePath());
        dialog->selectFile(info.fileName());
    });
}

void measureOnTheTable(Halvic::HVNW_AutoMeasurePage* page, const WizardDriver& driver, const char* what)
{
    ASSERT_NE(page, nullptr) << what;
    ASSERT_NE(page->getFrame(), nullptr) << what << ": no measuring frame";
    QPushButton* start = nullptr;
    for (QPushButton* button : page->getFrame()->findChildren<QPushButton*>())
        if (button->text() == "Start")
            start = button;
    ASSERT_NE(start, nullptr) << what;
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, kMeasuringBound)) << what << ": not connected";
    const auto files = [page] {
        std::vector<std::string> list;
        page->getFrame()->getCVMeasureResult(list);
        return list.size();
    };
    const std::size_t before = files();
    for (int presses = 0; presses < 100 && files() == before; ++presses) {
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return files() > before || start->isEnabled(); }, kMeasuringBound))
            << what << ": the run did not end";
    }
    ASSERT_GT(files(), before) << what << ": no measurement";
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.isEnabled(WizardButton::Next); }, kMeasuringBound))
        << what << ": Next stays off after the run";
}

void pointAtTheChart(Halvic::HVNW_AutoMeasurePage* page, const char* what)
{
    ASSERT_NE(page, nullptr) << what;
    ASSERT_NE(page->getFrame(), nullptr) << what << ": no measuring frame";
    auto* view = page->getFrame()->findChild<Measure::View*>();
    ASSERT_NE(view, nullptr) << what << ": no chart";
    HalvornTest::restPointerOnViewCentre(view);
}

ScopedGermanLocale::ScopedGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

ScopedGermanLocale::~ScopedGermanLocale() { QLocale::setDefault(m_qt); }

}  // namespace HalvornTest
