// XML tickets and replies on their way into a hot folder: the string holder of the XML library,
// the document writer, and the delivery that writes a file whole into the folder's "cold"
// subfolder and then moves it in by a rename that never replaces a file.
#pragma once

#include <memory>
#include <string>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMImplementation;
XERCES_CPP_NAMESPACE_END

namespace Quentic {

// A string of the XML library (UTF-16) with a shared owner that releases it through the library.
class TranscodedXmlString {
public:
    // Takes text over as it is (null stays null).
    explicit TranscodedXmlString(XMLCh* text);
    // The XML-library form of UTF-8 text; null for text that is not valid UTF-8.
    explicit TranscodedXmlString(const std::string& utf8);

    const XMLCh* get() const { return m_text.get(); }
    bool valid() const { return m_text != nullptr; }

private:
    std::shared_ptr<XMLCh> m_text;
};

// Holds the XML library initialised for as long as it lives (the library counts its users).
class XmlPlatformUse {
public:
    explicit XmlPlatformUse(int logHandle = -1);
    ~XmlPlatformUse();
    XmlPlatformUse(const XmlPlatformUse&) = delete;
    XmlPlatformUse& operator=(const XmlPlatformUse&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

// A DOM document with one root element, released when the holder goes.
class TicketDocument {
public:
    // Creates the document; throws std::runtime_error when a name is not valid text.
    explicit TicketDocument(const std::string& rootName);
    ~TicketDocument();
    TicketDocument(const TicketDocument&) = delete;
    TicketDocument& operator=(const TicketDocument&) = delete;

    xercesc::DOMImplementation* Implementation() const { return m_implementation; }
    xercesc::DOMDocument* Document() const { return m_document; }
    xercesc::DOMElement* Root() const;
    // A new element appended to parent.
    xercesc::DOMElement* Append(xercesc::DOMElement* parent, const std::string& name);
    // Throws std::runtime_error for text that is not valid UTF-8.
    static void Set(xercesc::DOMElement* element, const std::string& name, const std::string& value);

private:
    xercesc::DOMImplementation* m_implementation = nullptr;
    xercesc::DOMDocument* m_document = nullptr;
};

// True when name can be the base name of a file in the hot folder: not empty, not "." or "..",
// and without "/", "\" or a control character.
bool IsDeliverableName(const std::string& name);

// The document's root element and its content, pretty-printed, as UTF-8 (no XML declaration, no
// byte-order mark). False when the XML library cannot serialise it.
bool SerializeRootElement(xercesc::DOMImplementation* implementation, xercesc::DOMDocument* document,
                          std::string& text);
// Writes text through fd from its position and syncs it: 0, or -1 with errno.
int WriteWhole(int fd, const std::string& text);
// Creates the file path, which must not exist yet, and writes text into it; every write, the
// sync and the close are checked, and a file cut short is removed. 0; 1 when path already
// exists; -1 otherwise.
int WriteNewFile(const std::string& path, const std::string& text);
// Serialises the document into a new file at path: 0, 1 (path exists) or -1.
int WriteDocumentElement(const std::string& path, xercesc::DOMImplementation* implementation,
                         xercesc::DOMDocument* document);

// Writes the document as baseName.xml into folder's "cold" subfolder (folder must exist), then
// moves it into folder under the first free name of baseName (" (2)", " (3)", ... appended) by a
// rename that never replaces a file; a name that another writer takes in between is passed over.
// 0 when the file lies in folder; -1 otherwise: nothing reaches folder, and a file that could
// not be moved stays in "cold"; failure (when given) then names the path that failed and the
// system's reason.
int DeliverToHotFolder(xercesc::DOMImplementation* implementation, xercesc::DOMDocument* document,
                       const std::string& folder, const std::string& baseName, std::string* failure = nullptr);
// "<path>: " and the system's reason for errno, into failure when given; -1.
int DeliveryFailed(std::string* failure, const std::string& path);

} // namespace Quentic
