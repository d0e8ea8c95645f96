// The forwarder's method dispatch, the connection core and the type-name register.
#include "Lembrac/SignalForwarder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace sigfwd {
namespace impl {

signal_forwarder::signal_forwarder(QObject* parent) : QObject(parent) {}
signal_forwarder::~signal_forwarder() = default;

int signal_forwarder::qt_metacall(QMetaObject::Call call, int id, void** arguments)
{
    id = QObject::qt_metacall(call, id, arguments);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    try {
        forward(arguments + 1);
    } catch (...) {
        // The emitter and the other receivers of the signal never see the function's failure.
    }
    return -1;
}

namespace {
struct TypeInfoBefore {
    bool operator()(const std::type_info* a, const std::type_info* b) const { return a->before(*b); }
};
using Registry = std::map<const std::type_info*, std::string, TypeInfoBefore>;
Registry& registry()
{
    static Registry names{{&typeid(std::string), "std::string"}};
    return names;
}
}  // namespace

std::string compiler_type_name(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string type_name_of(const std::type_info& type)
{
    const Registry& names = registry();
    const auto found = names.find(&type);
    return found != names.end() ? found->second : compiler_type_name(type);
}

void register_type_name(const std::type_info& type, const std::string& name) { registry()[&type] = name; }

connection connect_forwarder(signal_forwarder* forwarder, QObject* emitter, const char* signal,
                             const std::string& forwarderSignature, Qt::ConnectionType type, bool checkTypes)
{
    connection result;
    result.forwarder = forwarder;
    if (!emitter || !signal || !*signal) {
        result.status = -2;
        return result;
    }
    const QByteArray signalText = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray slotText = QMetaObject::normalizedSignature(forwarderSignature.c_str());
    if (checkTypes && !QMetaObject::checkConnectArgs(signalText.constData(), slotText.constData())) {
        result.status = -1;
        return result;
    }
    const int signalIndex = emitter->metaObject()->indexOfSignal(signalText.constData());
    if (signalIndex < 0) {
        result.status = -2;
        return result;
    }
    QMetaObject::connect(emitter, signalIndex, forwarder, forwarder->metaObject()->methodCount(), type, nullptr);
    result.status = 0;
    return result;
}

}  // namespace impl
}  // namespace sigfwd
