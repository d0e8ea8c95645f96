// The XML strategy base: document ownership, parsing, writing, version and child searches.
#include "strategy/XMLStrategyBase.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <Sarnith/ResourceMgr.h>

#include "FileNumber.h"
#include "Log.h"
#include "XmlDom.h"
#include "XmlInit.h"
#include "XmlParser.h"
#include "strategy/DocumentDate.h"
#include "strategy/ExternalEntityGuard.h"
#include "strategy/TextCompare.h"
#include "strategy/XmlProlog.h"

namespace Sarnith {

using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const size_t kDeclarationLength = sizeof(kDeclaration) - 1;

bool IsElement(const DOMNode* node)
{
    return node && node->getNodeType() == DOMNode::ELEMENT_NODE;
}

// The attribute text of an element that has attributes; false when it lacks this one.
bool AttributeOf(const DOMElement* element, const char* name, std::string& value)
{
    if (!HasAttribute(element, name))
        return false;
    value = GetAttribute(element, name);
    return true;
}

bool Matches(const DOMElement* element, const char* name, const char* value, bool& lacking)
{
    std::string text;
    if (!AttributeOf(element, name, text)) {
        lacking = true;
        return false;
    }
    return EqualsNoCase(text, value ? value : "");
}

// Empty when the text, its document type declaration replaced by dtd, parses and validates;
// else the reason.
std::string ViolationOf(const char* text, size_t length, const XmlProlog& prolog, const std::string& dtd)
{
    const std::string replaced = ReplaceDoctype(text, length, prolog, dtd);
    DOMTreeErrorReporter reporter;
    ExternalEntityGuard guard;
    try {
        auto parser = CreateXMLParser(true, reporter);
        parser->setEntityResolver(&guard);
        ParseXMLBuffer(*parser, replaced.c_str(), replaced.size());
        parser->setErrorHandler(nullptr);
        parser->setEntityResolver(nullptr);
        return std::string();
    } catch (const xercesc::SAXParseException& exception) {
        return FromXMLText(exception.getMessage());
    } catch (const xercesc::XMLException& exception) {
        return FromXMLText(exception.getMessage());
    } catch (const xercesc::DOMException& exception) {
        return FromXMLText(exception.getMessage());
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

TXMLStrategyBase::TXMLStrategyBase() : xmlReady(InitializeXML() == 0) {}

TXMLStrategyBase::TXMLStrategyBase(Sarnith_TResourceMgr* manager, const std::string& rootTagName_)
    : xmlReady(InitializeXML() == 0), rootTagName(rootTagName_)
{
    resourceManager = manager;
}

TXMLStrategyBase::TXMLStrategyBase(const char* bytes, Sarnith_TResourceMgr* manager,
                                   const std::string& rootTagName_, bool validate, const std::string& ownDTD)
    : xmlReady(InitializeXML() == 0), rootTagName(rootTagName_)
{
    resourceManager = manager;
    Parse(bytes, validate, ownDTD);
}

TXMLStrategyBase::TXMLStrategyBase(const TXMLStrategyBase& other)
    : TStrategyBase(other), xmlReady(InitializeXML() == 0), rootTagName(other.rootTagName),
      strategyTagName(other.strategyTagName), majorVersion(other.majorVersion), minorVersion(other.minorVersion)
{
    if (other.document) {
        document = static_cast<DOMDocument*>(other.document->cloneNode(true));
        rootElement = document ? document->getDocumentElement() : nullptr;
    }
    changed = 1;
}

TXMLStrategyBase::~TXMLStrategyBase()
{
    ReleaseDocument();
}

void TXMLStrategyBase::ReleaseDocument()
{
    if (parser)
        parser.reset();
    else if (document)
        document->release();
    document = nullptr;
    rootElement = nullptr;
    strategyElement = nullptr;
}

void TXMLStrategyBase::AdoptDocument(DOMDocument* newDocument, DOMElement* newRoot)
{
    ReleaseDocument();
    document = newDocument;
    rootElement = newRoot;
}

bool TXMLStrategyBase::CreateOwnDocument()
{
    xercesc::DOMImplementation* implementation =
        xmlReady ? xercesc::DOMImplementationRegistry::getDOMImplementation(ToXMLText("Core").c_str())
                         : nullptr;
    if (!implementation) {
        LogError("The XML library is not initialised");
        status = -1;
        return false;
    }
    DOMDocument* doc = implementation->createDocument(nullptr, ToXMLText(rootTagName).c_str(), nullptr);
    AdoptDocument(doc, doc->getDocumentElement());
    InitDocument(document, rootElement);
    return true;
}

DOMElement* TXMLStrategyBase::AppendAdministration()
{
    DOMElement* administration = NewElement("administration");
    rootElement->appendChild(administration);
    DOMElement* creationDate = NewElement("creationDate");
    creationDate->appendChild(document->createTextNode(ToXMLText(FormatDocumentDate()).c_str()));
    administration->appendChild(creationDate);
    administration->appendChild(NewElement("modificationDate"));
    DOMElement* annotation = NewElement("annotation");
    annotation->appendChild(document->createTextNode(ToXMLText("").c_str()));
    administration->appendChild(annotation);
    return administration;
}

DOMElement* TXMLStrategyBase::NewElement(const char* name) const
{
    return document->createElement(ToXMLText(name).c_str());
}

void TXMLStrategyBase::Parse(const char* bytes, bool validate, const std::string& ownDTD)
{
    if (!xmlReady) {
        // InitializeXML logged why.
        status = -1;
        return;
    }
    size_t length = bytes ? std::strlen(bytes) : 0;
    XmlProlog prolog = ScanXmlProlog(bytes, length);
    if (prolog.externalSubset) {
        LogError("Error while parsing XML file: a document that refers to an external DTD is not read");
        status = -1;
        return;
    }
    // A validated document is checked against the internal document type it carries, so that
    // compatible newer files load and line numbers are the file's own. One without a document
    // type fails validation. Nothing external is ever loaded (the guard and the resolver).
    (void)ownDTD;
    const char* input = bytes ? bytes : "";
    const size_t inputLength = length;
    DOMTreeErrorReporter reporter;
    ExternalEntityGuard guard;
    try {
        parser = CreateXMLParser(validate, reporter);
        parser->setEntityResolver(&guard);
        // With a grammar the blanks between elements are known to be layout; dropping them keeps
        // the pretty printer from adding more on every save.
        parser->setIncludeIgnorableWhitespace(!validate);
        ParseXMLBuffer(*parser, input, inputLength);
        document = parser->getDocument();
        rootElement = document ? document->getDocumentElement() : nullptr;
        if (guard.WasAsked() || DeclaresExternalContent(document)) {
            LogError("Error while parsing XML file: a document with external entities is not read");
            status = -1;
        } else if (!rootElement) {
            LogError("Error while parsing XML file: no document element");
            status = -1;
        }
    } catch (const xercesc::XMLException& exception) {
        LogError("Error while parsing XML file: " + FromXMLText(exception.getMessage()));
        status = -1;
    } catch (const xercesc::DOMException& exception) {
        LogError("Error while parsing XML file: " + FromXMLText(exception.getMessage()));
        status = -1;
    } catch (const xercesc::SAXParseException& exception) {
        LogError("Error while parsing XML file: " + FromXMLText(exception.getMessage()));
        status = -1;
    } catch (...) {
        LogError("Unknown error while parsing XML file");
        status = -1;
    }
    if (status != 0) {
        document = nullptr;
        rootElement = nullptr;
    }
    if (parser) {
        parser->setErrorHandler(nullptr);
        parser->setEntityResolver(nullptr);
    }
}

bool TXMLStrategyBase::FollowsDeclaration(const char* bytes, const std::string& dtd)
{
    const size_t length = bytes ? std::strlen(bytes) : 0;
    const XmlProlog prolog = ScanXmlProlog(bytes, length);
    const std::string violation = prolog.scanned ? ViolationOf(bytes, length, prolog, dtd) : "not scanned";
    if (violation.empty())
        return true;
    LogError("Error while parsing XML file: the document does not follow the \"" + rootTagName +
             "\" document type of this strategy kind: " + violation);
    status = -1;
    return false;
}

int TXMLStrategyBase::WriteByteStream(char** buffer)
{
    if (!buffer)
        return -1;
    *buffer = nullptr;
    if (!document || !rootElement) {
        LogError("Error while streaming XML DGC strategy to file: no document");
        return -1;
    }
    xercesc::DOMNodeList* dates = document->getElementsByTagName(ToXMLText("modificationDate").c_str());
    DOMNode* date = dates && dates->getLength() > 0 ? dates->item(0) : nullptr;
    if (date && (!KeepsModificationDate() || FromXMLText(date->getTextContent()).empty())) {
        while (DOMNode* child = date->getFirstChild())
            date->removeChild(child)->release();
        date->appendChild(document->createTextNode(ToXMLText(FormatDocumentDate()).c_str()));
    }

    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(ToXMLText("LS").c_str());
    if (!implementation) {
        LogError("Unknown error while streaming XML DGC strategy to file");
        return -1;
    }
    auto* ls = static_cast<xercesc::DOMImplementationLS*>(implementation);
    xercesc::DOMLSSerializer* serializer = ls->createLSSerializer();
    xercesc::MemBufFormatTarget target(1023);
    bool written = false;
    // Released after the try block: a write that throws must not leak it.
    xercesc::DOMLSOutput* output = ls->createLSOutput();
    try {
        xercesc::DOMConfiguration* config = serializer->getDomConfig();
        if (config->canSetParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true))
            config->setParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
        serializer->setNewLine(ToXMLText("\n").c_str());
        output->setByteStream(&target);
        output->setEncoding(ToXMLText("UTF-8").c_str());
        written = serializer->write(rootElement, output);
    } catch (const xercesc::XMLException& exception) {
        LogError("Error while streaming XML DGC strategy to file: " + FromXMLText(exception.getMessage()));
    } catch (const xercesc::DOMException& exception) {
        LogError("Error while streaming XML DGC strategy to file: " + FromXMLText(exception.getMessage()));
    } catch (...) {
        LogError("Unknown error while streaming XML DGC strategy to file");
    }
    output->release();
    if (!written) {
        serializer->release();
        return -1;
    }
    size_t dtdLength = static_cast<size_t>(GetDTDLength());
    // The serializer opens an element written on its own with a line break: the root follows the
    // document type text directly.
    const XMLByte* body = target.getRawBuffer();
    size_t bodyLength = target.getLen();
    while (bodyLength > 0 && (*body == '\n' || *body == '\r')) {
        ++body;
        --bodyLength;
    }
    size_t total = kDeclarationLength + dtdLength + bodyLength;
    // One byte more for the zero GetDTD writes behind its text.
    char* bytes = static_cast<char*>(std::malloc(total + 1));
    if (!bytes) {
        serializer->release();
        LogError("Out of memory");
        return -1;
    }
    std::memcpy(bytes, kDeclaration, kDeclarationLength);
    if (dtdLength > 0)
        GetDTD(bytes + kDeclarationLength);
    std::memcpy(bytes + kDeclarationLength + dtdLength, body, bodyLength);
    serializer->release();
    *buffer = bytes;
    return static_cast<int>(total);
}

void TXMLStrategyBase::GetVersion(int* major, int* minor) const
{
    if (major)
        *major = static_cast<int>(majorVersion);
    if (minor)
        *minor = static_cast<int>(minorVersion);
}

Sarnith_TResource* TXMLStrategyBase::SearchForContext(const Sarnith_TContext& context)
{
    return GetResourceOfNode(SearchNodeForContext(strategyElement, context), context);
}

int TXMLStrategyBase::InitDocument(DOMDocument* doc, DOMElement* root)
{
    if (!doc)
        return -1;
    doc->setXmlVersion(ToXMLText("1.0").c_str());
    doc->setXmlStandalone(true);
    if (root)
        SetAttribute(root, "version", std::to_string(majorVersion) + "." + std::to_string(minorVersion));
    return 0;
}

bool TXMLStrategyBase::CheckFileVersion(const FileVersionRule& rule)
{
    unsigned int major = majorVersion;
    unsigned int minor = minorVersion;
    if (!ReadVersion(rootElement, major, minor))
        return true;
    majorVersion = major;
    minorVersion = minor;
    const std::string version = std::to_string(major) + "." + std::to_string(minor);
    if (major > rule.highestMajor) {
        LogError("Version of the " + rule.fileKind + " file (version " + version +
                 ") is higher than the version this software can handle (version " + rule.handledVersion +
                 ").");
        status = -55;
        if (resourceManager)
            resourceManager->SetLastError(-55);
        return false;
    }
    if (minor > 0) {
        const std::string current =
            rule.currentVersion.empty() ? "" : " (version " + rule.currentVersion + ")";
        LogMessage(LOG_FAILURE, SARNITH_SEVERITY_INFO,
                   "Minor version of the " + rule.minorFileKind + " file (version " + version +
                       ") is higher than the current version of the software" + current + ".");
        LogMessage(LOG_FAILURE, SARNITH_SEVERITY_INFO,
                   "This higher version is compatible and should give correct output.");
        status = -54;
        if (resourceManager)
            resourceManager->SetLastError(-54);
    }
    return true;
}

bool TXMLStrategyBase::ReadVersion(DOMElement*, unsigned int& major, unsigned int& minor)
{
    if (!rootElement || !HasAttribute(rootElement, "version"))
        return false;
    std::string text = GetAttribute(rootElement, "version");
    size_t pos = 0;
    auto number = [&](unsigned int& out) {
        size_t begin = pos;
        unsigned long value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && value < 100000000ul)
            value = value * 10 + static_cast<unsigned long>(text[pos++] - '0');
        if (pos == begin)
            return false;
        out = static_cast<unsigned int>(value);
        return true;
    };
    unsigned int readMajor = major;
    unsigned int readMinor = minor;
    if (!number(readMajor))
        return false;
    if (pos < text.size()) {
        ++pos;
        number(readMinor);
    }
    major = readMajor;
    minor = readMinor;
    return true;
}

Sarnith_TResource* TXMLStrategyBase::GetResourceOfNode(DOMElement*, const Sarnith_TContext&)
{
    return nullptr;
}

bool TXMLStrategyBase::SetStrategyElement(const std::string& tagName)
{
    strategyTagName = tagName;
    if (!document)
        return false;
    xercesc::DOMNodeList* list = document->getElementsByTagName(ToXMLText(tagName).c_str());
    if (!list || list->getLength() == 0)
        return false;
    strategyElement = static_cast<DOMElement*>(list->item(0));
    return true;
}

int TXMLStrategyBase::CompareInks(const char* a, const char* b) const
{
    std::string x = a ? a : "";
    std::string y = b ? b : "";
    if (EqualsNoCase(x, "Cyan"))
        return EqualsNoCase(y, "Cyan") ? 0 : -1;
    if (EqualsNoCase(x, "Magenta")) {
        if (EqualsNoCase(y, "Cyan"))
            return 1;
        return EqualsNoCase(y, "Magenta") ? 0 : -1;
    }
    if (EqualsNoCase(x, "Yellow")) {
        if (EqualsNoCase(y, "Cyan") || EqualsNoCase(y, "Magenta"))
            return 1;
        return EqualsNoCase(y, "Yellow") ? 0 : -1;
    }
    if (EqualsNoCase(y, "Cyan") || EqualsNoCase(y, "Magenta") || EqualsNoCase(y, "Yellow"))
        return 1;
    return EqualsNoCase(x, y) ? 0 : 1;
}

DOMElement* TXMLStrategyBase::FindChildByAttributes(const DOMNode* parent, const char* name1,
                                                    const char* value1, const char* name2, const char* value2,
                                                    const char*, const char*) const
{
    return TXMLStrategyBase::FindChildByAttributes(parent, name1, value1, name2, value2);
}

DOMElement* TXMLStrategyBase::FindChildByAttributes(const DOMNode* parent, const char* name1,
                                                    const char* value1, const char* name2,
                                                    const char* value2) const
{
    bool second = name2 && name2[0];
    for (DOMElement* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child)) {
        if (!child->hasAttributes())
            continue;
        bool lacking = false;
        bool match = Matches(child, name1, value1, lacking);
        if (!lacking && second)
            match = Matches(child, name2, value2, lacking) && match;
        if (lacking)
            return nullptr;
        if (match)
            return child;
    }
    return nullptr;
}

