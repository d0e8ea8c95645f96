// The DOM parser for documents from files and peers: it reads the document's own bytes only
// (no external DTD or entity, no file or network access), bounds entity expansion, element
// nesting, attributes per element and input size, and reports every failure instead of throwing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <xercesc/dom/DOMDocument.hpp>

#include <Marbolin/Marbolin_export.h>

namespace Marbolin {

struct ParseLimits {
    std::size_t maxBytes = 64u * 1024u * 1024u; // larger input is refused unparsed
    unsigned maxDepth = 256;                    // elements nested deeper are refused
    unsigned maxEntityExpansions = 1000;        // expansions of internal entities
    unsigned maxAttributes = 4096;              // elements with more attributes are refused
    // Validate against the document type the document carries in its internal subset.
    bool validateInternalDtd = false;
};

class MARBOLIN_EXPORT SafeDOMParser {
public:
    explicit SafeDOMParser(const ParseLimits& limits = ParseLimits());
    ~SafeDOMParser();
    SafeDOMParser(const SafeDOMParser&) = delete;
    SafeDOMParser& operator=(const SafeDOMParser&) = delete;

    // Parses size bytes from memory (UTF-8 unless the document declares otherwise). true when
    // the document is well formed and within the limits; it is then held by the parser. On
    // failure there is no document and errorMessage() tells why.
    bool parse(const char* bytes, std::size_t size);
    bool parse(const std::string& bytes) { return parse(bytes.data(), bytes.size()); }

    // The parsed document, owned by the parser (valid until the next parse or destruction).
    xercesc::DOMDocument* document() const;
    // Takes the document over; the caller releases it with release().
    xercesc::DOMDocument* adoptDocument();
    const std::string& errorMessage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Marbolin
