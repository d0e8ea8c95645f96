// The exact text of an XML archive: the root element and its fields, two blanks of indent per
// level, one element per line, LF line ends, UTF-8, no declaration.
#pragma once

#include <string>

#include <xercesc/dom/DOMElement.hpp>

namespace Kastrel {

// An element with everything below it. Attributes come "value" first, then "comment", then any
// others; text that is only white space (pretty printing read back) and comments are left out.
std::string SerializeElement(const xercesc::DOMElement* element);

// Whether text can be an attribute value of an XML 1.0 document (no control characters other
// than tab, line feed and carriage return).
bool IsXmlText(const std::string& utf8);

} // namespace Kastrel
