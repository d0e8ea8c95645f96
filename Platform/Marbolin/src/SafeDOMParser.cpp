// The hardened DOM parser: external entities and DTDs resolve to nothing, so the parser never
// opens a file or a connection; the security manager bounds entity expansion; a depth count on
// the element events refuses deep nesting before the tree grows.
#include <Marbolin/SafeDOMParser.h>

#include <Marbolin/XmlString.h>

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

namespace Marbolin {

namespace {

// Raised by the depth count; ends the scan.
struct TooDeep {
};
// Raised by the attribute count, before the element's attributes go into the tree.
struct TooManyAttributes {
};

class NoExternalEntities : public xercesc::EntityResolver {
public:
    xercesc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override
    {
        static const XMLByte empty[1] = {0};
        return new xercesc::MemBufInputSource(empty, 0, "external");
    }
};

// Records the first fatal or validity error; warnings are ignored. Nothing is thrown from
// here: the scanner ends the parse at a fatal error by itself and cleans up after it, and a
// validity error fails the parse once it is over.
class FirstErrorHandler : public xercesc::ErrorHandler {
public:
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException& e) override { record(e); }
    void fatalError(const xercesc::SAXParseException& e) override { record(e); }
    void resetErrors() override
    {
        message.clear();
        failed = false;
    }

    std::string message;
    bool failed = false;

private:
    void record(const xercesc::SAXParseException& e)
    {
        if (failed)
            return;
        failed = true;
        message = "line " + std::to_string(e.getLineNumber()) + ", column " + std::to_string(e.getColumnNumber()) +
                  ": " + XMLToUtf8String(e.getMessage());
    }
};

class DepthLimitedParser : public xercesc::XercesDOMParser {
public:
    DepthLimitedParser(unsigned maxDepth, unsigned maxAttributes) : m_maxDepth(maxDepth), m_maxAttributes(maxAttributes)
    {
    }

    void startElement(const xercesc::XMLElementDecl& decl, const unsigned int urlId, const XMLCh* const prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, const XMLSize_t count,
                      const bool isEmpty, const bool isRoot) override
    {
        if (m_depth + 1 > m_maxDepth)
            throw TooDeep();
        if (count > m_maxAttributes)
            throw TooManyAttributes();
        if (!isEmpty)
            ++m_depth;
        xercesc::XercesDOMParser::startElement(decl, urlId, prefix, attributes, count, isEmpty, isRoot);
    }

    void endElement(const xercesc::XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const prefix) override
    {
        if (m_depth > 0)
            --m_depth;
        xercesc::XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
    }

    void resetDepth() { m_depth = 0; }

private:
    unsigned m_maxDepth;
    unsigned m_maxAttributes;
    unsigned m_depth = 0;
};

} // namespace

struct SafeDOMParser::Impl {
    explicit Impl(const ParseLimits& l) : limits(l), parser(l.maxDepth, l.maxAttributes)
    {
        security.setEntityExpansionLimit(l.maxEntityExpansions);
        parser.setSecurityManager(&security);
        parser.setEntityResolver(&resolver);
        parser.setErrorHandler(&errors);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setCreateEntityReferenceNodes(false);
        parser.setDoNamespaces(false);
        parser.setDoSchema(false);
        parser.setValidationScheme(l.validateInternalDtd ? xercesc::XercesDOMParser::Val_Always
                                                         : xercesc::XercesDOMParser::Val_Never);
    }

    ParseLimits limits;
    xercesc::SecurityManager security;
    NoExternalEntities resolver;
    FirstErrorHandler errors;
    DepthLimitedParser parser;
    std::string message;
    bool parsed = false;
};

SafeDOMParser::SafeDOMParser(const ParseLimits& limits) : m_impl(std::make_unique<Impl>(limits)) {}

SafeDOMParser::~SafeDOMParser() = default;

bool SafeDOMParser::parse(const char* bytes, std::size_t size)
{
    Impl& d = *m_impl;
    d.parsed = false;
    d.message.clear();
    d.errors.resetErrors();
    d.parser.resetDepth();
    if (!bytes) {
        d.message = "no input";
        return false;
    }
    if (size > d.limits.maxBytes) {
        d.message = "document of " + std::to_string(size) + " bytes is larger than the limit of " +
                    std::to_string(d.limits.maxBytes);
        return false;
    }
    try {
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), size, "memory");
        d.parser.parse(source);
        if (d.errors.failed || d.parser.getErrorCount() > 0) {
            d.message = d.errors.message.empty() ? std::string("parse error") : d.errors.message;
        } else if (!d.parser.getDocument() || !d.parser.getDocument()->getDocumentElement()) {
            d.message = "no document element";
        } else {
            d.parsed = true;
        }
    } catch (const xercesc::SAXParseException&) {
        d.message = d.errors.message.empty() ? std::string("parse error") : d.errors.message;
    } catch (const TooDeep&) {
        d.message = "elements nested deeper than " + std::to_string(d.limits.maxDepth);
    } catch (const TooManyAttributes&) {
        d.message = "an element with more than " + std::to_string(d.limits.maxAttributes) + " attributes";
    } catch (const xercesc::OutOfMemoryException&) {
        d.message = "out of memory";
    } catch (const xercesc::XMLException& e) {
        d.message = XMLToUtf8String(e.getMessage());
    } catch (const xercesc::DOMException& e) {
        d.message = XMLToUtf8String(e.getMessage());
    } catch (const std::exception& e) {
        d.message = e.what();
    } catch (...) {
        d.message = "parse failed";
    }
    if (!d.parsed) {
        if (d.message.empty())
            d.message = "parse failed";
        d.parser.resetDocumentPool();
    }
    return d.parsed;
}

xercesc::DOMDocument* SafeDOMParser::document() const
{
    return m_impl->parsed ? m_impl->parser.getDocument() : nullptr;
}

xercesc::DOMDocument* SafeDOMParser::adoptDocument()
{
    if (!m_impl->parsed)
        return nullptr;
    m_impl->parsed = false;
    return m_impl->parser.adoptDocument();
}

const std::string& SafeDOMParser::errorMessage() const
{
    return m_impl->message;
}

} // namespace Marbolin
