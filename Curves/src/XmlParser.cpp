// The library's DOM parser set-up and its error reporter.
#include "XmlParser.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <algorithm>
#include <string>

#include <NumberText/NumberText.h>

#include "Log.h"
#include "XmlDom.h"
#include "strategy/XmlProlog.h"

namespace Sarnith {

namespace {

void Report(int severity, const xercesc::SAXParseException& exception)
{
    LogMessage(LOG_FAILURE, severity,
               "XML parse exception, line " + std::to_string(exception.getLineNumber()) + ", column " +
                   std::to_string(exception.getColumnNumber()) +
                   ", message: " + FromXMLText(exception.getMessage()));
}

// Every external entity and external DTD subset resolves to nothing: documents are read from
// their own bytes only, never from files or the network.
class NoExternalEntities : public xercesc::EntityResolver {
public:
    xercesc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override
    {
        static const XMLByte empty[1] = {0};
        return new xercesc::MemBufInputSource(empty, 0, "external");
    }
};

// The parser with the objects it refers to but does not own.
class SafeDOMParser : public xercesc::XercesDOMParser {
public:
    SafeDOMParser()
    {
        // Bounds entity expansion inside the internal DTD subset.
        security.setEntityExpansionLimit(1000);
        setSecurityManager(&security);
        setEntityResolver(&resolver);
    }

private:
    xercesc::SecurityManager security;
    NoExternalEntities resolver;
};

} // namespace

void DOMTreeErrorReporter::warning(const xercesc::SAXParseException& exception)
{
    if (firstError)
        return;
    sawErrors = true;
    Report(SARNITH_SEVERITY_WARNING, exception);
}

void DOMTreeErrorReporter::error(const xercesc::SAXParseException& exception)
{
    Keep(exception);
}

void DOMTreeErrorReporter::fatalError(const xercesc::SAXParseException& exception)
{
    Keep(exception);
}

void DOMTreeErrorReporter::resetErrors()
{
    sawErrors = false;
    firstError.reset();
}

void DOMTreeErrorReporter::Keep(const xercesc::SAXParseException& exception)
{
    if (firstError)
        return;
    sawErrors = true;
    Report(SARNITH_SEVERITY_ERROR, exception);
    firstError = std::make_unique<xercesc::SAXParseException>(exception);
}

void DOMTreeErrorReporter::ThrowFirstError() const
{
    if (firstError)
        throw xercesc::SAXParseException(*firstError);
}

std::unique_ptr<xercesc::XercesDOMParser> CreateXMLParser(bool validate, DOMTreeErrorReporter& reporter)
{
    auto parser = std::make_unique<SafeDOMParser>();
    parser->setValidationScheme(validate ? xercesc::XercesDOMParser::Val_Always
                                         : xercesc::XercesDOMParser::Val_Never);
    parser->setDoNamespaces(false);
    parser->setDoSchema(false);
    parser->setLoadExternalDTD(false);
    parser->setDisableDefaultEntityResolution(true);
    parser->setCreateEntityReferenceNodes(false);
    parser->setErrorHandler(&reporter);
    return parser;
}

namespace {

// The deepest element nesting below the node, walked without recursion; stops counting once
// the limit is passed.
int ElementDepth(const xercesc::DOMNode* top)
{
    int depth = 0;
    int deepest = 0;
    const xercesc::DOMNode* node = top ? top->getFirstChild() : nullptr;
    // depth: the element ancestors of node below top.
    while (node && deepest <= kMaxXMLDepth) {
        const bool element = node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE;
        if (element)
            deepest = std::max(deepest, depth + 1);
        if (element && node->getFirstChild()) {
            ++depth;
            node = node->getFirstChild();
            continue;
        }
        while (node && !node->getNextSibling()) {
            node = node->getParentNode();
            if (node == top || !node)
                return deepest;
            --depth;
        }
        node = node ? node->getNextSibling() : nullptr;
    }
    return deepest;
}

} // namespace

void ParseXMLBuffer(xercesc::XercesDOMParser& parser, const char* bytes, size_t size)
{
    // Documents are read from their own bytes only. One that names an external DTD subset is
    // refused before the parser sees it: while validating, the parser would fetch the subset
    // (through the resolver, as nothing) and loses the declarations it makes for it.
    if (ScanXmlProlog(bytes, size).externalSubset)
        throw xercesc::SAXParseException(
            ToXMLText("a document that refers to an external DTD is not read").c_str(), nullptr, nullptr, 0, 0);
    // The DOM parser never resets its error handler itself: each parse starts without errors.
    auto* reporter = dynamic_cast<DOMTreeErrorReporter*>(parser.getErrorHandler());
    if (reporter)
        reporter->resetErrors();
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), size, "memory");
    parser.parse(source);
    if (reporter)
        reporter->ThrowFirstError();
    if (ElementDepth(parser.getDocument()) > kMaxXMLDepth) {
        const std::string message =
            "the document nests elements deeper than " + std::to_string(kMaxXMLDepth) + " levels";
        throw xercesc::SAXParseException(ToXMLText(message).c_str(), nullptr, nullptr, 0, 0);
    }
}

} // namespace Sarnith
