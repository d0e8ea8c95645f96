// Connects a Qt signal to any function object without declaring a slot: a small QObject (the
// forwarder, a child of the emitter) carries the function and answers the one extra method that
// the signal is connected to.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QMetaType>
#include <QObject>

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace sigfwd {

// The outcome of a connection: status 0 connected, -1 arguments do not fit the function (only with
// type checking), -2 the emitter has no such signal. The forwarder is null unless connected.
struct connection {
    QObject* forwarder = nullptr;
    int status = -2;
    explicit operator bool() const { return status == 0; }
};

// The parameter types of a call signature such as void (QObject*).
template <typename Sig> struct functor_traits_from_call_sig;
template <typename R, typename... Args> struct functor_traits_from_call_sig<R(Args...)> {
    using result_type = R;
    using arguments = std::tuple<Args...>;
    static constexpr std::size_t arity = sizeof...(Args);
};

namespace impl {

// The forwarder base. It has no meta-object of its own; the method index past QObject's own methods
// is the one the signal reaches, and it calls forward with the emission's argument pointers.
class LEMBRAC_EXPORT signal_forwarder : public QObject {
public:
    explicit signal_forwarder(QObject* parent);
    ~signal_forwarder() override;
    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;
    virtual void forward(void** arguments) = 0;
};

template <typename F, typename Sig> class signal_forwarder_impl;
template <typename F, typename R, typename... Args>
class signal_forwarder_impl<F, R(Args...)> : public signal_forwarder {
public:
    signal_forwarder_impl(QObject* parent, F function) : signal_forwarder(parent), function_(std::move(function)) {}
    void forward(void** arguments) override { call(arguments, std::index_sequence_for<Args...>{}); }

private:
    template <std::size_t... I> void call(void** arguments, std::index_sequence<I...>)
    {
        (void)arguments;
        function_(*static_cast<std::decay_t<Args>*>(arguments[I])...);
    }
    F function_;
};

// The registered name of a type, else its demangled run-time name.
LEMBRAC_EXPORT std::string type_name_of(const std::type_info& type);
// Enters or overwrites a type's name; "std::string" is registered for std::string from the start.
LEMBRAC_EXPORT void register_type_name(const std::type_info& type, const std::string& name);
// The demangled run-time name of a type.
LEMBRAC_EXPORT std::string compiler_type_name(const std::type_info& type);

LEMBRAC_EXPORT connection connect_forwarder(signal_forwarder* forwarder, QObject* emitter, const char* signal,
                                            const std::string& forwarderSignature, Qt::ConnectionType type,
                                            bool checkTypes);

template <typename T, bool = std::is_pointer<T>::value> struct is_qobject_pointer : std::false_type {};
template <typename T>
struct is_qobject_pointer<T, true> : std::is_base_of<QObject, std::remove_cv_t<std::remove_pointer_t<T>>> {};

template <typename A> std::string parameter_name()
{
    using T = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (is_qobject_pointer<T>::value)
        return QMetaType::typeName(qRegisterMetaType<T>());
    else
        return type_name_of(typeid(T));
}

template <typename... Args> std::string forwarder_signature(std::tuple<Args...>*)
{
    std::string signature = "f(";
    bool first = true;
    for (const std::string& name : {std::string(), parameter_name<Args>()...}) {
        if (name.empty() && first) {
            first = false;
            continue;
        }
        if (signature.size() > 2)
            signature += ", ";
        signature += name;
    }
    return signature + ")";
}

}  // namespace impl

// Connects the signal (as SIGNAL() writes it) to a copy of the function, called with the leading
// arguments of the signal as the call signature Sig takes them. Exceptions the function throws are
// swallowed; on failure nothing is left behind.
template <typename Sig, typename F>
connection connect_to_function(QObject* emitter, const char* signal, F function,
                               Qt::ConnectionType type = Qt::AutoConnection, bool checkTypes = true)
{
    using Traits = functor_traits_from_call_sig<Sig>;
    const std::string signature = impl::forwarder_signature(static_cast<typename Traits::arguments*>(nullptr));
    auto* forwarder = new impl::signal_forwarder_impl<F, Sig>(emitter, std::move(function));
    connection result = impl::connect_forwarder(forwarder, emitter, signal, signature, type, checkTypes);
    if (result.status != 0) {
        delete forwarder;
        result.forwarder = nullptr;
    }
    return result;
}

}  // namespace sigfwd
