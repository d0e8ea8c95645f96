// Connecting Qt signals to function objects and holding the connections.
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>

#include <boost/signals2/signal.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

TEST(SignalForwarder, StatusTellsWhatWentWrong)
{
    QSpinBox box;
    const int childrenBefore = box.children().size();
    const sigfwd::connection unknown =
        sigfwd::connect_to_function<void(int)>(&box, SIGNAL(noSuchSignal(int)), [](int) {});
    EXPECT_EQ(unknown.status, -2);
    EXPECT_EQ(unknown.forwarder, nullptr);
    EXPECT_FALSE(unknown);
    const sigfwd::connection mismatch =
        sigfwd::connect_to_function<void(QString)>(&box, SIGNAL(valueChanged(int)), [](QString) {});
    EXPECT_EQ(mismatch.status, -1);
    EXPECT_EQ(mismatch.forwarder, nullptr);
    EXPECT_EQ(box.children().size(), childrenBefore);  // nothing left behind
}

TEST(SignalForwarder, DeliversArgumentsOfEachKind)
{
    QSpinBox box;
    std::vector<int> values;
    const auto byValue = sigfwd::connect_to_function<void(int)>(&box, SIGNAL(valueChanged(int)),
                                                                [&](int v) { values.push_back(v); });
    ASSERT_TRUE(byValue);
    EXPECT_EQ(byValue.forwarder->parent(), &box);
    QLineEdit edit;
    QString text;
    ASSERT_TRUE(sigfwd::connect_to_function<void(const QString&)>(&edit, SIGNAL(textChanged(const QString&)),
                                                                  [&](const QString& t) { text = t; }));
    QObject* gone = nullptr;
    auto* watched = new QObject;
    ASSERT_TRUE(sigfwd::connect_to_function<void(QObject*)>(watched, SIGNAL(destroyed(QObject*)),
                                                            [&](QObject* o) { gone = o; }));
    box.setValue(7);
    edit.setText("ab c");
    delete watched;
    EXPECT_EQ(values, std::vector<int>{7});
    EXPECT_EQ(text, "ab c");
    EXPECT_EQ(gone, watched);
}

TEST(SignalForwarder, ShorterFunctionGetsLeadingArguments)
{
    QStandardItemModel model;
    int first = -1;
    bool rootParent = false;
    int calls = 0;
    ASSERT_TRUE(sigfwd::connect_to_function<void(const QModelIndex&, int)>(
        &model, SIGNAL(rowsInserted(QModelIndex, int, int)), [&](const QModelIndex& parent, int f) {
            rootParent = !parent.isValid();
            first = f;
        }));
    ASSERT_TRUE(sigfwd::connect_to_function<void()>(&model, SIGNAL(rowsInserted(QModelIndex, int, int)),
                                                    [&] { ++calls; }));
    model.insertRows(0, 3);
    EXPECT_TRUE(rootParent);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(calls, 1);
}

TEST(SignalForwarder, ThrowingFunctionDoesNotStopOtherReceivers)
{
    QSpinBox box;
    int later = 0;
    ASSERT_TRUE(sigfwd::connect_to_function<void(int)>(&box, SIGNAL(valueChanged(int)),
                                                       [](int) { throw std::runtime_error("fails"); }));
    ASSERT_TRUE(sigfwd::connect_to_function<void(int)>(&box, SIGNAL(valueChanged(int)), [&](int v) { later = v; }));
    EXPECT_NO_THROW(box.setValue(4));
    EXPECT_EQ(later, 4);
}

TEST(SignalForwarder, TypeNamesAreDemangledAndRegistrable)
{
    EXPECT_EQ(sigfwd::impl::type_name_of(typeid(QString)), "QString");
    EXPECT_EQ(sigfwd::impl::type_name_of(typeid(int)), "int");
    EXPECT_EQ(sigfwd::impl::type_name_of(typeid(std::string)), "std::string");
    struct Local {};
    sigfwd::impl::register_type_name(typeid(Local), "Local");
    EXPECT_EQ(sigfwd::impl::type_name_of(typeid(Local)), "Local");
}

TEST(ScopedConnection, EndsForwarderConnectionWithLastOwner)
{
    QSpinBox box;
    int calls = 0;
    auto held = ScopedConnection::createShared(
        sigfwd::connect_to_function<void(int)>(&box, SIGNAL(valueChanged(int)), [&](int) { ++calls; }));
    auto second = held;
    box.setValue(1);
    held.reset();
    box.setValue(2);
    EXPECT_EQ(calls, 2);
    second.reset();
    box.setValue(3);
    EXPECT_EQ(calls, 2);
}

TEST(ScopedConnection, EmitterDyingFirstLeavesHolderSafe)
{
    auto* box = new QSpinBox;
    auto held = ScopedConnection::createShared(
        sigfwd::connect_to_function<void(int)>(box, SIGNAL(valueChanged(int)), [](int) {}));
    delete box;
    EXPECT_NO_FATAL_FAILURE(held.reset());  // deletes nothing twice (checked by the sanitizer build)
}

TEST(ScopedConnection, FailedConnectionIsHeldInertly)
{
    QSpinBox box;
    const int childrenBefore = box.children().size();
    auto held = ScopedConnection::createShared(
        sigfwd::connect_to_function<void(int)>(&box, SIGNAL(noSuchSignal(int)), [](int) {}));
    held.reset();
    EXPECT_EQ(box.children().size(), childrenBefore);
}

TEST(ScopedConnection, DisconnectsBoostSlotOnce)
{
    boost::signals2::signal<void()> signal;
    int calls = 0;
    const boost::signals2::connection slot = signal.connect([&] { ++calls; });
    auto first = ScopedConnection::createShared(slot);
    auto second = ScopedConnection::createShared(slot);
    signal();
    first.reset();
    signal();
    second.reset();  // already disconnected: nothing further happens
    signal();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(slot.connected());
}
