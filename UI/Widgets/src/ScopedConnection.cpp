// Breaks the held connection when the last owner lets go.
#include "Lembrac/ScopedConnection.h"

ScopedConnection::ScopedConnection(const boost::signals2::connection& connection) : boostConnection(connection) {}

ScopedConnection::ScopedConnection(const sigfwd::connection& connection) : sigfwdConnection(connection)
{
    if (!sigfwdConnection.forwarder)
        return;
    // The watch forwarder is a child of the watched one and goes with it; the watched forwarder's
    // destroyed signal arrives before its children are deleted.
    sigfwd::connect_to_function<void(QObject*)>(sigfwdConnection.forwarder, SIGNAL(destroyed(QObject*)),
                                                [this](QObject*) { onSigfwdObjectDestroyed(); });
}

ScopedConnection::~ScopedConnection()
{
    if (sigfwdConnection.forwarder && !sigfwdObjectDestroyed)
        delete sigfwdConnection.forwarder;
    sigfwdConnection.forwarder = nullptr;
    boostConnection.disconnect();
    boostConnection = boost::signals2::connection();
}

std::shared_ptr<ScopedConnection> ScopedConnection::createShared(const boost::signals2::connection& connection)
{
    return std::make_shared<ScopedConnection>(connection);
}

std::shared_ptr<ScopedConnection> ScopedConnection::createShared(const sigfwd::connection& connection)
{
    return std::make_shared<ScopedConnection>(connection);
}

void ScopedConnection::onSigfwdObjectDestroyed() { sigfwdObjectDestroyed = true; }
