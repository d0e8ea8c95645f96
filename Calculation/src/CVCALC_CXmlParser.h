// The curve-set document: streams a curve set into the XML document of a curve-set strategy
// resource of the curve library and reads it back.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Sarnith/SarnithTypes.h>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CCVCurveSet_i;
class CVCALC_CColorComposition;
class CVCALC_CColorSample;
class CVCALC_CLab;
class CVCALC_CCorvaneCurve;
class CVCALC_CCorvaneStrategy_i;
class CVCALC_CCurveSetInfo;
class CVCALC_CHistory_element_i;
class CVCALC_CHistory_i;
class CVCALC_CMeasurement_i;
class CVCALC_CScreenInfo;
class CVCALC_CSetup_i;
struct CVCALC_TargetCurveSettings;

class CVCALC_CXmlParser {
public:
    static const int kErrorBadAttribute = -516;

    explicit CVCALC_CXmlParser(CErrorHandler* errorHandler);
    CVCALC_CXmlParser(const CVCALC_CXmlParser&) = delete;
    CVCALC_CXmlParser& operator=(const CVCALC_CXmlParser&) = delete;
    virtual ~CVCALC_CXmlParser();

    // Registered with the curve library: turns its log lines into events of the parser that is
    // calling into the library at that moment.
    static void SarnithLogFunction(int severity, const char* text);
    // What the log callback does with one line for handler (null: nothing); the event number.
    static int LogToHandler(CErrorHandler* handler, int severity, const char* text);
    // SarnithInitByRootDir with no receiver of log lines: the log function is process-wide, so
    // the lines of a new handle (a root without "refdgc", as the template folder is, gives a
    // warning) would otherwise reach the caller's handler, where with no event pending they make
    // an error of the load or save. Failures are reported through the null handle. Every handle
    // of this library is made here: the first call makes SarnithLogFunction the curve library's
    // log function, so that its lines reach no standard output. A null root: the curve library's
    // own root from the environment (SarnithInit).
    static SarnithLib* InitLibrary(const char* rootFolder);
    static SarnithLib* InitLibrary(const std::string& rootFolder) { return InitLibrary(rootFolder.c_str()); }

    int CloseResource();

    // ---- Frame ---------------------------------------------------------------------------------
    // Loads the whole curve set from file (under the curve root rootFolder); logic receives the
    // setups' logic. 0 clean, positive with warnings, negative on failure.
    int StreamXMLToClasses(CVCALC_CCVCurveSet_i* curveSet, const std::string& file, const std::string& rootFolder,
                           ELogic& logic);
    int LoadCurveSetResource(const std::string& file, const std::string& rootFolder,
                             CVCALC_CCorvaneStrategy_i& strategy, std::vector<CVCALC_CInk>& processInks,
                             std::vector<CVCALC_CInk>& processInksWithoutBlack);
    int toXML_StreamXMLtoInfo(xercesc::DOMDocument* document, xercesc::DOMElement* root, CVCALC_CCurveSetInfo& info);

    // Saves a modified curve set into a new resource under file; nothing is written when the
    // curve set is not modified.
    int StreamClassesToXML(CVCALC_CCVCurveSet_i* curveSet, const std::string& file,
                           const CVCALC_CCorvaneStrategy_i& strategy, const std::string& rootFolder);
    int CreateCVCurveSetResource(const std::string& file, const CVCALC_CCorvaneStrategy_i& strategy,
                                 const std::string& rootFolder);
    int SaveCVCurveSetResource(const std::string& file);
    int toXML_StreamInfoToXML(xercesc::DOMDocument* document, xercesc::DOMElement* root,
                              const CVCALC_CCurveSetInfo& info);
    int toXML_StreamTagsToXML(xercesc::DOMDocument* document, xercesc::DOMElement* administration,
                              const CVCALC_CCurveSetInfo& info);

    // ---- Elements shared by every block ----------------------------------------------------------
    xercesc::DOMElement* toXML_StreamInkToXML(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                                              const char* tag, const CVCALC_CInk& ink);
    int fromXML_GetInkFromInkNodeAttributes(const xercesc::DOMElement* element, CVCALC_CInk& ink);
    int ReadSample(int defaultDensityIndex, const xercesc::DOMElement* element, const char* labName,
                   const char* xyzName, const char* densityName, CVCALC_CColorSample& sample);

