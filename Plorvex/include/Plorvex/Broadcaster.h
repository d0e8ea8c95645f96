// The sending end of broadcast links; links are kept on both sides and own nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

class Listener;

class PLORVEX_EXPORT Broadcaster {
public:
    Broadcaster();
    Broadcaster(const Broadcaster&) = delete;
    Broadcaster& operator=(const Broadcaster&) = delete;
    virtual ~Broadcaster();

    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);
    void RemoveAllListeners();
    bool HasListener(Listener* listener) const;
    // Calls OnBroadcast on the listeners linked when the broadcast began, in order.
    void Broadcast(std::uintptr_t a, std::uintptr_t b);
    int BroadcastDepth() const { return *m_depth; }
    const std::vector<Listener*>& Listeners() const { return m_listeners; }

private:
    friend class Listener;
    void refuseMidBroadcast() const;
    void linkListener(Listener* listener);
    void unlinkListener(Listener* listener);
    std::vector<Listener*> m_listeners;
    std::unique_ptr<int> m_depth;
};

} // namespace RasterOutput
