// The hot-folder protocol with a press's front end: print-run and measurement tickets,
// termination tickets, reading single values back out of tickets, and reply files.
#pragma once

#include <Quentaro/QNBPressInfo.h>
#include <Quentaro/ReplyType.h>
#include <Quentaro/TerminationType.h>
#include <Quentaro/TicketItems.h>

#include <string>

namespace Quentic {

extern const char* const kReplySuccess;   // "success"
extern const char* const kReplyCancelled; // "cancelled"
extern const char* const kReplyFailed;    // "failed"

// The ticket "DFETestScript" of a print run or measurement run, delivered into the press's hot
// folder (or the ticket's override) as "<job name>.xml". 0 when it lies there, -1 otherwise.
int WritePrintRunTicket(const QNBPressInfo& press, const TicketItems& ticket);
// The ticket's name of an ink set ("CMYK", ..., "CMYKOVG"); "" when the set has none.
std::string InkSetToTicketName(int inkSet);
// The ink set number of a ticket's ink set name, -1 for any other text.
int TicketNameToInkSet(const std::string& name);

// A cancel or error order for the measurement referenceId, as "<reference id>.xml" in hotFolder:
// 0, or -1 with failure (when given) naming the path that failed and the system's reason.
int WriteTerminationTicketFile(const std::string& pressId, const std::string& hotFolder, const TerminationType& type,
                               const std::string& referenceId, const std::string& errorCode,
                               std::string* failure = nullptr);

// The attribute of the first element elementName below the root of the XML file at path; ""
// when the file, the element or the attribute is missing or the file is not well-formed XML.
std::string ReadTicketAttribute(const std::string& path, const std::string& attributeName,
                                const std::string& elementName);
std::string ReadDestinationFile(const std::string& path); // "file" of "Command"
std::string ReadJobId(const std::string& path);           // "reference_ID" of "Command"
// The reference id of a cancel or error order, "" for anything else.
std::string ReadTerminationOrder(const std::string& path);

// The reply "DFEMeasurement" of a press, as "<reference id>.xml" in folder.
int WriteReplyFile(const std::string& folder, ReplyType type, const std::string& referenceId,
                   const std::string& jsonPath, const std::string& errorText, int errorCode);
// The outcome of the reply file at path. Success fills referenceId and detail (the JSON path),
// Cancelled referenceId, Failed both (detail: the error text). NoStatus, with both untouched,
// for anything else, and for a relative JSON path that leads out of the reply's folder.
ReplyType ParseDFEReply(const std::string& path, std::string& referenceId, std::string& detail);

} // namespace Quentic
