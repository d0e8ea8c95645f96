// Fuzz entry: any bytes through the hardened parser, then a walk over the tree it gives.
#include <Marbolin/SafeDOMParser.h>
#include <Marbolin/XmlLibrary.h>
#include <Marbolin/XmlString.h>

#include <xercesc/dom/DOM.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Marbolin::StartXmlLibrary())
        return 0;
    Marbolin::ParseLimits limits;
    limits.maxBytes = 1 << 20;
    Marbolin::SafeDOMParser parser(limits);
    if (!parser.parse(reinterpret_cast<const char*>(data), size))
        return 0;
    std::vector<const xercesc::DOMNode*> pending{parser.document()->getDocumentElement()};
    std::size_t total = 0;
    while (!pending.empty()) {
        const xercesc::DOMNode* node = pending.back();
        pending.pop_back();
        total += XMLToUtf8String(node->getNodeName()).size();
        for (const xercesc::DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
            pending.push_back(child);
    }
    return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
