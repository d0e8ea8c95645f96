// Fuzz entry: any bytes as a measurement JSON file. Reading never throws out of the object; the
// chart made from it, with and without the extra channel, fails only by null or a standard
// exception; a document that writes completely reads back and writes the same bytes again.
#include "JSONTicket.h"

#include <TestSupport/FuzzInputFile.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("measured.json");
    input.write(data, size);
    const std::string path = input.path().string();
    std::string name, error, cancellation;
    const Quentic::JSONTicket ticket(-1, path, &name, &error, &cancellation, false);
    for (const bool channelFlag : {false, true}) {
        try {
            Quentic::JSONTicket charted(-1, "", nullptr, nullptr, nullptr, channelFlag);
            charted.SetRoot(ticket.Root());
            charted.GetCgats(nullptr);
        } catch (const std::exception&) {
            // an entry of the wrong kind
        }
    }
    std::string first;
    try {
        bool complete = false;
        first = ticket.Layout(complete);
        if (!complete)
            return 0;
    } catch (const std::exception&) {
        return 0; // a root or entry of the wrong kind: refused
    }
    const std::string copy = path + ".out";
    if (!ticket.WriteFile(copy))
        std::abort();
    const Quentic::JSONTicket again(-1, copy, nullptr, nullptr, nullptr, false);
    bool complete = false;
    if (again.Layout(complete) != first || !complete)
        std::abort();
    return 0;
}
