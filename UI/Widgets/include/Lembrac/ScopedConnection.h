// Holds a forwarder connection or a Boost.Signals2 connection and breaks it when destroyed; shared
// through std::shared_ptr so that an object loses all its connections together.
#pragma once

#include <Lembrac/Lembrac_export.h>
#include <Lembrac/SignalForwarder.h>

#include <boost/signals2/connection.hpp>

#include <memory>

class LEMBRAC_EXPORT ScopedConnection {
public:
    explicit ScopedConnection(const boost::signals2::connection& connection);
    // A failed connection (no forwarder) is held inertly: nothing is watched or deleted.
    explicit ScopedConnection(const sigfwd::connection& connection);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    static std::shared_ptr<ScopedConnection> createShared(const boost::signals2::connection& connection);
    static std::shared_ptr<ScopedConnection> createShared(const sigfwd::connection& connection);

private:
    void onSigfwdObjectDestroyed();

    sigfwd::connection sigfwdConnection;
    bool sigfwdObjectDestroyed = false;
    boost::signals2::connection boostConnection;
};
