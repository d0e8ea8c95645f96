// The model-bound spin box stepped by keys and wheel notches.
#include "QStringPrinter.h"
#include "WheelEvents.h"

#include <Pellix/NumberFormatters.h>
#include <Pellix/PersistentModels.h>
#include <Pellix/SpinBox.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

// Adds the steps to an integer model.
class AddSteps : public SpinBox::SpinBoxModel {
public:
    void Step(Model* ioModel, int inSteps) override
    {
        auto* model = static_cast<IntegerModel*>(ioModel);
        model->SetValue(model->GetValue() + inSteps, false);
    }
};

class SpinBoxWindow : public ::testing::Test {
protected:
    void build(SpinBox::Speed speed, bool withStepper = true)
    {
        auto* layout = new QVBoxLayout(&window);
        spin = new SpinBox(&window, LineEditView::Options(), true, speed);
        layout->addWidget(spin);
        model = std::make_shared<PersistentIntegerModel>(5);
        spin->SetFormatter(std::make_unique<IntegerModelFormatter>());
        spin->SetParser(std::make_unique<IntegerModelParser>());
        spin->SetDataModel(model);
        if (withStepper)
            spin->SetSpinBoxModel(std::make_unique<AddSteps>());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        spin->setFocus();
    }

    QWidget window;
    SpinBox* spin = nullptr;
    std::shared_ptr<PersistentIntegerModel> model;
};

}  // namespace

struct ArrowCase {
    SpinBox::Speed speed;
    int up, shiftUp, down, shiftDown;
};

class SpinBoxArrows : public SpinBoxWindow, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(SpinBoxArrows, StepAndShiftIsFastOnlyWhenAsked)
{
    const ArrowCase c = GetParam();
    build(c.speed);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(model->GetValue(), c.up);
    EXPECT_EQ(spin->findChild<LineEditView*>()->text(), QString::number(c.up));
    EXPECT_EQ(spin->findChild<LineEditView*>()->selectedText(), QString::number(c.up));
    QTest::keyClick(spin, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(model->GetValue(), c.shiftUp);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(model->GetValue(), c.down);
    QTest::keyClick(spin, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(model->GetValue(), c.shiftDown);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpinBoxArrows,
                         ::testing::Values(ArrowCase{SpinBox::Normal, 6, 7, 6, 5}, ArrowCase{SpinBox::Fast, 6, 16, 15, 5}));

TEST_F(SpinBoxWindow, FourQuarterNotchesStepOnce)
{
    build(SpinBox::Normal);
    for (int i = 0; i < 3; ++i) {
        wheelOver(spin, QPoint(0, 30));
        EXPECT_EQ(model->GetValue(), 5);
    }
    wheelOver(spin, QPoint(0, 30));
    EXPECT_EQ(model->GetValue(), 6);
    wheelNotches(spin, -2);
    EXPECT_EQ(model->GetValue(), 4);
    wheelOver(spin, QPoint(120, 0));  // a horizontal turn to the right steps down
    EXPECT_EQ(model->GetValue(), 3);
}

TEST_F(SpinBoxWindow, WithoutStepperNothingChanges)
{
    build(SpinBox::Fast, false);
    QTest::keyClick(spin, Qt::Key_Up);
    wheelNotches(spin, 1);
    EXPECT_EQ(model->GetValue(), 5);
    EXPECT_EQ(spin->findChild<LineEditView*>()->text(), QString("5"));
}

TEST_F(SpinBoxWindow, TypedTextIsCommittedAndUndoneInTheField)
{
    build(SpinBox::Normal);
    spin->findChild<LineEditView*>()->selectAll();
    QTest::keyClicks(spin, "42");
    EXPECT_TRUE(spin->IsUndoAvailable());
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(model->GetValue(), 42);
    spin->findChild<LineEditView*>()->selectAll();
    QTest::keyClicks(spin, "7");
    spin->Undo();
    EXPECT_EQ(spin->findChild<LineEditView*>()->text(), QString("42"));
    EXPECT_TRUE(spin->IsRedoAvailable());
    spin->Redo();
    EXPECT_EQ(spin->findChild<LineEditView*>()->text(), QString("7"));
}
