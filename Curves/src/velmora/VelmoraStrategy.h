// The Velmora strategy: a ".velmora" XML tree of ink, dot shape, ruling, angle and CT/LW selectors.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <Sarnith/Resource.h>
#include <Sarnith/SarnithStrategy.h>
#include <Sarnith/Sarnith_export.h>

#include "strategy/XMLStrategyBase.h"

namespace Sarnith {

class DGC_TScrDGC;
class DGC_TQRTStrategy;

class SARNITH_EXPORT DGC_TVelmoraStrategy : public TXMLStrategyBase {
public:
    using Element = xercesc::DOMElement;
    using ResourceTable = std::map<std::string, std::unique_ptr<Sarnith_TResource>>;
    // The document element and the strategy root of ".velmora" files.
    static constexpr const char* RootTagName = "colDgc_xml";
    static constexpr const char* StrategyRootName = "colDgc";

    // A new strategy: the root holds a "NONE" leaf; unchanged.
    explicit DGC_TVelmoraStrategy(Sarnith_TResourceMgr* manager);
    // From zero-terminated file text, validated against the strategy's own declaration; status
    // 0, -1 (also for a number the tree cannot hold, VelmoraNumbers.h, with a line naming the
    // file when fileName is given), -51, -52, -54 or -55.
    DGC_TVelmoraStrategy(const char* text, Sarnith_TResourceMgr* manager,
                         const std::string& fileName = std::string());
    // The tree of a screen DGC: dot shape, ruling, angle and CT/LW levels; changed.
    DGC_TVelmoraStrategy(const DGC_TScrDGC& screen, Sarnith_TResourceMgr* manager);
    DGC_TVelmoraStrategy(const DGC_TVelmoraStrategy& other);
    DGC_TVelmoraStrategy& operator=(const DGC_TVelmoraStrategy&) = delete;
    ~DGC_TVelmoraStrategy() override;

    // Curve interface. Files are always written as version 1.0, the version the written
    // declaration fixes.
    int WriteByteStream(char** buffer) override;
    std::string GetFileExtension() const override { return ".velmora"; }
    int GetCurveType() const override;
    int GetDependentResources(std::vector<std::string>& list) const override;
    int GetCompensationName(char* buffer, const Sarnith_TContext& context) override;

    // File and resources.
    int GetDTDLength() const override;
    int GetDTD(char* buffer) const override;
    void ReleaseResources();
    int LoadResources(Sarnith_TResourceMgr* manager);
    void CollectResourceNames(const Element* element);
    int SetCurveOfNode(Element* node, const std::string& curveName, const std::vector<std::string>& values,
                       Sarnith_TResourceMgr* manager);
    static std::string GetLeafFileName(const Element* leaf);
    static std::string GetCVCurveName(const Element* leaf);
    static std::string GetInkKey(const Element* ink);
    Element* FindInkChild(const Element* parent, const std::string& key) const;
    static void GetKeyAttributeNames(char letter, std::string& key1, std::string& key2, std::string& key3);
    const ResourceTable& DgcResources() const { return dgcResources; }
    const ResourceTable& CVCurveResources() const { return cvCurveResources; }
    const ResourceTable& CVCurveSetResources() const { return cvCurveSetResources; }

    // Selection by context; the searches may throw Sarnith::Exception (codes 1 to 5) for a
    // context field the tree needs but lacks.
    Element* SearchNodeForContext(Element* node, const Sarnith_TContext& context) override;
    Sarnith_TResource* GetResourceOfNode(Element* leaf, const Sarnith_TContext& context) override;
    Element* SearchInkNodes(const Element* parent, const Sarnith_TContext& context);
    Element* SearchDotshapeNodes(const Element* parent, const Sarnith_TContext& context);
    Element* SearchScreenRulingNodes(const Element* parent, const Sarnith_TContext& context);
    Element* SearchScreenAngleNodes(const Element* parent, const Sarnith_TContext& context);
    // The period of angle children converted from a screen DGC (their "modulo"), or 0.
    static double ScreenAnglePeriod(const Element* parent);
    Element* SearchCtLwNodes(const Element* parent, const Sarnith_TContext& context);
    static bool EqualsIgnoreCase(const std::string& a, const std::string& b);
    static bool IsElongatedDot(const std::string& dot);