DOMElement* TXMLStrategyBase::FindChildByAttribute(const DOMNode* parent, const char* name,
                                                   double value) const
{
    for (DOMElement* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child)) {
        if (!child->hasAttributes())
            continue;
        std::string text;
        if (!AttributeOf(child, name, text))
            return nullptr;
        // A text that holds no number by the file rule matches none.
        double number = 0.0;
        if (ReadFileNumber(text, number) && std::abs(number - value) < 0.0001)
            return child;
    }
    return nullptr;
}

DOMElement* TXMLStrategyBase::FindChildByAttribute(const DOMNode* parent, const char* name,
                                                   const char* value) const
{
    for (DOMElement* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child)) {
        if (!child->hasAttributes())
            continue;
        bool lacking = false;
        bool match = Matches(child, name, value, lacking);
        if (lacking)
            return nullptr;
        if (match)
            return child;
    }
    return nullptr;
}

DOMElement* TXMLStrategyBase::GetFirstChildElement(const DOMNode* node)
{
    DOMNode* child = node ? node->getFirstChild() : nullptr;
    while (child && !IsElement(child))
        child = child->getNextSibling();
    return static_cast<DOMElement*>(child);
}

DOMElement* TXMLStrategyBase::GetNextSiblingElement(const DOMNode* node)
{
    DOMNode* sibling = node ? node->getNextSibling() : nullptr;
    while (sibling && !IsElement(sibling))
        sibling = sibling->getNextSibling();
    return static_cast<DOMElement*>(sibling);
}

