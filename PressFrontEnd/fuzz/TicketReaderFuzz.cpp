// Fuzz entry: any bytes as a ticket or a reply file. Every reader gives a value or its empty
// result and never throws; a success reply's relative JSON path never leads out of its folder;
// a reply parsed as no status leaves the out-values alone.
#include "HotFolder.h"
#include "Tickets.h"

#include <Quentaro/Quentaro.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("ticket.xml");
    // The XML library stays set up for the whole run instead of once per read.
    static const Quentic::XmlPlatformUse xml;
    input.write(data, size);
    const std::string path = input.path().string();
    QNB_GetDestinationFilePathFromXML(path);
    QNB_GetJobIdFromXML(path);
    QNB_GetIsTerminationOrderFromXML(path);
    const int inkSet = QNB_GetInkSetFromXML(path);
    if (inkSet != -1 && Quentic::TicketNameToInkSet(Quentic::ReadTicketAttribute(path, "inkSet", "Command")) != inkSet)
        std::abort();
    QNB_GetMOneFromXML(path);
    std::string referenceId = "\x01", detail = "\x02";
    const Quentic::ReplyType type = QNB_ParseDFEReply(path, referenceId, detail);
    switch (type) {
    case Quentic::Success: {
        if (!detail.empty() && detail[0] != '/' && detail[0] != '\\' && detail.find(':') != 1) {
            std::string slashed = detail;
            for (char& c : slashed)
                c = c == '\\' ? '/' : c;
            const std::filesystem::path normal = std::filesystem::path(slashed).lexically_normal();
            if (!normal.empty() && *normal.begin() == "..")
                std::abort();
        }
        break;
    }
    case Quentic::Cancelled:
        if (detail != "\x02")
            std::abort();
        break;
    case Quentic::Failed:
        break;
    case Quentic::NoStatus:
        if (referenceId != "\x01" || detail != "\x02")
            std::abort();
        break;
    default:
        std::abort();
    }
    return 0;
}
