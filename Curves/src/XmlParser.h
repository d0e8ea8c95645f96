// DOM parsing from memory with the library's error handler, never reaching outside the document.
#pragma once

#include <cstddef>
#include <memory>

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>

namespace Sarnith {

// The parser's error handler: logs warnings (severity Warning) and the first error (Error) as
// "XML parse exception, line L, column C, message: ..." and keeps that error, which
// ParseXMLBuffer throws once the parse is over. Nothing is thrown through the scanner: it ends
// the parse at a fatal error by itself and frees what it was building; after the first error
// nothing more is logged.
class DOMTreeErrorReporter : public xercesc::ErrorHandler {
public:
    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;
    void resetErrors() override;
    bool getSawErrors() const { return sawErrors; }
    // Throws the first error kept since the last reset, if any.
    void ThrowFirstError() const;

private:
    void Keep(const xercesc::SAXParseException& exception);

    bool sawErrors = false;
    std::unique_ptr<xercesc::SAXParseException> firstError;
};

// A DOM parser that loads no external DTD or entity and opens no connection; validate turns DTD
// validation against the document's own (internal) DTD on. The reporter must outlive the parser.
std::unique_ptr<xercesc::XercesDOMParser> CreateXMLParser(bool validate, DOMTreeErrorReporter& reporter);
// Deepest element nesting a document may have. The tree walks over strategy documents recurse
// along it, so a deeper document is refused as a parse error before anything walks it.
constexpr int kMaxXMLDepth = 256;

// Parses size bytes from memory into the parser's document; exceptions reach the caller: the
// first parse error the parser's DOMTreeErrorReporter kept, a document that names an external
// DTD subset and one nested deeper than kMaxXMLDepth elements, as a SAXParseException.
void ParseXMLBuffer(xercesc::XercesDOMParser& parser, const char* bytes, size_t size);

} // namespace Sarnith