DOMElement* TXMLStrategyBase::GetLastChildElement(const DOMNode* node)
{
    DOMNode* child = node ? node->getLastChild() : nullptr;
    while (child && !IsElement(child))
        child = child->getPreviousSibling();
    return static_cast<DOMElement*>(child);
}

void TXMLStrategyBase::MoveChildren(DOMNode* source, DOMNode* target)
{
    if (!source || !target)
        return;
    while (DOMNode* child = source->getFirstChild())
        target->appendChild(source->removeChild(child));
}

namespace {

void AppendDump(const DOMNode* node, std::string& dump)
{
    for (DOMNode* child = node ? node->getFirstChild() : nullptr; child; child = child->getNextSibling()) {
        if (IsElement(child)) {
            dump += "\n<" + FromXMLText(child->getNodeName()) + ">";
            xercesc::DOMNamedNodeMap* attributes = child->getAttributes();
            for (XMLSize_t i = 0; attributes && i < attributes->getLength(); ++i) {
                DOMNode* attribute = attributes->item(i);
                dump += "\n " + FromXMLText(attribute->getNodeName()) + "=\"" +
                        FromXMLText(attribute->getNodeValue()) + "\" ";
            }
            AppendDump(child, dump);
        } else if (child->getNodeType() == DOMNode::TEXT_NODE) {
            dump += FromXMLText(child->getNodeValue());
        }
    }
}

} // namespace

// The dump is one debug message of the library log: the library prints nothing.
void TXMLStrategyBase::DumpNode(const DOMNode* node)
{
    if (!IsLogWanted(LOG_DEBUG))
        return;
    std::string dump;
    AppendDump(node, dump);
    LogMessage(LOG_DEBUG, SARNITH_SEVERITY_INFO, dump);
}

} // namespace Sarnith
