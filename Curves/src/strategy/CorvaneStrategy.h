// The curve-set strategy (".corvx"): one parametric press curve, or none, per ink of a curve set.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Sarnith/CorvaneStratNodeInfo.h>
#include <Sarnith/Sarnith_export.h>

#include "strategy/XMLStrategyBase.h"

namespace Sarnith {

// One node of the strategy tree as full texts (the fixed record holds 255 bytes per text).
struct CorvaneNodeTexts {
    char elementType = 'T';
    std::string path;
    int childCount = 0;
    std::string inkBook;
    std::string ink;
    std::string genericName;
    std::string curveName;
    bool expanded = true;
    bool curveLoaded = false;
};

// The strategy element ("strategy") holds one "ink" node per ink, each with one curve element
// ("CVCurve", "CVCurveAdv" or "NONE"). Every edit keeps the document valid against the class's
// own document type declaration, so that what is written loads again.
class SARNITH_EXPORT DGC_TCorvaneStrategy : public TXMLStrategyBase {
public:
    // A new strategy: administration and an empty strategy element.
    explicit DGC_TCorvaneStrategy(Sarnith_TResourceMgr* manager);
    // Reads a curve-set strategy file (zero-terminated bytes); the status tells the outcome.
    DGC_TCorvaneStrategy(const char* bytes, Sarnith_TResourceMgr* manager);
    DGC_TCorvaneStrategy(const DGC_TCorvaneStrategy& other);
    ~DGC_TCorvaneStrategy() override;

    std::string GetFileExtension() const override { return ".corvx"; }
    int GetCurveType() const override;
    int GetDependentResources(std::vector<std::string>& list) const override { return 0; }
    int GetDTDLength() const override;
    int GetDTD(char* buffer) const override;
    xercesc::DOMElement* SearchNodeForContext(xercesc::DOMElement* parent,
                                              const Sarnith_TContext& context) override;
    Sarnith_TResource* GetResourceOfNode(xercesc::DOMElement* node, const Sarnith_TContext& context) override;
    using TXMLStrategyBase::FindChildByAttributes;
    // All three pairs count (an empty second or third name drops the pairs from there on).
    xercesc::DOMElement* FindChildByAttributes(const xercesc::DOMNode* parent, const char* name1,
                                               const char* value1, const char* name2, const char* value2,
                                               const char* name3, const char* value3) const override;
    // The canonical name of the curve selected for the context, "<none>" for no correction,
    // into buffer (SARNITH_NAME_MAX bytes); 0. Throws Sarnith::Exception for a context without ink.
    int GetCompensationName(char* buffer, const Sarnith_TContext& context) override;
    // The curve set that fills a curve-set document writes its own modification date (a UTC
    // date and time) into it before every save: writing keeps it.
    bool KeepsModificationDate() const override { return true; }

    // Node editing by path ID (see CorvanePathId.h). Results: 0 or the curve map rebuild code;
    // -1 bad path or structure, -200 duplicate ink node, -204 the "Other Inks" node.
    virtual int RemoveNode(const std::string& path);
    virtual int DeleteInkNode(const std::string& inkBook, const std::string& ink,
                              const std::string& genericName);
    virtual int DefineInkNode(const std::string& inkBook, const std::string& ink,
                              const std::string& genericName, char letter, int number, double minimum,
                              double maximum);
    virtual int DefineInkNodeAdv(const std::string& inkBook, const std::string& ink,
                                 const std::string& genericName, char letter, int number, double minimum,
                                 double maximum, double keep0, int highlightShape, double keep100,
                                 int shadowShape);
    virtual int SetNONECurveToInkNode(const std::string& inkBook, const std::string& ink,
                                      const std::string& genericName);
    virtual int InsertNode(const std::string& parentPath, const std::string& elementType,
                           const std::string& value1, const std::string& value2, const std::string& value3,
                           std::string& newPath);
    virtual int ChangeValuesOfNode(const std::string& path, const std::string& value1,
                                   const std::string& value2, const std::string& value3,
                                   const std::string& value4, std::string& newPath);
    virtual int SetExpandedStateOfNode(const std::string& path, int expanded);
    // Copies the annotation text into buffer (size bytes, cut at a character boundary); 0, or 1
    // when there is no text and size is below 1.
    virtual int GetAnnotation(char* buffer, int size);
    // Up to 255 bytes; 0 or -1.
    virtual int SetAnnotation(const std::string& text);
    // The fixed record: 0, or -1 when a text does not fit it (nothing is cut).
    virtual int GetInfoOfRoot(StrategyNodeInfo* info);
    virtual int GetInfoOfChild(const std::string& parentPath, int index, StrategyNodeInfo* info);
    virtual std::string GetAllowedElementTypesForInsertion(const std::string& path);

