// Velmora tree operations: node kinds, sibling order, path IDs, allowed types, made-up values, leaves.
#include <cmath>
#include <cstring>

#include <NumberText/NumberText.h>

#include "Log.h"
#include "VelmoraDom.h"
#include "VelmoraNumbers.h"
#include "VelmoraStrategy.h"
#include "XmlDom.h"
#include "strategy/TextCompare.h"

namespace Sarnith {

using namespace velmora;

namespace {

struct NodeKind {
    const char* tag;
    char letter;
    const char* key;
};

const NodeKind Kinds[5] = {{"ink", 'I', "inkBookName"},
                           {"dotshape", 'D', "name"},
                           {"screenRuling", 'L', "lpi"},
                           {"screenAngle", 'A', "degrees"},
                           {"ct_lw", 'C', "value"}};

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int InkBookRank(const std::string& book)
{
    if (book.empty())
        return 4;
    if (CompareNoCase(book, "process") == 0)
        return 0;
    if (CompareNoCase(book, "pms1000c") == 0)
        return 1;
    if (CompareNoCase(book, "designer") == 0)
        return 2;
    return 3;
}

int DotshapeClass(const std::string& name)
{
    if (CompareNoCase(name, "Other Dotshapes") == 0)
        return 1;
    if (CompareNoCase(name, "undefined") == 0)
        return 2;
    return 0;
}

int CompareNumbers(const DOMElement* a, const DOMElement* b, const char* name)
{
    const double x = ReadNumber(GetAttribute(a, name));
    const double y = ReadNumber(GetAttribute(b, name));
    if (std::fabs(x - y) < 0.0001)
        return 0;
    return x < y ? -1 : 1;
}

unsigned LetterBit(char letter)
{
    const int row = DGC_TVelmoraStrategy::LetterToIndex(letter);
    return row < 0 ? 0u : 1u << row;
}

// The next value of a chain that x is on, or x + 1.
double NextInChains(double x, const double (*chains)[4], int count, int positions)
{
    for (int position = 0; position < positions; ++position)
        for (int chain = 0; chain < count; ++chain)
            if (std::fabs(x - chains[chain][position]) < 0.0001)
                return chains[chain][position + 1];
    return x + 1;
}

} // namespace

int DGC_TVelmoraStrategy::CompareInkNodes(const Element* a, const Element* b) const
{
    const std::string bookA = GetAttribute(a, "inkBookName");
    const std::string bookB = GetAttribute(b, "inkBookName");
    const int rankA = InkBookRank(bookA);
    const int rankB = InkBookRank(bookB);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    const std::string nameA = GetAttribute(a, "inkName");
    const std::string nameB = GetAttribute(b, "inkName");
    switch (rankA) {
    case 0:
        return CompareInks(nameA.c_str(), nameB.c_str());
    case 1:
    case 2:
        return Sign(CompareNoCase(nameA, nameB));
    case 3: {
        const int books = CompareNoCase(bookA, bookB);
        return Sign(books != 0 ? books : CompareNoCase(nameA, nameB));
    }
    default:
        return 0;
    }
}

int DGC_TVelmoraStrategy::CompareDotshapeNodes(const Element* a, const Element* b)
{
    const std::string nameA = GetAttribute(a, "name");
    const std::string nameB = GetAttribute(b, "name");
    const int classA = DotshapeClass(nameA);
    const int classB = DotshapeClass(nameB);
    if (classA != classB)
        return classA < classB ? -1 : 1;
    return classA == 0 ? Sign(CompareNoCase(nameA, nameB)) : 0;
}

int DGC_TVelmoraStrategy::CompareScreenRulingNodes(const Element* a, const Element* b)
{
    return CompareNumbers(a, b, "lpi");
}

int DGC_TVelmoraStrategy::CompareScreenAngleNodes(const Element* a, const Element* b)
{
    return CompareNumbers(a, b, "degrees");
}

int DGC_TVelmoraStrategy::CompareCtLwNodes(const Element* a, const Element* b)
{
    return Sign(CompareNoCase(GetAttribute(a, "value"), GetAttribute(b, "value")));
}

int DGC_TVelmoraStrategy::InsertSorted(Element* node, char letter, Element* parent) const
{
    const int row = LetterToIndex(letter);
    auto compare = [this, row](const Element* a, const Element* b) {
        switch (row) {
        case 0:
            return CompareInkNodes(a, b);
        case 1:
            return CompareDotshapeNodes(a, b);
        case 2:
            return CompareScreenRulingNodes(a, b);
        case 3:
            return CompareScreenAngleNodes(a, b);
        default:
            return CompareCtLwNodes(a, b);
        }
    };
    Element* child = GetFirstChildElement(parent);
    if (child && row < 0)
        return -1;
    for (; child; child = GetNextSiblingElement(child))
        if (compare(child, node) > 0) {
            parent->insertBefore(node, child);
            return 0;
        }
    parent->appendChild(node);
    return 0;
}

char DGC_TVelmoraStrategy::TagToLetter(const std::string& tag)
{
    const int row = TagToIndex(tag);
    return row < 0 ? '\0' : Kinds[row].letter;
}

int DGC_TVelmoraStrategy::TagToIndex(const std::string& tag)
{
    for (int row = 0; row < 5; ++row)
        if (tag == Kinds[row].tag)
            return row;
    return -1;
}

int DGC_TVelmoraStrategy::LetterToIndex(char letter)
{
    for (int row = 0; row < 5; ++row)
        if (letter == Kinds[row].letter)
            return row;
    return -1;
}

std::string DGC_TVelmoraStrategy::GetPathID(const Element* node) const
{
    if (!node)
        return std::string();
    const std::string tag = TagName(node);
    if (tag == StrategyRootName)
        return std::string();
    const xercesc::DOMNode* parent = node->getParentNode();
    const Element* parentElement = parent && parent->getNodeType() == xercesc::DOMNode::ELEMENT_NODE
                                       ? static_cast<const Element*>(parent)
                                       : nullptr;
    if (IsCurveLeafTag(tag))
        return GetPathID(parentElement);
    std::string segment = "<";
    const int row = TagToIndex(tag);
    if (row == 0 && HasAttributes(node))
        segment += GetInkKey(node);
    else if (row > 0 && HasAttributes(node))
        segment += std::string(1, Kinds[row].letter) + "\v" + GetAttribute(node, Kinds[row].key);
    segment += ">";
    return GetPathID(parentElement) + segment;
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::FindNodeByPath(const std::string& pathID) const
{
    return strategyElement ? DescendPath(strategyElement, pathID) : nullptr;
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::DescendPath(Element* node,
                                                                 const std::string& pathID) const
{
    size_t end = pathID.find('>');
    if (pathID.empty() || end == std::string::npos)
        return node;
    // Key values may hold ">" (ink books and names, dot shape names): a segment whose first ">"
    // is not followed by "<" ends before the next selector segment, else at the last ">".
    if (end + 1 < pathID.size() && pathID[end + 1] != '<') {
        size_t pair = pathID.find("><", end);
        while (pair != std::string::npos &&
               !(pair + 3 < pathID.size() && pathID[pair + 2] != '\0' &&
                 std::strchr("IDLAC", pathID[pair + 2]) && pathID[pair + 3] == '\v'))
            pair = pathID.find("><", pair + 1);
        end = pair != std::string::npos ? pair : pathID.rfind('>');
    }
    if (end < 2)
        return nullptr;
    const std::string segment = pathID.substr(1, end - 1);
    const char letter = segment[0];
    const std::string key = segment.size() > 2 ? segment.substr(2) : std::string();
    const std::string rest = pathID.substr(end + 1);
    const int row = LetterToIndex(letter);
    Element* first = GetFirstChildElement(node);
    if (row < 0 || !first || TagName(first) != Kinds[row].tag)
        return nullptr;
    Element* child = nullptr;
    switch (letter) {
    case 'I':
        child = FindInkChild(node, key);
        break;
    case 'D':
        child = FindChildByAttribute(node, "name", key.c_str());
        break;
    case 'C':
        child = FindChildByAttribute(node, "value", key.c_str());
        break;
    case 'L':
        child = FindChildByAttribute(node, "lpi", ReadNumber(key));
        break;
    case 'A':
        child = FindChildByAttribute(node, "degrees", ReadNumber(key));
        break;
    default:
        break;
    }
    return child ? DescendPath(child, rest) : nullptr;
}

unsigned DGC_TVelmoraStrategy::MarkForbiddenTypes(const Element* node) const
{
    unsigned mask = 0;
    for (const xercesc::DOMNode* up = node ? node->getParentNode() : nullptr;
         up && up->getNodeType() == xercesc::DOMNode::ELEMENT_NODE && TagName(up) != StrategyRootName;
         up = up->getParentNode())
        mask |= LetterBit(TagToLetter(TagName(up)));
    if (HasTag(node, "ct_lw") || HasTag(GetFirstChildElement(node), "ct_lw"))
        mask |= LetterBit('C');
    for (Element* child = GetFirstChildElement(node); child; child = GetNextSiblingElement(child))
        mask |= MarkTypesBelow(child);
    return mask;
}

unsigned DGC_TVelmoraStrategy::MarkTypesBelow(const Element* node)
{
    Element* first = GetFirstChildElement(node);
    if (!first)
        return 0;
    unsigned mask = LetterBit(TagToLetter(TagName(first)));
    for (Element* child = first; child; child = GetNextSiblingElement(child))
        mask |= MarkTypesBelow(child);
    return mask;
}

void DGC_TVelmoraStrategy::MakeUpValues(std::string& value1, std::string& value2, std::string& value3,
                                        const Element* parent, char letter)
{
    const int row = LetterToIndex(letter);
    const bool siblings = row >= 0 && HasTag(GetFirstChildElement(parent), Kinds[row].tag);
    const Element* last = GetLastChildElement(parent);
    double number = 0;
    switch (letter) {
    case 'I':
        value1.clear();
        value2 = "undefined";
        value3 = "undefined";
        return;
    case 'D':
        value1 = "undefined";
        value2.clear();
        value3.clear();
        return;
    case 'C':
        if (!siblings) {
            value1 = "CT";
            value2.clear();
            value3.clear();
        }
        return;
    case 'L': {
        static const double rulings[] = {65, 85, 100, 110, 120, 133, 150, 175};
        number = 100;
        if (siblings) {
            const double x = HasAttributes(last) ? ReadNumber(GetAttribute(last, "lpi")) : 0;
            number = x + 1;
            for (int i = 0; i < 7; ++i)
                if (std::fabs(x - rulings[i]) < 0.0001) {
                    number = rulings[i + 1];
                    break;
                }
        }
        break;
    }
    case 'A': {
        static const double chains[6][4] = {{7.5, 22.5, 52.5, 82.5}, {7.5, 37.5, 67.5, 82.5},
                                            {7, 22, 52, 82},         {7, 37, 67, 82},
                                            {0, 15, 30, 60},         {15, 45, 75, 90}};
        number = 7.5;
        if (siblings)
            number = NextInChains(HasAttributes(last) ? ReadNumber(GetAttribute(last, "degrees")) : 0, chains,
                                  6, 3);
        break;
    }
    default:
        return;
    }
    value1 = NumberText::format("%g", number);
    value2.clear();
    value3.clear();
}

int DGC_TVelmoraStrategy::SetCurveLeaf(Element* node, Element* leaf, const std::string& leafName,
                                       const std::string& newName, const std::vector<std::string>& values)
{
    if (values.empty() || values[0].empty()) {
        LogError("Corrupt strategy tree structure");
        return -1;
    }
    const bool none = values[0] == "<none>";
    if (leafName != "NONE" && none) {
        RemoveAndRelease(leaf);
        node->appendChild(NewElement("NONE"));
        return 0;
    }
    if (newName == leafName) {
        if (!none)
            SetLeafAttributes(leaf, leafName, values, false);
        return 0;
    }
    if (none)
        return 0;
    Element* made = NewElement(newName.c_str());
    SetLeafAttributes(made, newName, values, true);
    RemoveAndRelease(leaf);
    node->appendChild(made);
    return 0;
}

void DGC_TVelmoraStrategy::SetLeafAttributes(Element* leaf, const std::string& name,
                                             const std::vector<std::string>& values, bool add)
{
    auto value = [&values](size_t i) { return i < values.size() ? values[i] : std::string(); };
    if (name == "dgc" || name == "CVCurveSet") {
        WriteAttributeText(leaf, "fileName", value(0), add);
    } else if (name == "CVCurve") {
        static const char* const names[] = {"series", "midpoint", "minimum", "maximum",
                                            "keep0",  "shapeHL",  "keep100", "shapeSH"};
        const size_t count = values.size() >= 8 ? 8 : 4;
        for (size_t i = 0; i < count; ++i)
            WriteAttributeText(leaf, names[i], value(i), add);
    }
}

void DGC_TVelmoraStrategy::CollectDgcLeavesBelow(const Element* element, std::vector<Element*>& list)
{
    for (Element* child = GetFirstChildElement(element); child; child = GetNextSiblingElement(child)) {
        if (HasTag(child, "dgc"))
            list.push_back(child);
        else
            CollectDgcLeavesBelow(child, list);
    }
}

} // namespace Sarnith
