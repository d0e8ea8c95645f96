// The receiving end of broadcast links.
#pragma once

#include <cstdint>
#include <vector>

#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

class Broadcaster;

class PLORVEX_EXPORT Listener {
public:
    Listener() = default;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    virtual ~Listener();
    virtual void OnBroadcast(std::uintptr_t a, std::uintptr_t b);

    // Detaches from every broadcaster, the last linked first.
    void StopListening();
    const std::vector<Broadcaster*>& Broadcasters() const { return m_broadcasters; }

private:
    friend class Broadcaster;
    void linkBroadcaster(Broadcaster* broadcaster);
    void unlinkBroadcaster(Broadcaster* broadcaster);
    std::vector<Broadcaster*> m_broadcasters;
};

} // namespace RasterOutput
