// Converts sheets of 8-bit gray TIFF separations into one CIP3 PPF file with preview images.
// Every failure is thrown as XJ_ECIP3Exception.
#pragma once

#include <memory>

#include <Kindovar/TypedValues.h>
#include <Plorvex/Plorvex_export.h>
#include <Plorvex/XJ_ECIP3Exception.h>

namespace Plorvex {

class PLORVEX_EXPORT PlorvexConverter {
public:
    enum CIP3Compression { None = 0, RunLength = 1 };
    enum CIP3Encoding { Binary = 0, ASCIIHex = 1, ASCII85 = 2 };

    // Registers the CIP3 painter; only one converter may exist at a time (a second one fails
    // with the painter factory's RasterOutput::Exception).
    PlorvexConverter();
    ~PlorvexConverter();
    PlorvexConverter(const PlorvexConverter&) = delete;
    PlorvexConverter& operator=(const PlorvexConverter&) = delete;

    // Appends a sheet: separation names (XJ_TString) and TIFF files (XJ_TURL) per side.
    void AddSheet(const XJ_TArray& frontNames, const XJ_TArray& frontPaths, const XJ_TArray& backNames,
                  const XJ_TArray& backPaths);
    // "CIP3AdmJobName" and "CIP3AdmSheetName".
    void SetRequiredParameters(unsigned int sheetIndex, const XJ_TDict& parameters);
    // Replaces the sheet's further keys; values are texts, numbers or {"value", "units"}.
    void SetOptionalParameters(unsigned int sheetIndex, const XJ_TDict& parameters);
    unsigned int GetNumSheets() const;
    void SetCompression(CIP3Compression compression);
    void SetEncoding(CIP3Encoding encoding);
    // Writes every sheet into target; a failed run leaves an existing target as it was.
    void CreateCIP3File(const XJ_TURL& target);

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace Plorvex
