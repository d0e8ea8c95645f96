// Reply files of a press: the writer with which the library answers a ticket as a press would,
// and the parser of a press's replies.
#include "Tickets.h"

#include "FileFunctions.h"
#include "HotFolder.h"

#include <Pofrendel/Pofrendel.h>

#include <xercesc/dom/DOM.hpp>

#include <filesystem>
#include <stdexcept>

namespace Quentic {

const char* const kReplySuccess = "success";
const char* const kReplyCancelled = "cancelled";
const char* const kReplyFailed = "failed";

namespace {

int WriteReply(const std::string& folder, ReplyType type, const std::string& referenceId, const std::string& jsonPath,
               const std::string& errorText, int errorCode)
{
    TicketDocument document("DFEMeasurement");
    xercesc::DOMElement* result = document.Append(document.Root(), "Result");
    switch (type) {
    case Success:
        TicketDocument::Set(result, "status", kReplySuccess);
        TicketDocument::Set(result, "JSON", jsonPath);
        break;
    case Cancelled:
        TicketDocument::Set(result, "status", kReplyCancelled);
        break;
    case Failed:
        TicketDocument::Set(result, "status", kReplyFailed);
        if (!errorText.empty()) {
            TicketDocument::Set(result, "error", errorText);
            TicketDocument::Set(result, "errorcode", std::to_string(errorCode));
        }
        break;
    default:
        break;
    }
    TicketDocument::Set(result, "reference_ID", referenceId);
    return DeliverToHotFolder(document.Implementation(), document.Document(), folder, referenceId);
}

bool IsAbsolute(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return true;
    // A drive letter: "C:" and what follows.
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A relative JSON path of a reply names a file beside the reply: it must stay in that folder.
bool StaysInFolder(const std::string& jsonPath)
{
    if (jsonPath.empty() || IsAbsolute(jsonPath))
        return true;
    std::string slashed = jsonPath;
    for (char& c : slashed) {
        if (c == '\\')
            c = '/';
    }
    const std::filesystem::path normal = std::filesystem::path(slashed).lexically_normal();
    return normal.empty() || *normal.begin() != "..";
}

} // namespace

int WriteReplyFile(const std::string& folder, ReplyType type, const std::string& referenceId,
                   const std::string& jsonPath, const std::string& errorText, int errorCode)
{
    if (!IsDeliverableName(referenceId))
        return -1;
    XmlPlatformUse xml;
    if (!xml.ok())
        return -1;
    char unc[POFRENDEL_UNC_SIZE];
    if (FileNameToUNC(unc, folder.c_str()) != 0 || EnsureFolder(unc) != 0)
        return -1;
    try {
        return WriteReply(unc, type, referenceId, jsonPath, errorText, errorCode);
    } catch (...) {
        // Text the XML library refuses (not UTF-8, characters XML cannot hold) fails the write.
    }
    return -1;
}

ReplyType ParseDFEReply(const std::string& path, std::string& referenceId, std::string& detail)
{
    // Held over the reads, so that the XML library is set up once for them.
    const XmlPlatformUse xml;
    const std::string status = ReadTicketAttribute(path, "status", "Result");
    if (status == kReplySuccess) {
        const std::string json = ReadTicketAttribute(path, "JSON", "Result");
        if (!StaysInFolder(json))
            return NoStatus;
        referenceId = ReadTicketAttribute(path, "reference_ID", "Result");
        detail = json;
        return Success;
    }
    if (status == kReplyCancelled) {
        referenceId = ReadTicketAttribute(path, "reference_ID", "Result");
        return Cancelled;
    }
    if (status == kReplyFailed) {
        referenceId = ReadTicketAttribute(path, "reference_ID", "Result");
        detail = ReadTicketAttribute(path, "error", "Result");
        return Failed;
    }
    return NoStatus;
}

} // namespace Quentic
