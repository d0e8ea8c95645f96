// The curve-set strategy family of the curve library's flat interface (".corvx" files).
//
// Every function catches what goes wrong inside and reports it through the last error and the
// log; none throws. Out buffers without a size argument hold SARNITH_NAME_MAX (256) bytes: a text
// that does not fit is never cut, the buffer gets "" and the function gives -1.
#pragma once

#include <Sarnith/CorvaneStratNodeInfo.h>
#include <Sarnith/SarnithTypes.h>
#include <Sarnith/Sarnith_export.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- Switch and creation -------------------------------------------------------------------
// Switches the curve-set workflow of the handle (on after SarnithInit); returns on, 0 for null.
SARNITH_EXPORT int SarnithSetCorvaneSupport(SarnithLib* lib, int on);
// A new empty curve-set strategy resource under the name, or null.
SARNITH_EXPORT SarnithRes* SarnithCorvaneStratNew(SarnithLib* lib,
                                                                  const char* name);
// As SarnithCorvaneStratNew, then one ink node per index (book, ink, generation and curve name
// arrays of count entries; the curve array may be null: no correction).
SARNITH_EXPORT SarnithRes*
SarnithCorvaneStratNewColorBased(SarnithLib* lib, const char* name, int count,
                                 const char* const* inkBooks, const char* const* inks,
                                 const char* const* inkGenerations, const char* const* curveNames);
// As SarnithCorvaneStratNew, then DefineInkNode per index; a failing index is logged and skipped.
SARNITH_EXPORT SarnithRes*
SarnithCorvaneStratNewByParameters(SarnithLib* lib, const char* name, int count,
                                   const char* const* inkBooks, const char* const* inks,
                                   const char* const* inkGenerations, const char* letters, const int* numbers,
                                   const double* minimums, const double* maximums);
// Saves as SarnithResourceSaveAs does (".corvx" added); 0 or negative.
SARNITH_EXPORT int SarnithCorvaneStratSaveAs(SarnithLib* lib,
                                             SarnithRes* res, const char* name);

// ---- Ink nodes by identity (ink book, ink, ink generation) ---------------------------------
SARNITH_EXPORT int SarnithCorvaneStratDefineInkNode(SarnithRes* res, const char* inkBook,
                                                    const char* ink, const char* inkGeneration, char letter,
                                                    int number, double minimum, double maximum);
SARNITH_EXPORT int SarnithCorvaneStratDefineInkNodeAdv(SarnithRes* res, const char* inkBook,
                                                       const char* ink, const char* inkGeneration,
                                                       char letter, int number, double minimum,
                                                       double maximum, double keep0, int highlightShape,
                                                       double keep100, int shadowShape);
SARNITH_EXPORT int SarnithCorvaneStratSetNONECurveToInkNode(SarnithRes* res,
                                                            const char* inkBook, const char* ink,
                                                            const char* inkGeneration);
SARNITH_EXPORT int SarnithCorvaneStratDeleteInkNode(SarnithRes* res, const char* inkBook,
                                                    const char* ink, const char* inkGeneration);
// The resource (owned by the strategy) that serves the ink, or null.
SARNITH_EXPORT SarnithRes* SarnithGetCorvaneResourceForInk(SarnithRes* res,
                                                                           const char* inkBook,
                                                                           const char* ink,
                                                                           const char* inkGeneration);
// ---- Tree editing by path ID ---------------------------------------------------------------
// size bytes of buffer; the first byte is set to NUL first.
SARNITH_EXPORT int SarnithCorvaneStratGetAnnotation(SarnithLib* lib,
                                                    SarnithRes* res, char* buffer, int size);
SARNITH_EXPORT int SarnithCorvaneStratSetAnnotation(SarnithLib* lib,
                                                    SarnithRes* res, const char* text);
// pathID receives the new node's path ID (SARNITH_NAME_MAX bytes) whatever the status.
SARNITH_EXPORT int SarnithCorvaneStratInsertNode(SarnithLib* lib,
                                                 SarnithRes* res, const char* parentPathID,
                                                 char elementType, const char* value1, const char* value2,
                                                 const char* value3, char* pathID);
