// The process-wide device-layer signals through which instrument messages and progress reach
// the user-interface layer.
#pragma once

#include <string>

#include <boost/signals2/signal.hpp>

#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/Vocabulary.h>

namespace Ostrivo {

class OSTRIVO_EXPORT Message {
public:
    // (kind, text, waiting): waiting is true while the library waits for continue or cancel.
    using MessageSignal = boost::signals2::signal<void(MIFMessage, std::string, bool)>;
    using ProgressSignal = boost::signals2::signal<void(int)>;

    // Constructed when the library is loaded, destroyed when it is unloaded.
    static MessageSignal signal;
    static ProgressSignal signalProgress;

    Message() = default;
    // Both do nothing: the class carries no data.
    Message& operator=(const Message&);
    Message& operator=(Message&&);
};

} // namespace Ostrivo
