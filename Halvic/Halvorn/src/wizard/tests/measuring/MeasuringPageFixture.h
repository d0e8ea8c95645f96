// The measuring pages' tests: the frame's buttons and files, and loads through its Load button.
#pragma once

#include "MeasuringFixture.h"

#include <HalvornWizard/HVNW_AutoMeasurePage.h>

#include <HalvornCore/HVN_MeasurementFiles.h>

#include <Ivrolek/Meter.h>

#include <Pendra/Localization.h>

#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace HalvornTest {

namespace fs = std::filesystem;

constexpr int kBound = 60000;  // a bound for the meter and the run, not a timing

class PageMeasuring : public MeasuringWizard {
protected:
    void SetUp() override
    {
        MeasuringWizard::SetUp();
        openCurveSet();
    }
    void TearDown() override
    {
        wizard.reset();
        Measure::Meter::instance().setDummy(Measure::NoMeter);
        MeasuringWizard::TearDown();
    }
    Halvic::HVNW_AutoMeasurePage* measuringPage() const { return dynamic_cast<Halvic::HVNW_AutoMeasurePage*>(page()); }
    // The measuring frame's text in the language in use, from its own table.
    static QString frameText(const char* english)
    {
        return QString::fromStdU16String(Pendra::GetString(english, "UbrissetLocalizable", ""));
    }
    // The frame's button of that English text, in the language in use.
    QPushButton* frameButton(const char* text) const
    {
        for (QPushButton* button : measuringPage()->getFrame()->findChildren<QPushButton*>())
            if (button->text() == frameText(text))
                return button;
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }
    std::vector<std::string> frameFiles() const
    {
        std::vector<std::string> files;
        measuringPage()->getFrame()->getCVMeasureResult(files);
        return files;
    }
    std::vector<std::string> folderFiles() const
    {
        std::vector<std::string> files;
        Halvic::listFilesInFolder(measuringPage()->getMeasureFolder(), files);
        return files;
    }
    // The operator presses Start whenever the frame offers it, until the page has its run.
    void measureToTheEnd()
    {
        QPushButton* start = frameButton("Start");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, kBound)) << "not connected";
        const std::size_t before = frameFiles().size();
        for (int presses = 0; presses < 100; ++presses) {
            QTest::mouseClick(start, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frameFiles().size() > before || start->isEnabled(); }, kBound));
            if (frameFiles().size() > before)
                return;
        }
        std::string labels;
        for (QLabel* label : measuringPage()->getFrame()->findChildren<QLabel*>())
            labels += label->text().toStdString() + " | ";
        FAIL() << "the run did not end: " << labels;
    }
    // Loads a file through the frame's Load button and its file dialog.
    void loadThroughTheFrame(const fs::path& file)
    {
        TestSupport::whenFileDialog(QString::fromStdString(file.string()), frameText("Load Measured Data"));
        QPushButton* load = frameButton("Load Measurement...");
        ASSERT_NE(load, nullptr);
        QTest::mouseClick(load, Qt::LeftButton);
        QApplication::processEvents();
    }
    ScopedEnvironment dummyMeter{"TREVALLE_AUTOMEAS_DUMMYMETER", std::string("1")};
    TestSupport::TempDir crafted;
};

}  // namespace HalvornTest
