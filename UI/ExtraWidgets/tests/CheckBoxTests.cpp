// The model-bound check box, clicked with the mouse.
#include <Pellix/CheckBox.h>
#include <Pellix/PersistentModels.h>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

// 0 unchecked, 1 checked, anything else partially checked; writes count.
class IntegerConverter : public CheckBox::TristateConverter {
public:
    explicit IntegerConverter(int* writes) : m_writes(writes) {}
    Qt::CheckState ModelToState(const Model& inModel) const override
    {
        const int value = static_cast<const IntegerModel&>(inModel).GetValue();
        return value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked;
    }
    void StateToModel(Model& ioModel, Qt::CheckState inState) const override
    {
        auto& model = static_cast<IntegerModel&>(ioModel);
        if (ModelToState(model) == inState)
            return;
        ++*m_writes;
        model.SetValue(inState == Qt::Checked ? 1 : inState == Qt::Unchecked ? 0 : 2, true);
    }

private:
    int* m_writes;
};

}  // namespace

TEST(CheckBox, PartialStateClicksAndNullModel)
{
    QWidget window;
    auto* box = new CheckBox("Several", &window);
    box->move(10, 10);
    box->adjustSize();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto model = std::make_shared<PersistentIntegerModel>(2);
    box->SetModel(model);  // without a converter: a plain check box
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(model->GetValue(), 2);
    box->setCheckState(Qt::Unchecked);

    int writes = 0;
    box->SetTristateConverter(std::make_unique<IntegerConverter>(&writes));
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);  // shown at once
    EXPECT_EQ(writes, 0);
    QTest::mouseClick(box, Qt::LeftButton);  // not tristate: partial goes to checked
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(model->GetValue(), 1);
    EXPECT_EQ(writes, 1);
    model->SetValue(0, false);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(writes, 1);  // the echo of the shown state writes nothing

    box->SetModel(nullptr);
    model->SetValue(1, false);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);  // the last state stays
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(model->GetValue(), 1);
    EXPECT_EQ(writes, 1);
}