SARNITH_EXPORT int SarnithCorvaneStratChangeValuesOfNode(SarnithLib* lib,
                                                         SarnithRes* res, const char* pathID,
                                                         const char* value1, const char* value2,
                                                         const char* value3, const char* value4,
                                                         char* newPathID);
SARNITH_EXPORT int SarnithCorvaneStratRemoveNode(SarnithLib* lib,
                                                 SarnithRes* res, const char* pathID);
SARNITH_EXPORT int SarnithCorvaneStratSetExpandedStateOfNode(SarnithLib* lib,
                                                             SarnithRes* res,
                                                             const char* pathID, int expanded);
SARNITH_EXPORT int SarnithCorvaneStratGetAllowedElementTypesForInsertion(SarnithLib* lib,
                                                                         SarnithRes* res,
                                                                         const char* pathID, char* types);
SARNITH_EXPORT int SarnithCorvaneStratGetInfoOfRoot(SarnithLib* lib,
                                                    SarnithRes* res, StrategyNodeInfo* info);
SARNITH_EXPORT int SarnithCorvaneStratGetInfoOfChild(SarnithLib* lib,
                                                     SarnithRes* res,
                                                     const char* parentPathID, int index,
                                                     StrategyNodeInfo* info);

// ---- Curve names ("<D50>0.0500000|0.9500000") ---------------------------------------------
// 0, or -1 no "<", -2 no ">" behind it, -3 fewer than three characters between them, -4 the
// number outside 20..70. letter: 2 bytes; the other text buffers SARNITH_NAME_MAX bytes.
SARNITH_EXPORT int SarnithCorvaneStratGetAttributes(const char* name, char* letter, int* number,
                                                    double* minimum, double* maximum);
SARNITH_EXPORT int SarnithCorvaneStratGetAttributesChar(const char* name, char* letter, char* number,
                                                        char* minimum, char* maximum);
// The press-curve record's code (0, -101, -102, -103); the canonical name unless negative.
SARNITH_EXPORT int SarnithCorvaneStratGetName(const char* letter, int number, double minimum, double maximum,
                                              char* name);
SARNITH_EXPORT int SarnithCorvaneStratGetNameChar(const char* letter, const char* number, const char* minimum,
                                                  const char* maximum, char* name);

// ---- Parameters of a press curve resource (kind SARNITH_TYPE_CVDGC) -------------------------
SARNITH_EXPORT int SarnithGetCorvaneCurveParameters(SarnithRes* res, char* letter,
                                                    int* number, double* minimum, double* maximum);
SARNITH_EXPORT int SarnithGetCorvaneCurveParametersAdv(SarnithRes* res, double* keep0,
                                                       int* highlightShape, double* keep100,
                                                       int* shadowShape);

#ifdef __cplusplus
} // extern "C"
#endif

// ---- C++ only: the strategy's XML objects and its contents as standard strings -------------
#ifdef __cplusplus
#include <string>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

extern "C" {

// XML access: the strategy's own objects, edited in place, never freed by the caller.
// Null for a null resource, a resource without curve or a curve that is no XML strategy.
SARNITH_EXPORT xercesc::DOMDocument* SarnithGetCorvaneStratXMLDocument(SarnithRes* res);
SARNITH_EXPORT xercesc::DOMElement* SarnithGetCorvaneStratXMLRoot(SarnithRes* res);
SARNITH_EXPORT xercesc::DOMElement* SarnithGetCorvaneStratXMLStrategyRoot(SarnithRes* res);

// Appends book, ink, generation and curve name of every ink node in tree order; 0 or negative.
SARNITH_EXPORT int GetCorvaneStrategyContents(SarnithRes* res,
                                              std::vector<std::string>* inkBooks,
                                              std::vector<std::string>* inks,
                                              std::vector<std::string>* inkGenerations,
                                              std::vector<std::string>* curveNames);

} // extern "C"
#endif
