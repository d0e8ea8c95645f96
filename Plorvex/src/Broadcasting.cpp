// Listener and broadcaster links.
#include <Plorvex/Broadcaster.h>
#include <Plorvex/Listener.h>
#include <Plorvex/RasterOutputException.h>

#include <algorithm>

namespace RasterOutput {

namespace {
template <class T> void addOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}
template <class T> void removeFirst(std::vector<T*>& list, T* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}
} // namespace

Listener::~Listener()
{
    // A usage error (destruction mid-broadcast) must not throw out of a destructor.
    for (auto it = m_broadcasters.rbegin(); it != m_broadcasters.rend(); ++it)
        (*it)->unlinkListener(this);
    m_broadcasters.clear();
}

void Listener::OnBroadcast(std::uintptr_t, std::uintptr_t) {}

void Listener::StopListening()
{
    while (!m_broadcasters.empty()) {
        Broadcaster* broadcaster = m_broadcasters.back();
        broadcaster->refuseMidBroadcast();
        broadcaster->unlinkListener(this);
        m_broadcasters.pop_back();
    }
}

void Listener::linkBroadcaster(Broadcaster* broadcaster) { addOnce(m_broadcasters, broadcaster); }
void Listener::unlinkBroadcaster(Broadcaster* broadcaster) { removeFirst(m_broadcasters, broadcaster); }

Broadcaster::Broadcaster() : m_depth(new int(0)) {}

Broadcaster::~Broadcaster()
{
    for (Listener* listener : m_listeners)
        listener->unlinkBroadcaster(this);
}

void Broadcaster::refuseMidBroadcast() const
{
    if (*m_depth > 0)
        throw Exception("Removing listeners mid-broadcast is not supported");
}

void Broadcaster::AddListener(Listener* listener)
{
    if (!listener || HasListener(listener))
        return;
    listener->linkBroadcaster(this);
    m_listeners.push_back(listener);
}

void Broadcaster::RemoveListener(Listener* listener)
{
    refuseMidBroadcast();
    if (!listener)
        return;
    listener->unlinkBroadcaster(this);
    unlinkListener(listener);
}

void Broadcaster::RemoveAllListeners()
{
    refuseMidBroadcast();
    for (Listener* listener : m_listeners)
        listener->unlinkBroadcaster(this);
    m_listeners.clear();
}

bool Broadcaster::HasListener(Listener* listener) const
{
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void Broadcaster::Broadcast(std::uintptr_t a, std::uintptr_t b)
{
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(*m_depth);
    const std::vector<Listener*> listeners = m_listeners;
    for (Listener* listener : listeners)
        listener->OnBroadcast(a, b);
}

void Broadcaster::linkListener(Listener* listener) { addOnce(m_listeners, listener); }
void Broadcaster::unlinkListener(Listener* listener) { removeFirst(m_listeners, listener); }

} // namespace RasterOutput