    // Tree operations.
    int CompareInkNodes(const Element* a, const Element* b) const;
    static int CompareDotshapeNodes(const Element* a, const Element* b);
    static int CompareScreenRulingNodes(const Element* a, const Element* b);
    static int CompareScreenAngleNodes(const Element* a, const Element* b);
    static int CompareCtLwNodes(const Element* a, const Element* b);
    int InsertSorted(Element* node, char letter, Element* parent) const;
    static char TagToLetter(const std::string& tag);
    static int TagToIndex(const std::string& tag);
    static int LetterToIndex(char letter);
    std::string GetPathID(const Element* node) const;
    Element* FindNodeByPath(const std::string& pathID) const;
    Element* DescendPath(Element* node, const std::string& pathID) const;
    // Letters I, D, L, A, C that may not be inserted at the node, as a mask of bits 0 to 4.
    unsigned MarkForbiddenTypes(const Element* node) const;
    static unsigned MarkTypesBelow(const Element* node);
    static void MakeUpValues(std::string& value1, std::string& value2, std::string& value3,
                             const Element* parent, char letter);
    int SetCurveLeaf(Element* node, Element* leaf, const std::string& leafName, const std::string& newName,
                     const std::vector<std::string>& values);
    static void SetLeafAttributes(Element* leaf, const std::string& name,
                                  const std::vector<std::string>& values, bool add);
    static void CollectDgcLeavesBelow(const Element* element, std::vector<Element*>& list);

    // Editing.
    int GetAnnotation(char* buffer, int size) const;
    int SetAnnotation(const char* text);
    int InsertNode(const std::string& pathID, char type, std::string value1, std::string value2,
                   std::string value3, std::string& outPathID, Sarnith_TResourceMgr* lib);
    int RemoveNode(const std::string& pathID, Sarnith_TResourceMgr* lib);
    int SetDGCNode(const std::string& pathID, const std::string& value1, const std::string& value2,
                   const std::string& value3, const std::string& fileName, std::string& outPathID,
                   Sarnith_TResourceMgr* lib);
    int ChangeValuesOfNode(const std::string& pathID, const std::string& value1, const std::string& value2,
                           const std::string& value3, const std::string& curveName,
                           const std::vector<std::string>& curveValues, std::string& outPathID,
                           Sarnith_TResourceMgr* lib);
    int GetInfoOfRoot(StrategyNodeInfo* info) const;
    int GetInfoOfChild(const std::string& parentPathID, int index, StrategyNodeInfo* info) const;
    int SetExpandedStateOfNode(const std::string& pathID, int expanded);
    void CreateDefaultDocument();
    std::string GetAllowedElementTypesForInsertion(const std::string& pathID) const;
    int GetCurveNodeType(const std::string& pathID) const;
    void ResetVersion();
    int CollectDgcLeaves(std::vector<Element*>& list) const;

    // Conversion of an imported transfer curve set (on a new strategy): saves each separation's
    // curve as baseName_separation.dgc and gives it an ink node; 0 or the first failing result,
    // which also becomes the library handle's last error.
    int BuildFromQRTImport(const DGC_TQRTStrategy& import, const std::string& baseName);
    // The same, keeping a failure as the strategy's status.
    void ImportQRT(const DGC_TQRTStrategy& import, const std::string& baseName);

private:
    void FindStrategyRoot();
    void MakeDefaultResource();
    void BuildTreeFromScreenDGC(const DGC_TScrDGC& screen);
    void FillInfo(const Element* node, StrategyNodeInfo* info) const;

    ResourceTable dgcResources;
    ResourceTable cvCurveResources;
    ResourceTable cvCurveSetResources;
    std::unique_ptr<Sarnith_TResource> defaultResource;
};

} // namespace Sarnith
