// The DGC file formats: binary, XML and text forms of the DGC record, the text imports, and the
// constructor from file bytes that tells the forms apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <Sarnith/Sarnith_export.h>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
XERCES_CPP_NAMESPACE_END

namespace Sarnith {

class DGC_TDGC;
class Sarnith_TResourceMgr;

// Size of the fixed binary header and of the old-format compatibility area in front of it.
constexpr size_t kDgcHeaderSize = 652;
constexpr size_t kDgcCompatibilitySize = 512;
constexpr int kDgcHighestMinorVersion = 3;

// A new record from a whole file (size bytes; XML text needs no terminator): binary, XML or
// old-format bytes by the first bytes. Null only when out of memory; the outcome is the status.
// fileName, when given, is named in the lines that refuse the file.
SARNITH_EXPORT DGC_TDGC* ReadDgcFromBytes(const char* bytes, size_t size, Sarnith_TResourceMgr* manager,
                                          const std::string& fileName = std::string());

// Binary form. The buffer comes from malloc and belongs to the caller; 0 (null buffer) on failure.
SARNITH_EXPORT int WriteBinary(DGC_TDGC& curve, char** buffer);
// Fills a record holding its initial values; false on a refused version or damaged data (the
// status tells which), a failed allocation or a reference that cannot be loaded.
SARNITH_EXPORT bool ReadBinary(DGC_TDGC& curve, const char* bytes, size_t size,
                               Sarnith_TResourceMgr* manager);

// XML form (".dgcx").
SARNITH_EXPORT int WriteXML(DGC_TDGC& curve, char** buffer);
// Fills a DOM document whose root element is dgcx_xml; always true.
SARNITH_EXPORT bool BuildXMLDocument(DGC_TDGC& curve, xercesc::DOMDocument* document);
// Fills a record holding its initial values; false (status -56) on a document that does not parse
// or validate, holds a number that is not one finite number, or makes a curve that gives no value;
// -55 on a newer version; -51 on a reference that cannot be loaded.
SARNITH_EXPORT bool ReadXML(DGC_TDGC& curve, const char* text, size_t size, Sarnith_TResourceMgr* manager,
                            const std::string& fileName = std::string());
// The document type definition of ".dgcx" files, from "<!DOCTYPE" to the closing "]>" and LF.
SARNITH_EXPORT const char* DgcxDoctype();

// Text export; separator ',' gives the decimal comma, any other value the point.
SARNITH_EXPORT int WriteASCII(DGC_TDGC& curve, char** buffer, char separator);
// A new curve from the measured value lines of a text file, or null.
SARNITH_EXPORT DGC_TDGC* ImportMeasuredValuesFromASCII(const char* fileName, int unused, char separator);
// A new curve from number pairs in the range 0..1 (the second number of a pair is the input), or null.
SARNITH_EXPORT DGC_TDGC* CreateFromValuePairText(const char* text);
// Whether the line holds a pair of numbers (and no letter); x and y are 0 when it does not.
SARNITH_EXPORT bool ParseValueLine(const std::string& line, double& x, double& y, char separator);
// Largest number of pairs the imports take.
constexpr int kMaxImportedPairs = 1024;

// The flag byte and the optimise/bump byte of the binary trailer, from the record's fields.
uint8_t ComposeFlagByte(const DGC_TDGC& curve);
uint8_t ComposeOptimizeByte(const DGC_TDGC& curve);
// Sets Keep0, Keep100, the measured types, Optimize and BumpLeft from the two bytes.
void ApplyFlagBytes(DGC_TDGC& curve, uint8_t flags, uint8_t optimize);
// Loads the reference curve of the record's Reference from the reference folder (an old-format
// reference is upgraded); false after logging, with status and last error -51.
bool LoadReferenceCurve(DGC_TDGC& curve, Sarnith_TResourceMgr* manager);
// trunc(value) limited to the 32-bit range; NaN gives 0.
int32_t TruncToInt32(double value);

} // namespace Sarnith