    // ---- History and strategy elements --------------------------------------------------------
    int toXML_StreamHistoryToXML(xercesc::DOMDocument* document, xercesc::DOMElement* parent);
    int toXML_StreamHistoryRecordToXML(xercesc::DOMDocument* document, xercesc::DOMElement* parent, const char* tag,
                                       const CVCALC_CHistory_element_i& record);
    int toXML_StreamCorvaneStrategyToXML(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                                         const CVCALC_CCorvaneStrategy_i& strategy, const char* tag);
    int DOMNode_ChangeCorvaneParameters(xercesc::DOMElement* element, const CVCALC_CCorvaneCurve& curve);
    int fromXML_StreamXMLtoHistory();
    int fromXML_HistoryRecord(const xercesc::DOMElement* element, CVCALC_CHistory_element_i& record);
    int fromXML_StreamXMLtoCorvaneStrategy(const xercesc::DOMElement* element, CVCALC_CCorvaneStrategy_i& strategy);

    // ---- Setup and measurement elements ---------------------------------------------------------
    int fromXML_StreamXMLtoSetupVector(ELogic& logic);
    int fromXML_StreamXMLtoSetup(const xercesc::DOMElement* element, CVCALC_CSetup_i& setup);
    int fromXML_GetSetupAttributes(const xercesc::DOMElement* element, ELogic& logic, long long& id,
                                   std::string& targetProfile, std::string& user, std::string& description);
    int fromXML_StreamXMLtoToneSetupMeasurementChannel(const xercesc::DOMElement* element, CVCALC_CSetup_i& setup,
                                                       std::string& channelID, int& targetType,
                                                       std::string& targetName,
                                                       CVCALC_TargetCurveSettings& settings,
                                                       CVCALC_CScreenInfo& screen);
    int fromXML_StreamXMLtoGrayBalanceSetup(const xercesc::DOMElement* element, CVCALC_CSetup_i& setup);
    int fromXML_StreamXMLtoMeasVector();
    int fromXML_StreamXMLtoMeas(const xercesc::DOMElement* element, CVCALC_CMeasurement_i& measurement);
    int fromXML_GetMeasAttributes(const xercesc::DOMElement* element, EMeasurementType& type, long long& id,
                                  long long& setupID, std::string& user, std::string& description);
    int fromXML_StreamXMLtoToneMeasurementChannel(const xercesc::DOMElement* element,
                                                  CVCALC_CMeasurement_i& measurement);
    int fromXML_StreamXMLtoGrayBalanceMeasurement(const xercesc::DOMElement* element,
                                                  CVCALC_CMeasurement_i& measurement);
    int fromXML_StreamXMLtoInkSolidsMeasurement(const xercesc::DOMElement* element,
                                                CVCALC_CMeasurement_i& measurement);
    int toXML_StreamSetupVersionToXML(xercesc::DOMDocument* document, xercesc::DOMElement* root,
                                      const CVCALC_CSetup_i& setup);
    int toXML_StreamMeasurementVersionToXML(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                                            const CVCALC_CMeasurement_i& measurement);

    // ---- DOM and text helpers -------------------------------------------------------------------
    // Every element of that tag in the document, in document order.
    static std::vector<xercesc::DOMElement*> GetElementsByName(xercesc::DOMDocument* document, const char* tag);
    static std::string GetNodeName(const xercesc::DOMNode* node);
    // The attribute's value; found tells whether the element has it (an empty text otherwise).
    static std::string GetAttributeText(const xercesc::DOMElement* element, const char* name, bool& found);
    // The data of the element's first child when that is a text node.
    static std::string GetChildText(const xercesc::DOMElement* element, int index, bool& found);
    static xercesc::DOMElement* GetFirstElementChild(const xercesc::DOMNode* node);
    static xercesc::DOMElement* GetNextElementSibling(const xercesc::DOMNode* node);
    static void SetAttribute(xercesc::DOMElement* element, const char* name, const std::string& value);
    // "%f" without trailing zeros and then without a trailing point.
    static std::string FormatShortReal(double value);
    // Whole-text conversions; text that does not convert gives an empty result.
    static std::u16string ToUTF16Text(const std::string& text);
    static std::string ToUTF8Text(const char16_t* text);

