// The name and description page driven as the operator does: typing, pasting, the server's
// name check and the rename of the record's measurement folder.
#include "SettingsFixture.h"

#include <HalvornWizard/HVNW_NameAndDescription.h>

#include <HalvornCore/HVN_Halvic.h>

#include <TestSupport/ImageReference.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Halvic;
using namespace HalvornTest;

namespace fs = std::filesystem;

namespace {

class NamePage : public SettingsWizard {
protected:
    void retype(const QString& name)
    {
        QLineEdit* field = child<QLineEdit>();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, name);
    }
};

}  // namespace

TEST_F(NamePage, TypedNameKeeps128AndPastedDescription512WithTheCursorAtTheEnd)
{
    WizardDriver driver = open();
    ASSERT_NE(dynamic_cast<HVNW_NameAndDescription*>(page()), nullptr);
    QTest::keyClicks(child<QLineEdit>(), QString(130, 'n'));
    EXPECT_EQ(child<QLineEdit>()->text(), QString(128, 'n'));

    QTextEdit* description = child<QTextEdit>();
    QString pasted;
    for (int i = 0; i < 600; ++i)
        pasted += QChar('a' + i % 26);
    QGuiApplication::clipboard()->setText(pasted);
    description->setFocus();
    QTest::keyClick(description, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(description->toPlainText(), pasted.left(512));
    EXPECT_EQ(description->textCursor().position(), 512);
    EXPECT_TRUE(description->textCursor().atEnd());

    driver.clickNext();
    EXPECT_EQ(record.name, std::string(128, 'n'));
    EXPECT_EQ(record.description, pasted.left(512).toStdString());
}

TEST_F(NamePage, NextAndSaveAndQuitAreOffWhileTheNameIsEmptyAndTheOwnBackIsHidden)
{
    WizardDriver driver = open();
    EXPECT_EQ(driver.pageTitle(), tr("hvn.collect_settings"));
    EXPECT_FALSE(driver.isVisible(WizardButton::Back));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    QTest::keyClicks(child<QLineEdit>(), "F");
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
    QTest::keyClick(child<QLineEdit>(), Qt::Key_Backspace);
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 0);
}

TEST_F(NamePage, ANameTheServerRefusesShowsItsBoxAndChangesNothing)
{
    addRecords({"Taken"});
    record.description = "kept";
    WizardDriver driver = open();
    QTest::keyClicks(child<QLineEdit>(), "Taken");
    child<QTextEdit>()->setPlainText("new text");
    {
        BoxRecorder boxes;
        driver.clickNext();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].title, tr("hvn.error"));
        EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.invalid_pc_name"));
        EXPECT_EQ(boxes.boxes()[0].detail, tr("hvn.possibly_duplicate"));
    }
    EXPECT_EQ(driver.currentId(), 0);
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(record.description, "kept");
}

TEST_F(NamePage, AnUnchangedNameIsNotSentToTheServer)
{
    record.name = "Film 1";
    WizardDriver driver = open(kWizardExistingRecord);
    EXPECT_EQ(child<QLineEdit>()->text(), QString("Film 1"));
    child<QTextEdit>()->setPlainText("Second run");
    const unsigned long long calls = HVN_Halvic::serverCallCount();
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 1);
    EXPECT_EQ(HVN_Halvic::serverCallCount(), calls);
    EXPECT_EQ(record.description, "Second run");
}

