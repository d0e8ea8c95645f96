// Reading the XML form: a walk over the parsed document. Only meaningful nodes count (elements
// with attributes or children); white space from pretty printing, comments and empty elements
// are passed over, so an empty group reads as absent.
#include "ReaderWriterXml.h"

#include <Marbolin/SafeDOMParser.h>
#include <Marbolin/XmlString.h>
#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Kastrel {

const char kXmlArchiveRoot[] = "Devicemanager-Archive";

namespace {

// Archives hold one device history or the stations list; anything near this is no archive.
constexpr std::size_t kMaxArchiveBytes = 64u * 1024u * 1024u;
constexpr unsigned kMaxArchiveDepth = 64;

bool meaningful(const xercesc::DOMNode* node)
{
    return node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE && (node->hasAttributes() || node->hasChildNodes());
}

// node itself if it counts, else the first following sibling that does.
xercesc::DOMElement* nextMeaningful(xercesc::DOMNode* node)
{
    for (; node; node = node->getNextSibling()) {
        if (meaningful(node))
            return static_cast<xercesc::DOMElement*>(node);
    }
    return nullptr;
}

bool readWholeFile(const char* fileName, std::string& bytes)
{
    FILE* file = fopen_regular_utf8(fileName);
    if (!file)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, n);
        if (bytes.size() > kMaxArchiveBytes) {
            ok = false;
            break;
        }
        if (n < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    return ok;
}

// The integer at the start of text as atoi reads it (0 when there is none), kept in range.
int leadingInt(const std::string& text)
{
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

TReaderXML::TReaderXML(const char* fileName)
{
    std::string bytes;
    if (!fileName || !readWholeFile(fileName, bytes) || bytes.empty()) {
        m_error = 1;
        return;
    }
    try {
        Marbolin::ParseLimits limits;
        limits.maxBytes = kMaxArchiveBytes;
        limits.maxDepth = kMaxArchiveDepth;
        m_parser = std::make_unique<Marbolin::SafeDOMParser>(limits);
        if (m_parser->parse(bytes))
            m_document = m_parser->document();
        else
            m_error = 1;
    } catch (...) {
        m_error = 1;
    }
}

TReaderXML::~TReaderXML() = default;

int TReaderXML::OpenBracket(const char*)
{
    if (m_error || !m_document)
        return 0;
    if (m_depth < 0) {
        xercesc::DOMElement* root = m_document->getDocumentElement();
        if (!root)
            return 0;
        m_depth = 0;
        m_parents.push_back(root);
        m_current = nextMeaningful(root->getFirstChild());
        return 1;
    }
    if (!m_current || !m_current->getFirstChild())
        return 0;
    m_parents.push_back(m_current);
    ++m_depth;
    m_current = nextMeaningful(m_current->getFirstChild());
    return 1;
}

int TReaderXML::CloseBracket()
{
    if (m_error || m_depth < 0 || m_current || m_parents.empty())
        return 0;
    // The group element (or the root) becomes the current node; SkipField moves past it.
    m_current = m_parents.back();
    m_parents.pop_back();
    --m_depth;
    return 1;
}

int TReaderXML::ReadName(char* buffer)
{
    if (!buffer)
        return -1;
    buffer[0] = '\0';
    if (m_error || !m_current)
        return -1;
    const std::string name = XMLToUtf8String(m_current->getTagName());
    if (name.empty() || name.size() > kMaxNameLength)
        return -1;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return 0;
}

int TReaderXML::ReadString(std::string& value, bool decode)
{
    if (m_error || !m_current)
        return -1;
    static const XMLCh kValue[] = {u'v', u'a', u'l', u'u', u'e', 0};
    const std::string text = XMLToUtf8String(m_current->getAttribute(kValue));
    value = decode ? DecodeIllegalCharacters(text) : text;
    SkipField();
    return 0;
}

int TReaderXML::ReadInt(int* value)
{
    if (!value)
        return -1;
    std::string text;
    if (ReadString(text, false) != 0)
        return -1;
    *value = leadingInt(text);
    return 0;
}

int TReaderXML::ReadDouble(double* value)
{
    if (!value)
        return 1;
    std::string text;
    if (ReadString(text, false) != 0)
        return 1;
    const double v = NumberText::atof(text.c_str());
    if (!std::isfinite(v))
        return 1;
    *value = v;
    return 0;
}

int TReaderXML::ReadDate(std::tm* date)
{
    if (!date)
        return -1;
    std::string text;
    if (ReadString(text, false) != 0)
        return -1;
    int v[9];
    if (str_int_from_itemstr(text.c_str(), 9, v) != 9)
        return -1;
    setDateFields(date, v);
    return 0;
}

int TReaderXML::SkipField()
{
    if (m_error || !m_current)
        return -1;
    m_current = nextMeaningful(m_current->getNextSibling());
    return 0;
}

} // namespace Kastrel
