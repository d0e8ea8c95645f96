#include "HotFolder.h"

#include "FileFunctions.h"
#include "XmlPlatformUsers.h"

#include <Fylgrin/Fylgrin.h>
#include <Marbolin/XmlString.h>
#include <Tollomir/StaleTempFiles.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <stdexcept>

namespace Quentic {

namespace {

// Attempts at a free name when other writers keep taking the one chosen.
const int kNameAttempts = 1000;

void ReleaseXmlString(XMLCh* text)
{
    if (text != nullptr)
        xercesc::XMLString::release(&text, xercesc::XMLPlatformUtils::fgMemoryManager);
}

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return stat64i32_utf8(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

TranscodedXmlString CheckedXmlText(const std::string& text)
{
    TranscodedXmlString xml(text);
    if (!xml.valid())
        throw std::runtime_error("text is not valid UTF-8");
    return xml;
}

} // namespace

TranscodedXmlString::TranscodedXmlString(XMLCh* text) : m_text(text, &ReleaseXmlString) {}

TranscodedXmlString::TranscodedXmlString(const std::string& utf8)
    : m_text(XMLFromUtf8String(utf8, xercesc::XMLPlatformUtils::fgMemoryManager), &ReleaseXmlString)
{
}

XmlPlatformUse::XmlPlatformUse(int logHandle) : m_ok(XmlPlatformUsers::Acquire(logHandle) == 0) {}

XmlPlatformUse::~XmlPlatformUse()
{
    if (m_ok)
        XmlPlatformUsers::Release();
}

TicketDocument::TicketDocument(const std::string& rootName)
{
    static const XMLCh kLS[] = {'L', 'S', 0};
    m_implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(kLS);
    if (m_implementation == nullptr)
        throw std::runtime_error("no DOM implementation");
    m_document = m_implementation->createDocument(nullptr, CheckedXmlText(rootName).get(), nullptr);
}

TicketDocument::~TicketDocument()
{
    if (m_document != nullptr)
        m_document->release();
}

xercesc::DOMElement* TicketDocument::Root() const { return m_document->getDocumentElement(); }

xercesc::DOMElement* TicketDocument::Append(xercesc::DOMElement* parent, const std::string& name)
{
    xercesc::DOMElement* element = m_document->createElement(CheckedXmlText(name).get());
    parent->appendChild(element);
    return element;
}

void TicketDocument::Set(xercesc::DOMElement* element, const std::string& name, const std::string& value)
{
    element->setAttribute(CheckedXmlText(name).get(), CheckedXmlText(value).get());
}

bool IsDeliverableName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

bool SerializeRootElement(xercesc::DOMImplementation* implementation, xercesc::DOMDocument* document,
                          std::string& text)
{
    if (implementation == nullptr || document == nullptr || document->getDocumentElement() == nullptr)
        return false;
    xercesc::DOMLSSerializer* serializer = implementation->createLSSerializer();
    std::unique_ptr<xercesc::DOMLSSerializer, void (*)(xercesc::DOMLSSerializer*)> owner(
        serializer, [](xercesc::DOMLSSerializer* s) { s->release(); });
    xercesc::DOMConfiguration* config = serializer->getDomConfig();
    if (config->canSetParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true))
        config->setParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
    // Without the library's own additions: blank lines between the root's children.
    if (config->canSetParameter(xercesc::XMLUni::fgDOMWRTXercesPrettyPrint, false))
        config->setParameter(xercesc::XMLUni::fgDOMWRTXercesPrettyPrint, false);
    TranscodedXmlString serialized(serializer->writeToString(document->getDocumentElement()));
    if (!serialized.valid())
        return false;
    text = XMLToUtf8String(serialized.get());
    // The pretty-printer may start with a line break: the file starts with the root's start tag.
    text.erase(0, text.find_first_not_of("\r\n"));
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text.rfind('<', 0) == 0;
}

int WriteWhole(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return -1;
        done += static_cast<size_t>(written);
    }
    return fsync(fd) == 0 ? 0 : -1;
}

int WriteNewFile(const std::string& path, const std::string& text)
{
    // "x": the file is created here or not at all, so two writers never share one.
    FILE* file = fopen_utf8(path.c_str(), "wbx");
    if (file == nullptr)
        return errno == EEXIST ? 1 : -1;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        remove_utf8(path.c_str());
        return -1;
    }
    return 0;
}

int WriteDocumentElement(const std::string& path, xercesc::DOMImplementation* implementation,
                         xercesc::DOMDocument* document)
{
    std::string text;
    if (!SerializeRootElement(implementation, document, text))
        return -1;
    return WriteNewFile(path, text);
}

int DeliveryFailed(std::string* failure, const std::string& path)
{
    const int reason = errno;
    if (failure)
        *failure = path + ": " + std::strerror(reason);
    return -1;
}

int DeliverToHotFolder(xercesc::DOMImplementation* implementation, xercesc::DOMDocument* document,
                       const std::string& folder, const std::string& baseName, std::string* failure)
{
    if (!IsDeliverableName(baseName)) {
        errno = EINVAL;
        return DeliveryFailed(failure, JoinPath(folder, baseName));
    }
    if (EnsureFolder(folder) != 0)
        return DeliveryFailed(failure, folder);
    const std::string cold = JoinPath(folder, "cold");
    if (EnsureFolder(cold) != 0)
        return DeliveryFailed(failure, cold);
    std::string text;
    if (!SerializeRootElement(implementation, document, text)) {
        errno = EINVAL;
        return DeliveryFailed(failure, folder);
    }
    // The cold file is a temporary file of the creator, written through its descriptor, so that
    // one an interrupted delivery leaves behind is recognised and cleared by the next delivery.
    Tollomir::RemoveStaleTemporaryFiles(cold);
    const std::string coldTarget = JoinPath(cold, baseName + ".xml");
    Tollomir::TemporaryEntry coldFile = Tollomir::CreateTemporaryFile(coldTarget);
    if (!coldFile)
        return DeliveryFailed(failure, coldTarget);
    if (WriteWhole(coldFile.Descriptor(), text) != 0)
        return DeliveryFailed(failure, coldFile.Path());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string hotPath = UniqueFileName(folder, baseName, "xml");
        if (coldFile.MoveTo(hotPath, false) == 0)
            return 0;
        DeliveryFailed(failure, hotPath);
        // Another writer took the name after it was chosen: choose again. A folder of that name
        // (taken as free by the choice) or any other failure ends the delivery.
        if (errno != EEXIST || IsFolder(hotPath))
            break;
    }
    // The ticket stays in "cold" under its own name.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        if (coldFile.MoveTo(UniqueFileName(cold, baseName, "xml"), false) == 0 || errno != EEXIST)
            break;
    }
    return -1;
}

} // namespace Quentic
