// A Velmora strategy made from a screen DGC: dot shape, ruling, angle and CT/LW levels.
#include <Sarnith/ResourceMgr.h>

#include "AsciiCase.h"
#include "ScrDGC.h"
#include "VelmoraDom.h"
#include "VelmoraStrategy.h"
#include "XmlDom.h"

namespace Sarnith {

using namespace velmora;

namespace {

void AddCurveLeaf(DOMElement* node, const std::string& name)
{
    if (DGC_TVelmoraStrategy::EqualsIgnoreCase(name, "none")) {
        node->appendChild(CreateElement(node, "NONE"));
        return;
    }
    DOMElement* leaf = CreateElement(node, "dgc");
    SetAttribute(leaf, "fileName", name + ".dgc");
    node->appendChild(leaf);
}

DOMElement* AddNode(DOMElement* parent, const char* tag, const char* key, const std::string& value)
{
    DOMElement* node = CreateElement(parent, tag);
    SetAttribute(node, key, value);
    SetAttribute(node, "isExpanded", "true");
    parent->appendChild(node);
    return node;
}

// A level with a single entry disappears: its content moves up into the parent.
void DissolveSingleChild(DOMElement* parent)
{
    if (CountChildElements(parent) != 1)
        return;
    DOMElement* only = TXMLStrategyBase::GetFirstChildElement(parent);
    TXMLStrategyBase::MoveChildren(only, parent);
    RemoveAndRelease(only);
}

bool SameDot(const ScrDGCEntry& a, const ScrDGCEntry& b)
{
    return DGC_TVelmoraStrategy::EqualsIgnoreCase(a.dotName, b.dotName);
}

} // namespace

DGC_TVelmoraStrategy::DGC_TVelmoraStrategy(const DGC_TScrDGC& screen, Sarnith_TResourceMgr* manager)
    : TXMLStrategyBase(manager, RootTagName)
{
    CreateDefaultDocument();
    MakeDefaultResource();
    if (status == 0) {
        BuildTreeFromScreenDGC(screen);
        FindStrategyRoot();
        const int result = LoadResources(manager);
        if (result < 0) {
            status = result;
            if (manager)
                manager->SetLastError(result);
        }
    }
    changed = 1;
}

void DGC_TVelmoraStrategy::BuildTreeFromScreenDGC(const DGC_TScrDGC& screen)
{
    Element* root = strategyElement;
    if (!root)
        return;
    RemoveChildren(root);
    const std::vector<ScrDGCEntry>& entries = screen.GetEntries();
    bool sawDef = false;
    // The screen DGC answers an unknown dot shape with its "default" one when it has one.
    Element* fallback = nullptr;
    size_t i = 0;
    while (i < entries.size()) {
        const ScrDGCEntry& head = entries[i];
        std::string name = head.dotName;
        ToUpperASCII(&name[0]);
        const bool isDef = EqualsIgnoreCase(head.dotName, "def");
        sawDef = sawDef || isDef;
        Element* dot = AddNode(root, "dotshape", "name", isDef ? "Other Dotshapes" : name);
        if (!fallback && EqualsIgnoreCase(head.dotName, "default"))
            fallback = dot;
        while (i < entries.size() && SameDot(entries[i], head)) {
            const int lpi = entries[i].lpi;
            Element* ruling = AddNode(dot, "screenRuling", "lpi", std::to_string(lpi));
            while (i < entries.size() && SameDot(entries[i], head) && entries[i].lpi == lpi) {
                const ScrDGCEntry& entry = entries[i];
                Element* angle = AddNode(ruling, "screenAngle", "degrees", std::to_string(entry.degrees));
                // The screen's own period of angles, which no dot shape name tells.
                SetAttribute(angle, "modulo", std::to_string(entry.modulo > 0 ? entry.modulo : 1));
                if (EqualsIgnoreCase(entry.lwName, entry.ctName)) {
                    AddCurveLeaf(angle, entry.lwName);
                } else {
                    AddCurveLeaf(AddNode(angle, "ct_lw", "value", "CT"), entry.ctName);
                    AddCurveLeaf(AddNode(angle, "ct_lw", "value", "LW"), entry.lwName);
                }
                ++i;
            }
            DissolveSingleChild(ruling);
        }
        DissolveSingleChild(dot);
    }
    if (CountChildElements(root) == 1) {
        DissolveSingleChild(root);
    } else if (!sawDef) {
        if (Element* first = fallback ? fallback : GetFirstChildElement(root)) {
            auto* copy = static_cast<Element*>(first->cloneNode(true));
            SetAttribute(copy, "name", "Other Dotshapes");
            SetAttribute(copy, "isExpanded", "true");
            root->appendChild(copy);
        }
    }
    // An empty screen DGC leaves the root without a curve: it means no correction.
    if (!GetFirstChildElement(root))
        root->appendChild(NewElement("NONE"));
    changed = 1;
}

} // namespace Sarnith
