// Base of the curve strategies kept as XML documents: parsing, writing, version, child searches.
#pragma once

#include <memory>
#include <string>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <Sarnith/Sarnith_export.h>

#include "StrategyBase.h"

namespace Sarnith {

class Sarnith_TResource;
class Sarnith_TResourceMgr;

// How a strategy kind judges the version in its files' root element.
struct FileVersionRule {
    // Names the file in the message on a too high major version ("Corvane curve set").
    std::string fileKind;
    // Names the file in the messages on a higher minor version (often fileKind again).
    std::string minorFileKind;
    // The highest major version that is read.
    unsigned int highestMajor;
    // The version quoted as the highest handled ("1.0").
    std::string handledVersion;
    // When not empty, quoted after "current version of the software".
    std::string currentVersion;
};

// Owns the strategy document (through its parser when it was parsed from bytes). Derived classes
// add the node vocabulary of their file kind and map nodes to curve resources.
class SARNITH_EXPORT TXMLStrategyBase : public TStrategyBase {
public:
    TXMLStrategyBase();
    // No document yet: the derived "new strategy" constructors build it.
    TXMLStrategyBase(Sarnith_TResourceMgr* manager, const std::string& rootTagName);
    // Parses the zero-terminated bytes. validate: DTD validation against the document type text
    // the document carries (ownDTD, the kind's reading declaration, is not used for it; see
    // FollowsDeclaration). A document that refers to an external DTD or external entity is
    // refused unread (status -1).
    TXMLStrategyBase(const char* bytes, Sarnith_TResourceMgr* manager, const std::string& rootTagName,
                     bool validate, const std::string& ownDTD = std::string());
    // Deep copy of the document, no parser, no strategy element yet; marked changed.
    TXMLStrategyBase(const TXMLStrategyBase& other);
    TXMLStrategyBase& operator=(const TXMLStrategyBase&) = delete;
    ~TXMLStrategyBase() override;

    // Declaration line, the class's document type text, the pretty-printed root element (UTF-8).
    // A new C-heap buffer without terminating zero; its length, or -1.
    int WriteByteStream(char** buffer) override;
    void GetVersion(int* major, int* minor) const override;
    // GetResourceOfNode of the node SearchNodeForContext selects below the strategy element.
    Sarnith_TResource* SearchForContext(const Sarnith_TContext& context) override;

    // The document type text written in front of the root element: its length in bytes, and a
    // copy with its terminating zero into a buffer of GetDTDLength() + 1 bytes (returns 1).
    virtual int GetDTDLength() const = 0;
    virtual int GetDTD(char* buffer) const = 0;
    // XML version "1.0", standalone, and the root's "version" attribute (when a root is given);
    // -1 without a document, else 0.
    virtual int InitDocument(xercesc::DOMDocument* document, xercesc::DOMElement* root);
    // Reads the root's "version" attribute ("major.minor"); false when it has none.
    virtual bool ReadVersion(xercesc::DOMElement* element, unsigned int& major, unsigned int& minor);
    // Takes the root's version when it has one and judges it: a major version above the rule's
    // highest is logged and gives status -55 (the file is not read further); a minor version
    // above 0 is logged as information and gives status -54 (the file is still read). The status
    // also becomes the manager's last error. Returns false for -55.
    bool CheckFileVersion(const FileVersionRule& rule);
    virtual xercesc::DOMElement* SearchNodeForContext(xercesc::DOMElement* parent,
                                                      const Sarnith_TContext& context) = 0;
    // No resource in this base.
    virtual Sarnith_TResource* GetResourceOfNode(xercesc::DOMElement* node, const Sarnith_TContext& context);
    // Stores the name and makes the first element of that name the strategy element; false (and
    // the element unchanged) when there is none.
    virtual bool SetStrategyElement(const std::string& tagName);
    // Process ink order ignoring case: Cyan, Magenta, Yellow, then every other ink; -1, 0 or 1.
    virtual int CompareInks(const char* a, const char* b) const;
    // Element children with attributes whose attributes equal the values ignoring ASCII case.
    // This base ignores the third pair; an empty second name compares the first pair only.
    // The first child that has attributes but lacks a compared one ends the search with none.
    virtual xercesc::DOMElement* FindChildByAttributes(const xercesc::DOMNode* parent, const char* name1,
                                                       const char* value1, const char* name2,
                                                       const char* value2, const char* name3,
                                                       const char* value3) const;
    virtual xercesc::DOMElement* FindChildByAttributes(const xercesc::DOMNode* parent, const char* name1,
                                                       const char* value1, const char* name2,
                                                       const char* value2) const;
    // The attribute read as a number differs from value by less than 0.0001.
    virtual xercesc::DOMElement* FindChildByAttribute(const xercesc::DOMNode* parent, const char* name,
                                                      double value) const;
    virtual xercesc::DOMElement* FindChildByAttribute(const xercesc::DOMNode* parent, const char* name,
                                                      const char* value) const;

    static xercesc::DOMElement* GetFirstChildElement(const xercesc::DOMNode* node);
    static xercesc::DOMElement* GetNextSiblingElement(const xercesc::DOMNode* node);
    static xercesc::DOMElement* GetLastChildElement(const xercesc::DOMNode* node);
    // Moves every child node of source, in order, behind the children of target.
    static void MoveChildren(xercesc::DOMNode* source, xercesc::DOMNode* target);
    // Debug listing of the subtree, one message of the library log at the debug level.
    static void DumpNode(const xercesc::DOMNode* node);

    // The strategy's own objects; callers may edit the document in place but never free it.
    xercesc::DOMDocument* GetDocument() const { return document; }
    xercesc::DOMElement* GetRootElement() const { return rootElement; }
    xercesc::DOMElement* GetStrategyElement() const { return strategyElement; }
    const std::string& GetRootTagName() const { return rootTagName; }
    const std::string& GetStrategyTagName() const { return strategyTagName; }

protected:
    // A document made by this object (not by a parser) becomes owned by it.
    void AdoptDocument(xercesc::DOMDocument* newDocument, xercesc::DOMElement* newRoot);
    // A new document with a root of the root tag name, prepared by InitDocument and owned by
    // this object; false (status -1) when the XML library is not ready.
    bool CreateOwnDocument();
    // Appends to the root the "administration" element of the strategy documents: a
    // "creationDate" of today, an empty "modificationDate" and an empty "annotation".
    xercesc::DOMElement* AppendAdministration();
    // A new element of the document, not yet in the tree.
    xercesc::DOMElement* NewElement(const char* name) const;
    // Whether writing keeps a "modificationDate" that already holds a text (the document's owner
    // keeps it); an empty one always gets the date of writing. This base: every write stamps it.
    virtual bool KeepsModificationDate() const { return false; }

    // Whether the XML library is started (the process's one start, made first; it is never ended,
    // so no document outlives it).
    bool xmlReady;
    std::unique_ptr<xercesc::XercesDOMParser> parser;
    xercesc::DOMDocument* document = nullptr;
    xercesc::DOMElement* rootElement = nullptr;
    xercesc::DOMElement* strategyElement = nullptr;
    std::string rootTagName;
    std::string strategyTagName;
    unsigned int majorVersion = 1;
    unsigned int minorVersion = 0;

    // Whether the parsed bytes, validated against the document type they carry, also follow dtd;
    // if not, logs why and sets status -1. For files of the current version, whose content this
    // kind must be able to write back under its own declaration.
    bool FollowsDeclaration(const char* bytes, const std::string& dtd);

private:
    void Parse(const char* bytes, bool validate, const std::string& ownDTD);
    void ReleaseDocument();
};

} // namespace Sarnith
