// Termination tickets and the readers that take single values back out of tickets and replies.
#include "Tickets.h"

#include "HotFolder.h"
#include "FileFunctions.h"

#include <Fylgrin/Fylgrin.h>
#include <Marbolin/SafeDOMParser.h>
#include <Marbolin/XmlString.h>
#include <Pofrendel/Pofrendel.h>

#include <xercesc/dom/DOM.hpp>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace Quentic {

namespace {

// Tickets and replies are a few hundred bytes; anything far larger is not one.
const std::size_t kMaxTicketBytes = 1u << 20;
// A ticket element carries a handful of attributes.
const unsigned kMaxTicketAttributes = 256;

int WriteTermination(const std::string& pressId, const std::string& folder, const TerminationType& type,
                     const std::string& referenceId, const std::string& errorCode, std::string* failure)
{
    TicketDocument document("DFETestScript");
    TicketDocument::Set(document.Append(document.Root(), "ServerInfo"), "PressID", pressId);
    xercesc::DOMElement* command = document.Append(document.Root(), "Command");
    if (type == Cancel)
        TicketDocument::Set(command, "cmdName", "CancelMeasurement");
    else if (type == Error)
        TicketDocument::Set(command, "cmdName", "Error");
    if (type == Error && !errorCode.empty())
        TicketDocument::Set(command, "errorCode", errorCode);
    TicketDocument::Set(command, "reference_ID", referenceId);
    TicketDocument::Set(command, "version", "1.0");
    return DeliverToHotFolder(document.Implementation(), document.Document(), folder, referenceId, failure);
}

} // namespace

int WriteTerminationTicketFile(const std::string& pressId, const std::string& hotFolder, const TerminationType& type,
                               const std::string& referenceId, const std::string& errorCode, std::string* failure)
{
    if (!IsDeliverableName(referenceId)) {
        errno = EINVAL;
        return DeliveryFailed(failure, JoinPath(hotFolder, referenceId));
    }
    XmlPlatformUse xml;
    if (!xml.ok()) {
        if (failure)
            *failure = "the XML library cannot be initialised";
        return -1;
    }
    // Also a folder the caller names is handed on in its absolute form.
    char unc[POFRENDEL_UNC_SIZE];
    errno = 0;
    if (FileNameToUNC(unc, hotFolder.c_str()) != 0) {
        // No folder given, the current folder unreadable (errno says why) or a name too long.
        if (errno == 0)
            errno = hotFolder.empty() ? EINVAL : ENAMETOOLONG;
        return DeliveryFailed(failure, hotFolder);
    }
    if (EnsureFolder(unc) != 0)
        return DeliveryFailed(failure, unc);
    try {
        return WriteTermination(pressId, unc, type, referenceId, errorCode, failure);
    } catch (...) {
        // Text the XML library refuses (not UTF-8, characters XML cannot hold) fails the write.
        errno = EILSEQ;
    }
    return DeliveryFailed(failure, JoinPath(unc, referenceId));
}

std::string ReadTicketAttribute(const std::string& path, const std::string& attributeName,
                                const std::string& elementName)
{
    XmlPlatformUse xml;
    if (!xml.ok())
        return std::string();
    std::string result;
    try {
        std::string bytes;
        // Hot folders are shared with other programs: only a regular file is read, so a FIFO
        // or device bearing a ticket's name cannot stop the reader.
        if (!ReadRegularFile(path, kMaxTicketBytes, bytes))
            return std::string();
        Marbolin::ParseLimits limits;
        limits.maxBytes = kMaxTicketBytes;
        limits.maxDepth = 64;
        limits.maxAttributes = kMaxTicketAttributes;
        Marbolin::SafeDOMParser parser(limits);
        if (!parser.parse(bytes) || parser.document() == nullptr)
            return std::string();
        const xercesc::DOMElement* root = parser.document()->getDocumentElement();
        const TranscodedXmlString element(elementName);
        const TranscodedXmlString attribute(attributeName);
        if (root == nullptr || !element.valid() || !attribute.valid())
            return std::string();
        // Descendants of the root in document order; the root itself is never a match.
        const xercesc::DOMNodeList* found = root->getElementsByTagName(element.get());
        if (found == nullptr || found->getLength() == 0)
            return std::string();
        const auto* first = static_cast<const xercesc::DOMElement*>(found->item(0));
        const xercesc::DOMAttr* node = first->getAttributeNode(attribute.get());
        if (node != nullptr)
            result = XMLToUtf8String(node->getValue());
    } catch (...) {
        result.clear();
    }
    return result;
}

std::string ReadDestinationFile(const std::string& path) { return ReadTicketAttribute(path, "file", "Command"); }

std::string ReadJobId(const std::string& path) { return ReadTicketAttribute(path, "reference_ID", "Command"); }

std::string ReadTerminationOrder(const std::string& path)
{
    const XmlPlatformUse xml;
    const std::string command = ReadTicketAttribute(path, "cmdName", "Command");
    if (command == "CancelMeasurement" || command == "Error")
        return ReadTicketAttribute(path, "reference_ID", "Command");
    return std::string();
}

} // namespace Quentic