    // The same information in full texts.
    int GetRootTexts(CorvaneNodeTexts& texts);
    int GetChildTexts(const std::string& parentPath, int index, CorvaneNodeTexts& texts);
    std::string GetAnnotationText() const;

    // Curve names ("<D50>0.0500000|0.9500000"); codes as CorvaneCurveNames.h and the press-curve
    // record give them.
    static int GetAttributesChar(const std::string& name, std::string& letter, std::string& number,
                                 std::string& minimum, std::string& maximum);
    static int GetAttributes(const std::string& name, std::string& letter, int& number, double& minimum,
                             double& maximum);
    static int GetAttributesAdvChar(const std::string& name, std::string& letter, std::string& number,
                                    std::string& minimum, std::string& maximum, std::string& keep0,
                                    std::string& highlightShape, std::string& keep100,
                                    std::string& shadowShape);
    static int GetName(const std::string& series, int number, double minimum, double maximum,
                       std::string& name);
    static int GetNameChar(const std::string& series, const std::string& number, const std::string& minimum,
                           const std::string& maximum, std::string& name);
    static int GetNameAdv(const std::string& series, int number, double minimum, double maximum, double keep0,
                          int highlightShape, double keep100, int shadowShape, std::string& name);

    // Rebuilds the resources of every curve element under the strategy element; 0 or the code of
    // the last failing entry (-51, -52, -101).
    int RebuildCurveMap();
    const std::map<std::string, std::unique_ptr<Sarnith_TResource>>& GetCurveMap() const { return curveMap; }
    Sarnith_TResource* GetDefaultResource() const { return defaultResource.get(); }

private:
    void SetVersionFromEnvironment();
    void BuildSkeleton();
    void UpgradeOldForm();
    // The parameters of a CVCurve or CVCurveAdv element, each read as its setter takes it
    // (FileNumber.h, the numbers in single precision); neutral flexible ones for a CVCurve.
    struct PressCurveAttributes {
        char letter = 0;
        int number = 0;
        double minimum = 0.0, maximum = 0.0, keep0 = 0.0, keep100 = 1.0;
        int highlightShape = 0, shadowShape = 0;
    };
    // false, with the refused attribute's name and text, when one holds anything besides one
    // number; an element without series gives false and an empty name.
    static bool ReadPressCurveAttributes(const xercesc::DOMElement* curve, PressCurveAttributes& values,
                                         std::string& refused);
    // Adds resources for curve elements below node that have none yet; the number of curve
    // elements left without one because an attribute holds no number (each logged).
    int RegisterCurves(xercesc::DOMElement* node);
    // After an edit of a strategy loaded with refused press-curve parameters (-101): the status
    // follows the curves the tree now holds, so that a mended strategy can be saved.
    void RecheckRefusedNodes();
    // judged (when given) receives the first parameter outside its range (PressCurveNames.h).
    std::string CanonicalNameOf(const xercesc::DOMElement* curve, std::string* judged = nullptr) const;
    std::unique_ptr<Sarnith_TResource> MakeResource(const xercesc::DOMElement* curve) const;
    bool IsCurveLoaded(const std::string& name) const;

    xercesc::DOMElement* FindInkNode(xercesc::DOMNode* parent, const std::string& inkBook,
                                     const std::string& ink, const std::string& genericName);
    xercesc::DOMElement* FindInkNodeForContext(xercesc::DOMElement* parent, const Sarnith_TContext& context);
    xercesc::DOMElement* ResolvePath(const std::string& path);
    void InsertInInkOrder(xercesc::DOMElement* parent, xercesc::DOMElement* node);
    xercesc::DOMElement* NewInkNode(const std::string& inkBook, const std::string& ink,
                                    const std::string& genericName);
    // Sets the curve of owner (an ink node) from a curve name; 0, 1 (flexible) or a split code.
    int SetCurveFromName(xercesc::DOMElement* owner, xercesc::DOMElement* curve, const std::string& name);
    // Replaces the owner's curve element by a new one of that name (kept when it already is one).
    xercesc::DOMElement* EnsureCurveElement(xercesc::DOMElement* owner, xercesc::DOMElement* curve,
                                            const char* name);
    // The strategy element holds ink nodes only once it holds one: a direct curve element goes.
    void ClearDirectCurve();
    void EnsureFallbackNode(xercesc::DOMElement* parent);
    int FillTexts(xercesc::DOMElement* node, CorvaneNodeTexts& texts);
    xercesc::DOMElement* AnnotationElement() const;

    std::map<std::string, std::unique_ptr<Sarnith_TResource>> curveMap;
    std::unique_ptr<Sarnith_TResource> defaultResource;
};

} // namespace Sarnith
