// Writing the XML form: the document is built in memory and Finish saves it pretty printed,
// as UTF-8 with LF line ends and without an XML declaration.
#include "ReaderWriterXml.h"

#include "TargetFile.h"
#include "XmlSerializer.h"

#include <Marbolin/XmlString.h>
#include <NumberText/NumberText.h>

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cmath>

namespace Kastrel {

namespace {

// An XML-library string made from UTF-8, released when it goes out of scope.
class XmlText {
public:
    explicit XmlText(const std::string& utf8) : m_text(XMLFromUtf8String(utf8)) {}
    ~XmlText() { xercesc::XMLString::release(&m_text); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
    const XMLCh* get() const { return m_text; }
    explicit operator bool() const { return m_text != nullptr; }

private:
    XMLCh* m_text;
};

const XMLCh kValue[] = {u'v', u'a', u'l', u'u', u'e', 0};
const XMLCh kComment[] = {u'c', u'o', u'm', u'm', u'e', u'n', u't', 0};
const XMLCh kLS[] = {u'L', u'S', 0};

} // namespace

TWriterXML::TWriterXML(const char* fileName)
{
    if (!fileName || !*fileName || !CanMakeFile(fileName)) {
        m_error = 1;
        return;
    }
    m_fileName = fileName;
    try {
        m_implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(kLS);
        const XmlText root(kXmlArchiveRoot);
        if (!m_implementation || !root) {
            m_error = 1;
            return;
        }
        m_document = m_implementation->createDocument(nullptr, root.get(), nullptr);
        m_parents.push_back(m_document->getDocumentElement());
    } catch (...) {
        m_error = 1;
    }
}

TWriterXML::~TWriterXML()
{
    if (m_document)
        m_document->release();
}

xercesc::DOMElement* TWriterXML::append(const char* name)
{
    if (m_error || m_finished || !name || !*name || m_parents.empty())
        return nullptr;
    const XmlText tag(name);
    if (!tag)
        return nullptr;
    try {
        xercesc::DOMElement* element = m_document->createElement(tag.get());
        m_parents.back()->appendChild(element);
        return element;
    } catch (const xercesc::DOMException&) {
        return nullptr; // not an XML name
    } catch (...) {
        return nullptr;
    }
}

int TWriterXML::BeginGroup(const char* name)
{
    xercesc::DOMElement* group = append(name);
    if (!group)
        return -1;
    m_parents.push_back(group);
    ++m_depth;
    return 0;
}

int TWriterXML::EndGroup()
{
    if (m_error || m_depth < 1)
        return -1;
    m_parents.pop_back();
    --m_depth;
    return 0;
}

int TWriterXML::WriteString(const char* name, const std::string& value, bool encode, const char* comment)
{
    if (m_error || m_finished)
        return -1;
    const XmlText text(encode ? EncodeIllegalCharacters(value) : value);
    const bool withComment = comment && *comment;
    const XmlText note(withComment ? comment : "");
    if (!text || !note || !IsXmlText(value) || (withComment && !IsXmlText(comment)))
        return -1; // not UTF-8, or not representable in XML 1.0
    xercesc::DOMElement* element = append(name);
    if (!element)
        return -1;
    try {
        element->setAttribute(kValue, text.get());
        if (withComment)
            element->setAttribute(kComment, note.get());
    } catch (...) {
        m_parents.back()->removeChild(element);
        return -1;
    }
    return 0;
}

int TWriterXML::WriteInt(const char* name, int value, const char* comment)
{
    return WriteString(name, NumberText::format("%d", value), false, comment);
}

int TWriterXML::WriteDouble(const char* name, double value, const char* comment)
{
    if (!std::isfinite(value))
        return -1;
    return WriteString(name, NumberText::format("%f", value), false, comment);
}

int TWriterXML::WriteDate(const char* name, const std::tm* date)
{
    if (!date)
        return -1;
    const std::string value =
        NumberText::format("%d %d %d %d %d %d %d %d %d", date->tm_sec, date->tm_min, date->tm_hour, date->tm_mday,
                           date->tm_mon, date->tm_year, date->tm_wday, date->tm_yday, date->tm_isdst);
    const std::string comment =
        NumberText::format("%02d:%02d:%02d %02d-%02d-%04d", date->tm_hour, date->tm_min, date->tm_sec,
                           date->tm_mday, date->tm_mon + 1, date->tm_year + 1900);
    return WriteString(name, value, false, comment.c_str());
}

int TWriterXML::CopyField(const char*, TReader* reader)
{
    if (m_error || m_finished || !reader || !reader->IsXML() || m_parents.empty())
        return -1;
    auto* source = dynamic_cast<TReaderXML*>(reader);
    if (!source || !source->CurrentElement())
        return -1;
    try {
        xercesc::DOMNode* copy = m_document->importNode(source->CurrentElement(), true);
        m_parents.back()->appendChild(copy);
    } catch (...) {
        return -1;
    }
    source->SkipField();
    return 0;
}

std::string TWriterXML::Text() const
{
    if (!m_document)
        return std::string();
    try {
        return SerializeElement(m_document->getDocumentElement());
    } catch (...) {
        return std::string();
    }
}

int TWriterXML::Finish()
{
    if (m_error || m_finished || !m_document)
        return -1;
    m_finished = true;
    const std::string text = Text();
    if (text.empty())
        return -1;
    return SaveFile(m_fileName, text);
}

} // namespace Kastrel
