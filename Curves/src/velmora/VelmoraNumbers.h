// The numbers of the Velmora tree. Every attribute the strategy reads as a number holds one number
// by the rule of curve files (FileNumber.h): a ruling's "lpi", an angle's "degrees" and its
// "modulo", and a press-curve leaf's "minimum", "maximum", "keep0" and "keep100" are decimal
// fractions; a press-curve leaf's "midpoint", "shapeHL" and "shapeSH" are whole numbers. An empty
// text reads 0 (in a press-curve leaf's name too, so that an empty minimum does not take the
// maximum's place). A file that breaks the rule is refused when it is read (the strategy's status
// for a bad file, -1, and a line naming the file, the node, the attribute and the text); an edit
// that would write such a value is refused with -1 and leaves the tree as it was.
#pragma once

#include <string>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>

namespace Sarnith {
namespace velmora {

// The first attribute at or below the element that breaks the rule, described as "attribute
// minimum of CVCurve below ink \"process\" \"Cyan\" holds \"0,05\", not one finite number"; empty
// when every number holds.
std::string FirstRefusedNumber(const xercesc::DOMElement* element);

// Whether the value may be written into the attribute of an element of that tag (true for an
// attribute the strategy does not read as a number). refusal receives the line that says why not.
bool TakesNumberText(const std::string& tag, const std::string& attribute, const std::string& value,
                     std::string& refusal);
// The same for the values of a press-curve leaf in their order (series, midpoint, minimum, maximum,
// then keep0, shapeHL, keep100, shapeSH when eight or more are given).
bool TakesPressCurveValues(const std::vector<std::string>& values, std::string& refusal);

// A press-curve leaf's value text as its name carries it: without the blanks around it, "0" for
// an empty text.
std::string PressCurveValueText(const std::string& text);

// The number of a text that holds one by the rule (0 for an empty text); NaN for any other text,
// so that it equals and matches no number.
double ReadNumber(const std::string& text);

} // namespace velmora
} // namespace Sarnith
