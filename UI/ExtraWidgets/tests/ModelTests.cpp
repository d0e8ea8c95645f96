// The model base and the persistent models: values, validators, states and their signals.
#include "SignalLog.h"

#include "QStringPrinter.h"

#include <Pellix/PersistentModels.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <functional>
#include <limits>

// Run on its own, the program still finds the demo installation's texts and style sheet.
namespace {
const bool kResourceFolderKnown = [] { return setenv("BABBLOR_RESOURCES", HALVORN_SOURCE_DIR "/data/babblor", 0) == 0; }();
}  // namespace

using namespace Tessary;
using Babblor::Quantity;
using Babblor::Unit;

namespace {

// A bare model whose protected signal sender the tests can reach.
class ProbeModel : public Model {
public:
    using Model::SendSignals;
};

const Events kChanged{"changed"};
const Events kChangedEdited{"changed", "edited"};
const Events kNone{};

struct Step {
    std::function<void(ProbeModel&)> act;
    Events expected;
};

}  // namespace

TEST(ModelBase, EditedFlagDecidesModelEditedAfterModelChanged)
{
    auto edit = [](ProbeModel& m) { m.ValueEdited(); };
    auto sendTrue = [](ProbeModel& m) { m.SendSignals(true); };
    auto sendFalse = [](ProbeModel& m) { m.SendSignals(false); };
    const std::vector<std::vector<Step>> sequences = {
        {{sendTrue, kChanged}},
        {{edit, kNone}, {sendFalse, kChanged}, {sendTrue, kChangedEdited}, {sendTrue, kChanged}},
        {{edit, kNone}, {edit, kNone}, {sendTrue, kChangedEdited}, {sendFalse, kChanged}},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        ProbeModel model;
        SignalLog log;
        log.attach(model);
        for (std::size_t i = 0; i < sequences[s].size(); ++i) {
            sequences[s][i].act(model);
            EXPECT_EQ(log.take(), sequences[s][i].expected) << "sequence " << s << " step " << i;
        }
    }
}

TEST(ModelBase, DefaultsAndStateTexts)
{
    ProbeModel model;
    QSignalSpy changed(&model, &Model::ModelChanged);
    EXPECT_FALSE(model.IsMixedState());
    EXPECT_FALSE(model.IsEmptyState());
    model.SetMixedState();
    model.SetEmptyState(true);
    EXPECT_FALSE(model.IsMixedState());
    EXPECT_FALSE(model.IsEmptyState());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(&GetMixedStateString(), &GetMixedStateString());
    EXPECT_EQ(GetMixedStateString(), QString(QChar(0x2260)));
    EXPECT_EQ(GetMixedStateString().size(), 1);
    EXPECT_TRUE(GetEmptyStateString().isEmpty());
    EXPECT_EQ(&GetEmptyStateString(), &GetEmptyStateString());
    EXPECT_STREQ(Model::staticMetaObject.className(), "Tessary::Model");
}

TEST(ModelBase, AbstractTypedModelsIgnoreSetValue)
{
    struct D : DoubleModel { double GetValue() const override { return 1; } } d;
    struct I : IntegerModel { int GetValue() const override { return 1; } } i;
    struct Q : QuantityModel { Quantity GetValue() const override { return Quantity(); } } q;
    struct S : StringModel { QString GetValue() const override { return QString(); } } s;
    SignalLog log;
    for (Model* m : std::vector<Model*>{&d, &i, &q, &s})
        log.attach(*m);
    d.SetValue(2, true);
    i.SetValue(2, true);
    q.SetValue(Quantity(2, Unit("mm")), true);
    s.SetValue("x", true);
    EXPECT_EQ(log.take(), kNone);
}

TEST(ModelBase, LocalizedStringsComeFromTheTessaryTexts)
{
    EXPECT_EQ(GetLocalizedString("PREFERENCES_WIN"), QString("Preferences"));
    EXPECT_EQ(GetLocalizedString("GRADIENT/COLOR STOP"), QString("Color Stop"));
    EXPECT_EQ(GetLocalizedString("NO SUCH KEY"), QString("NO SUCH KEY"));
}

