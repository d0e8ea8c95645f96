// The process-wide device-layer signals.
#include <Ostrivo/Message.h>

namespace Ostrivo {

Message::MessageSignal Message::signal;
Message::ProgressSignal Message::signalProgress;

Message& Message::operator=(const Message&) { return *this; }
Message& Message::operator=(Message&&) { return *this; }

} // namespace Ostrivo
