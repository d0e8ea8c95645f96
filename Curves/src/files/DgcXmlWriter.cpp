// Writing a DGC record as a ".dgcx" file: declaration, the library's DTD and the DOM serialized.
#include "files/DgcFiles.h"

#include "Log.h"
#include "XmlDom.h"
#include "XmlInit.h"
#include "dgc/DGC_TDGC.h"

#include <NumberText/NumberText.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Sarnith {

using namespace xercesc;

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

DOMElement* Append(DOMDocument* document, DOMNode* parent, const char* tag)
{
    DOMElement* element = document->createElement(ToXMLText(tag).c_str());
    parent->appendChild(element);
    return element;
}

// Numbers are written exactly: the shortest text that reads back to the same double.
void SetNumber(DOMElement* element, const char* name, double value)
{
    SetAttributeText(element, name, NumberText::toString(value));
}

const char* TrueFalse(bool on)
{
    return on ? "true" : "false";
}

std::string AnnotationText(const DGC_TDGC& curve)
{
    std::u16string wide;
    for (size_t i = 0; i + 1 < curve.Annotation.size(); i += 2)
        wide.push_back(static_cast<char16_t>((curve.Annotation[i] << 8) | curve.Annotation[i + 1]));
    wide.push_back(u'\0');
    return FromXMLText(reinterpret_cast<const XMLCh*>(wide.c_str()));
}

} // namespace

bool BuildXMLDocument(DGC_TDGC& curve, DOMDocument* document)
{
    DOMElement* root = document->getDocumentElement();
    DOMElement* administration = Append(document, root, "administration");
    DOMElement* annotation = Append(document, administration, "annotation");
    annotation->appendChild(document->createTextNode(ToXMLText(AnnotationText(curve)).c_str()));

    DOMElement* dgcx = Append(document, root, "dgcx");
    SetNumber(dgcx, "version", 1.0);

    DOMElement* compensation = Append(document, dgcx, "CompensationVals");
    SetNumber(compensation, "range", curve.CompensationRange);
    if (curve.CompensationValsFlag != externalData) {
        curve.NrOfCompensationValues = 255;
        curve.CompensationValues.clear();
        curve.CalculateCompensationValues();
    }
    for (size_t i = 0; i < curve.CompensationValues.size(); ++i) {
        DOMElement* value = Append(document, compensation, "value");
        SetNumber(value, "x", static_cast<double>(i));
        SetNumber(value, "y", curve.CompensationValues[i]);
    }

    DOMElement* measured = Append(document, dgcx, "MeasuredVals");
    SetNumber(measured, "range", curve.MeasuredRange);
    const size_t pairs = std::min(curve.MeasuredX.size(), curve.MeasuredY.size());
    for (size_t i = 0; i < pairs && i < static_cast<size_t>(std::max(curve.NrOfMeasuredValues, 0)); ++i) {
        DOMElement* value = Append(document, measured, "value");
        SetNumber(value, "x", curve.MeasuredX[i]);
        SetNumber(value, "y", curve.MeasuredY[i]);
    }

    DOMElement* polynoms = Append(document, dgcx, "Polynoms");
    for (const _dgc_tcurve_segment* s = curve.Segments; s != nullptr; s = s->next) {
        DOMElement* segment = Append(document, polynoms, "segment");
        SetNumber(segment, "a", s->a);
        SetNumber(segment, "b", s->b);
        SetNumber(segment, "c", s->c);
        SetNumber(segment, "d", s->d);
        if (s->next)
            SetNumber(segment, "xe", s->Xe);
    }

    DOMElement* parameters = Append(document, dgcx, "Parameters");
    SetAttributeText(parameters, "keep0", TrueFalse(curve.Keep0 != 0));
    SetAttributeText(parameters, "keep100", TrueFalse(curve.Keep100 != 0));
    SetAttributeText(parameters, "compensationValsFlag",
                     curve.CompensationValsFlag == externalData         ? "externalData"
                     : curve.CompensationValsFlag == needsRecalculation ? "needsRecalculation"
                                                                        : "derivedFormBezier");
    SetNumber(parameters, "min", curve.MinValue);
    SetNumber(parameters, "max", curve.MaxValue);
    SetNumber(parameters, "zeroRange", curve.Keep0Range);
    SetAttributeText(parameters, "isReferenceUsed", TrueFalse(!curve.Reference.empty()));
    if (!curve.Reference.empty())
        SetAttributeText(parameters, "referenceDGC", curve.Reference);
    std::string flags =
        std::to_string(ComposeFlagByte(curve)) + "," + std::to_string(ComposeOptimizeByte(curve));
    for (int i = 2; i < 8; ++i)
        flags += "," + std::to_string(curve.GUIFlags[i]);
    SetAttributeText(parameters, "GUIFlags", flags);
    SetNumber(parameters, "maxDensity", curve.MaxDensity);
    SetNumber(parameters, "smoothingFactor", curve.SmoothingFactor);
    SetAttributeText(parameters, "isOptimized", TrueFalse(curve.Optimize != 0));
    SetNumber(parameters, "leftDerivative", curve.LeftDerivativeValue);
    SetNumber(parameters, "leftBumpRange", curve.LeftBumpRange);
    return true;
}

int WriteXML(DGC_TDGC& curve, char** buffer)
{
    *buffer = nullptr;
    if (InitializeXML() != 0)
        return 0;
    DOMDocument* document = nullptr;
    DOMLSSerializer* serializer = nullptr;
    DOMLSOutput* output = nullptr;
    int length = 0;
    try {
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
        if (!implementation)
            return 0;
        document = implementation->createDocument(nullptr, u"dgcx_xml", nullptr);
        if (BuildXMLDocument(curve, document)) {
            serializer = implementation->createLSSerializer();
            DOMConfiguration* configuration = serializer->getDomConfig();
            if (configuration->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
                configuration->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
            MemBufFormatTarget target;
            output = implementation->createLSOutput();
            output->setByteStream(&target);
            output->setEncoding(u"UTF-8");
            if (serializer->write(document->getDocumentElement(), output)) {
                const char* doctype = DgcxDoctype();
                const size_t declarationLength = std::strlen(kDeclaration);
                const size_t doctypeLength = std::strlen(doctype);
                const size_t bodyLength = target.getLen();
                const size_t total = declarationLength + doctypeLength + bodyLength;
                char* bytes = total <= INT_MAX ? static_cast<char*>(std::malloc(total + 1)) : nullptr;
                if (!bytes) {
                    LogError("Out of memory");
                } else {
                    std::memcpy(bytes, kDeclaration, declarationLength);
                    std::memcpy(bytes + declarationLength, doctype, doctypeLength);
                    std::memcpy(bytes + declarationLength + doctypeLength, target.getRawBuffer(), bodyLength);
                    bytes[total] = '\0';
                    *buffer = bytes;
                    length = static_cast<int>(total);
                }
            }
        }
    } catch (const XMLException& exception) {
        LogError("Error while writing XML file: " + FromXMLText(exception.getMessage()));
    } catch (const DOMException& exception) {
        LogError("Error while writing XML file: " + FromXMLText(exception.getMessage()));
    }
    if (output)
        output->release();
    if (serializer)
        serializer->release();
    if (document)
        document->release();
    return length;
}

} // namespace Sarnith
