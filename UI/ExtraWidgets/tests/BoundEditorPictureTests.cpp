// The bound combo, check and spin boxes look as their reference pictures.
#include <Pellix/CheckBox.h>
#include <Pellix/ComboBox.h>
#include <Pellix/NumberFormatters.h>
#include <Pellix/PersistentModels.h>
#include <Pellix/SpinBox.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

class PictureTextMapper : public ComboBox::SelectionMapper {
public:
    void ApplySelection(Model& ioModel, const QString& inSelection) override
    {
        static_cast<StringModel&>(ioModel).SetValue(inSelection, true);
    }
    QString GetSelection(const Model& inModel) const override { return static_cast<const StringModel&>(inModel).GetValue(); }
};

class PartialConverter : public CheckBox::TristateConverter {
public:
    Qt::CheckState ModelToState(const Model&) const override { return Qt::PartiallyChecked; }
    void StateToModel(Model&, Qt::CheckState) const override {}
};

}  // namespace

TEST(BoundEditorPicture, ComboCheckAndSpinBoxesLookAsTheReferences)
{
    ASSERT_EQ(QFontInfo(QApplication::font()).family(), QString("DejaVu Sans"));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Start", &window);  // holds the focus
    auto* combo = new ComboBox(&window);
    auto* check = new CheckBox("Several objects", &window);
    auto* spin = new SpinBox(&window);
    for (QWidget* widget : {static_cast<QWidget*>(button), static_cast<QWidget*>(combo), static_cast<QWidget*>(check),
                            static_cast<QWidget*>(spin)})
        layout->addWidget(widget);
    combo->addItems({"Cyan", "Magenta"});
    combo->SetSelectionMapper(std::make_unique<PictureTextMapper>());
    combo->SetModel(std::make_shared<PersistentStringModel>("Magenta"));
    check->SetTristateConverter(std::make_unique<PartialConverter>());
    check->SetModel(std::make_shared<PersistentIntegerModel>(0));
    spin->SetFormatter(std::make_unique<DoubleModelFormatter>(1));
    spin->SetDataModel(std::make_shared<PersistentDoubleModel>(12.5));
    combo->setFixedSize(120, 24);
    check->setFixedSize(140, 20);
    spin->setFixedSize(90, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button->setFocus();
    TestSupport::expectMatchesReference(combo->grab().toImage(), "ComboBox_bound");
    TestSupport::expectMatchesReference(check->grab().toImage(), "CheckBox_partial");
    TestSupport::expectMatchesReference(spin->grab().toImage(), "SpinBox_bound");
}