TEST(PersistentModels, DoubleModelValuesValidatorAndNaN)
{
    PersistentDoubleModel model(2.5);
    SignalLog log;
    log.attach(model);
    model.SetValue(2.5, true);
    EXPECT_EQ(log.take(), kNone);
    model.SetValidator([](double v) { return v > 0; });
    model.SetValue(-1, true);
    EXPECT_EQ(log.take(), kNone);
    EXPECT_EQ(model.GetValue(), 2.5);
    model.SetValue(3, true);
    EXPECT_EQ(log.take(), kChanged);
    EXPECT_EQ(model.GetValue(), 3.0);
    model.SetMixedState();
    model.SetEmptyState(true);
    EXPECT_EQ(log.take(), kNone);
    EXPECT_FALSE(model.IsMixedState());

    PersistentDoubleModel nan(std::numeric_limits<double>::quiet_NaN());
    SignalLog nanLog;
    nanLog.attach(nan);
    nan.SetValue(std::numeric_limits<double>::quiet_NaN(), false);
    nan.SetValue(std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_EQ(nanLog.take(), Events({"changed", "changed"}));
}

TEST(PersistentModels, SetMixedStateTwiceSignalsTwiceTwiceOnce)
{
    PersistentIntegerModel integer(1);
    PersistentStringModel text("a");
    PersistentQuantityModel quantity(Quantity(1, Unit("mm")));
    const std::vector<std::pair<Model*, int>> cases = {{&integer, 2}, {&text, 2}, {&quantity, 1}};
    for (const auto& c : cases) {
        QSignalSpy changed(c.first, &Model::ModelChanged);
        QSignalSpy edited(c.first, &Model::ModelEdited);
        c.first->ValueEdited();
        c.first->SetMixedState();
        c.first->SetMixedState();
        EXPECT_EQ(changed.count(), c.second);
        EXPECT_EQ(edited.count(), 0);  // the mixed state is never an edit
        EXPECT_TRUE(c.first->IsMixedState());
    }
    EXPECT_EQ(integer.GetValue(), 1);  // the value is kept while mixed
}

TEST(PersistentModels, SameValueEndsMixedAndEmptyStates)
{
    PersistentIntegerModel integer(4);
    PersistentStringModel text("abc");
    SignalLog log;
    log.attach(integer);
    log.attach(text);
    integer.SetValue(4, true);
    text.SetValue("abc", true);
    EXPECT_EQ(log.take(), kNone);
    integer.SetMixedState();
    text.SetMixedState();
    log.take();
    integer.SetValue(4, true);
    text.SetValue("abc", true);
    EXPECT_EQ(log.take(), Events({"changed", "changed"}));
    EXPECT_FALSE(integer.IsMixedState());
    EXPECT_FALSE(text.IsMixedState());
    text.ValueEdited();
    text.SetEmptyState(true);
    EXPECT_TRUE(text.IsEmptyState());
    EXPECT_EQ(log.take(), kChangedEdited);
    text.SetEmptyState(false);  // the string model signals also when already empty
    EXPECT_EQ(log.take(), kChanged);
    text.SetValue("", true);
    EXPECT_FALSE(text.IsEmptyState());
    EXPECT_EQ(text.GetValue(), QString());
    EXPECT_EQ(log.take(), kChanged);
}

TEST(PersistentModels, StringAndIntegerValidators)
{
    PersistentStringModel text;
    text.SetValidator([](const QString& s) { return !s.contains(' '); });
    text.SetValue("a b", true);
    EXPECT_EQ(text.GetValue(), QString());
    text.SetValue("ab", true);
    EXPECT_EQ(text.GetValue(), QString("ab"));
    PersistentIntegerModel integer(0);
    integer.SetValidator([](int v) { return v % 2 == 0; });
    integer.SetMixedState();
    integer.SetValue(3, true);  // refused: stays mixed
    EXPECT_TRUE(integer.IsMixedState());
    integer.SetValidator(PersistentIntegerModel::Validator());
    integer.SetValue(3, true);
    EXPECT_EQ(integer.GetValue(), 3);
}

TEST(PersistentModels, QuantityModelKeepsItsUnit)
{
    PersistentQuantityModel model(Quantity(10, Unit("mm")));
    SignalLog log;
    log.attach(model);
    model.SetValue(Quantity(1, Unit("in")), true);
    EXPECT_EQ(model.GetValue().GetUnit(), Unit("mm"));
    EXPECT_DOUBLE_EQ(model.GetValue().GetValue(), 25.4);
    EXPECT_EQ(log.take(), kChanged);
    model.SetValue(Quantity(25.4, Unit("mm")), true);  // the same quantity: nothing
    EXPECT_EQ(log.take(), kNone);
    model.SetValue(Quantity(2400, Unit("dpi")), true);  // does not convert: kept with its unit
    EXPECT_EQ(model.GetValue(), Quantity(2400, Unit("dpi")));

    PersistentQuantityModel checked(Quantity(1, Unit("mm")));
    Quantity seen;
    checked.SetValidator([&seen](Quantity q) {
        seen = q;
        return q.GetUnit() == Unit("mm");
    });
    checked.SetValue(Quantity(1, Unit("m")), true);
    EXPECT_EQ(seen, Quantity(1, Unit("m")));  // the validator sees the value as given
    EXPECT_EQ(checked.GetValue(), Quantity(1, Unit("mm")));
}

TEST(PersistentModels, QuantityModelEmptyAndMixedAnswerZeroInItsUnit)
{
    PersistentQuantityModel model(Quantity(3, Unit("cm")));
    SignalLog log;
    log.attach(model);
    model.ValueEdited();
    model.SetEmptyState(true);
    model.SetEmptyState(true);
    EXPECT_EQ(log.take(), kChangedEdited);
    EXPECT_TRUE(model.IsEmptyState());
    EXPECT_EQ(model.GetValue(), Quantity(0, Unit("cm")));
    model.SetMixedState();
    EXPECT_EQ(model.GetValue(), Quantity(0, Unit("cm")));
    model.SetValue(Quantity(3, Unit("cm")), false);  // the stored value again ends the state
    EXPECT_FALSE(model.IsMixedState());
    EXPECT_EQ(model.GetValue(), Quantity(3, Unit("cm")));
    model.SetEmptyState(false);
    model.SetValue(Quantity(5, Unit("mm")), true);
    EXPECT_EQ(model.GetValue().GetUnit(), Unit("cm"));
    EXPECT_DOUBLE_EQ(model.GetValue().GetValue(), 0.5);
}