    // Numbers as the setters take them: the whole text (blanks around it allowed) is one number in
    // the "C" form, finite and within the type's range; false for anything else (a decimal comma,
    // text after the number, NaN, infinity, a fraction where a whole number is read).
    static bool ParseReal(const std::string& text, double& value);
    static bool ParseInt(const std::string& text, int& value);
    static bool ParseInt64(const std::string& text, long long& value);
    // Blank-separated numbers as Lab, XYZ and composition texts hold them: each one number as
    // ParseReal takes it, at most `most` of them (an empty text holds none); false for anything
    // else, values then unspecified.
    static bool ParseReals(const std::string& text, std::size_t most, std::vector<double>& values);

    // A sample from its attribute texts as the reader takes them (a null text is a missing
    // attribute): the Lab text holds up to three numbers (those not there are 0), the XYZ text
    // three. 0, or kSampleBadLab, kSampleBadXYZ, kSampleDensityCount or kSampleBadDensity with
    // the text that failed in badText.
    enum { kSampleBadXYZ = 1, kSampleDensityCount = 2, kSampleBadDensity = 3, kSampleBadLab = 4 };
    static int ParseSampleTexts(int defaultDensityIndex, const std::string& labText, const std::string* xyzText,
                                const std::string* densityText, const std::string* filterText,
                                CVCALC_CColorSample& sample, std::string& badText);

    const std::vector<CVCALC_CInk>& GetInkList() const { return mInkList; }

protected:
    // An attribute read as a number. A missing one gives 1 (value untouched), a bad one records
    // -516 naming the attribute and returns it; 0 when read.
    int ReadRealAttribute(const char* function, const xercesc::DOMElement* element, const char* name, double& value);
    int ReadIntAttribute(const char* function, const xercesc::DOMElement* element, const char* name, int& value);
    // ReadRealAttribute for a tone (a fraction from 0 to 1): one outside that range records -516
    // naming the element and attribute. absent: a value that stands for "none" and is let through.
    int ReadToneAttribute(const char* function, const xercesc::DOMElement* element, const char* name,
                          double& value, const double* absent = nullptr);
    int ReadIdAttribute(const char* function, const xercesc::DOMElement* element, const char* name,
                        long long& value);
    // A composition text (up to ten numbers, ParseReals) or a Lab text (up to three, the missing
    // ones 0) as ReadRealAttribute reads a number: 1 when missing, -516 naming the attribute when
    // bad, else 0.
    int ReadCompositionAttribute(const char* function, const xercesc::DOMElement* element, const char* name,
                                 CVCALC_CColorComposition& value);
    int ReadLabAttribute(const char* function, const xercesc::DOMElement* element, const char* name,
                         CVCALC_CLab& value);
    int BadNumber(const char* function, const char* name, const std::string& text);
    // The attribute's text through parse: 1 when missing, -516 naming the attribute when parse
    // refuses it, else 0.
    int ReadAttribute(const char* function, const xercesc::DOMElement* element, const char* name,
                      const std::function<bool(const std::string&)>& parse);
    // Whether every setup and measurement the history's records name gets its block in the
    // document (the references are declared as XML IDREF); false records -515.
    bool ReferencesResolve(const CVCALC_CHistory_i& history);
    // The context line of a failed callee, keeping the recorded number and type.
    int AppendContext(const char* function, const char* text);
    int EventNumber() const;

    CErrorHandler* mErrorHandler;
    std::vector<CVCALC_CInk> mInkList;
    SarnithLib* mLibrary;
    SarnithRes* mResource;
    xercesc::DOMDocument* mDocument;
    xercesc::DOMElement* mRoot;
    xercesc::DOMElement* mStrategyRoot;
    CVCALC_CCVCurveSet_i* mCurveSet;
    // During a save: the identifiers of the setup and measurement blocks written so far.
    std::set<long long> mWrittenSetups;
    std::set<long long> mWrittenMeasurements;
    // During a save: the modification date written, the curve set's own once the file is saved.
    std::string mSaveDate;

    friend class LibraryCall;
};

// Marks a parser as the receiver of the curve library's log lines while it calls into the
// library; nested calls restore the outer receiver.
class LibraryCall {
public:
    explicit LibraryCall(const CVCALC_CXmlParser& parser);
    ~LibraryCall();
    LibraryCall(const LibraryCall&) = delete;
    LibraryCall& operator=(const LibraryCall&) = delete;

private:
    CErrorHandler* mPrevious;
};

} // namespace CorvaneCalculator