TEST_F(NamePage, ARenameMovesTheFolderWithItsFilesIntoAnEmptyOneAndTheListsFollow)
{
    record.name = "Film 1";
    const fs::path from = measurementFolder("Film 1");
    const fs::path to = measurementFolder("Film 2");
    touch(from / "0" / "tone" / "a.it8");
    touch(from / "0" / "mindot" / "m.it8");
    touch(from / "tqz.state", "indexSelectedForLinearizing=0\n");
    fs::create_directories(to);
    record.toneMeasurementFiles[0] = {(from / "0" / "tone" / "a.it8").string()};
    record.minDotMeasurementFiles[0] = {(from / "0" / "mindot" / "m.it8").string()};
    WizardDriver driver = open(kWizardExistingRecord);
    ASSERT_EQ(wizard->existingToneFiles[0].size(), 1u);
    // A file measured in this run stays new after the move.
    touch(from / "0" / "tone" / "b.it8");
    wizard->newToneFiles[0].push_back((from / "0" / "tone" / "b.it8").string());

    retype("Film 2");
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), 1);
    EXPECT_EQ(record.name, "Film 2");
    EXPECT_FALSE(fs::exists(from));
    EXPECT_TRUE(fs::exists(to / "0" / "tone" / "a.it8"));
    EXPECT_TRUE(fs::exists(to / "0" / "mindot" / "m.it8"));
    EXPECT_TRUE(fs::exists(to / "tqz.state"));
    EXPECT_EQ(record.toneMeasurementFiles[0], std::vector<std::string>{(to / "0" / "tone" / "a.it8").string()});
    EXPECT_EQ(record.minDotMeasurementFiles[0],
              std::vector<std::string>{(to / "0" / "mindot" / "m.it8").string()});
    EXPECT_EQ(wizard->existingToneFiles[0], std::vector<std::string>{(to / "0" / "tone" / "a.it8").string()});
    EXPECT_EQ(wizard->existingMindotFiles[0], std::vector<std::string>{(to / "0" / "mindot" / "m.it8").string()});
    EXPECT_EQ(wizard->newToneFiles[0], std::vector<std::string>{(to / "0" / "tone" / "b.it8").string()});
    wizard->deleteMeasurementFiles();
    EXPECT_FALSE(fs::exists(to / "0" / "tone" / "b.it8"));
    EXPECT_TRUE(fs::exists(to / "0" / "tone" / "a.it8"));
}

TEST_F(NamePage, ARenameOntoAFolderHoldingAFileShowsTheBoxAndKeepsTheOldName)
{
    record.name = "Film 1";
    record.description = "old";
    const fs::path from = measurementFolder("Film 1");
    const fs::path to = measurementFolder("Film 2");
    touch(from / "0" / "tone" / "a.it8");
    touch(to / "other.it8", "other");
    WizardDriver driver = open(kWizardExistingRecord);
    retype("Film 2");
    child<QTextEdit>()->setPlainText("new");
    {
        BoxRecorder boxes;
        driver.clickNext();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.rename_measurement_folder_failed"));
        EXPECT_NE(boxes.boxes()[0].text, QString("hvn.rename_measurement_folder_failed"));
    }
    EXPECT_EQ(driver.currentId(), 0);
    EXPECT_EQ(record.name, "Film 1");
    EXPECT_EQ(record.description, "old");
    EXPECT_TRUE(fs::exists(from / "0" / "tone" / "a.it8"));
    EXPECT_EQ(std::distance(fs::directory_iterator(to), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::exists(to / "other.it8"));
}

TEST_F(NamePage, ACompletedRecordIsReadOnly)
{
    record.name = "Done";
    record.completenessData = CompletenessData(CompletenessData::Completed);
    WizardDriver driver = open(kWizardExistingRecord);
    EXPECT_FALSE(child<QLineEdit>()->isEnabled());
    EXPECT_FALSE(child<QTextEdit>()->isEnabled());
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_FALSE(driver.isVisible(WizardButton::Back));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
}

// The application row shows the record's stored application: its text where the tables have
// one, else the value itself.
TEST_F(NamePage, TheApplicationShownIsTheRecordsOwn)
{
    const struct {
        const char* stored;
        QString shown;
    } cases[] = {
        {"Label", tr("hvn.Application.Label")},
        {"Corrugated", tr("hvn.Application.Corrugated")},
        {"Folding carton", tr("hvn.Application.Folding carton")},
        {"Flexibles", tr("hvn.Application.Flexibles")},
        {"Textiles", QStringLiteral("Textiles")},
        {"", QString()},
    };
    for (const auto& c : cases) {
        record.application = c.stored;
        open(kWizardExistingRecord);
        auto* form = page()->findChild<QFormLayout*>();
        ASSERT_NE(form, nullptr);
        QLabel* shown = nullptr;
        for (int row = 0; row < form->rowCount(); ++row) {
            auto* label = form->itemAt(row, QFormLayout::LabelRole)
                              ? qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())
                              : nullptr;
            if (label && label->text() == tr("hvn.parameter.Application") + ":")
                shown = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        }
        ASSERT_NE(shown, nullptr) << "no application row";
        EXPECT_EQ(shown->text().toStdString(), c.shown.toStdString()) << "stored " << c.stored;
        wizard.reset();
    }
}

TEST_F(NamePage, FilledPageLooksAsItsReference)
{
    record.name = "Film 1";
    record.description = "White PE film, 60 um, for the CMYK label press";
    WizardDriver driver = open(kWizardExistingRecord);
    TestSupport::expectMatchesReference(driver.grabWindow(), "settings-name-and-description");
}
