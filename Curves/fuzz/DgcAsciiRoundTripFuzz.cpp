// Fuzz entry point of the DGC text form in both directions: a curve read from arbitrary bytes (any
// DGC form) is exported as text with the decimal point and with the decimal comma, the export
// is imported as a measured-values file, and from the first import on the measured values stay the same.
#include "FuzzSetup.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <TestSupport/FuzzInputFile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string Exported(Sarnith::DGC_TDGC& curve, char separator)
{
    char* buffer = nullptr;
    const int length = Sarnith::WriteASCII(curve, &buffer, separator);
    std::string text = buffer && length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
    std::free(buffer);
    return text;
}

// The measured value lines of an export: from the line after the heading to the empty line.
std::string MeasuredLines(const std::string& text)
{
    const std::string heading = "\nMeasured_values_in_%";
    const size_t start = text.find(heading);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + heading.size();
    const size_t end = text.find("\n\n", from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Whether the text import can take the curve's measured values back: between one pair and the
// import's limit, each a finite number that the export writes without letters.
bool Importable(const Sarnith::DGC_TDGC& curve)
{
    const int n = curve.NrOfMeasuredValues;
    if (n < 1 || n > Sarnith::kMaxImportedPairs || static_cast<size_t>(n) > curve.MeasuredX.size() ||
        static_cast<size_t>(n) > curve.MeasuredY.size())
        return false;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(curve.MeasuredX[i]) || !std::isfinite(curve.MeasuredY[i]))
            return false;
    return true;
}

// The text as a measured-values file imported; a refused export ends the run.
std::unique_ptr<Sarnith::DGC_TDGC> Import(const TestSupport::FuzzInputFile& file, const std::string& text,
                                          char separator)
{
    const std::filesystem::path& path = file.write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::unique_ptr<Sarnith::DGC_TDGC> imported(
        Sarnith::ImportMeasuredValuesFromASCII(path.string().c_str(), 0, separator));
    if (!imported) {
        std::fprintf(stderr, "the text export is not imported (separator '%c')\n", separator);
        std::abort();
    }
    return imported;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("export.txt");
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    std::unique_ptr<Sarnith::DGC_TDGC> curve(Sarnith::ReadDgcFromBytes(bytes.get(), size, DgcFuzz::Library()));
    if (!curve || curve->GetStatus() < 0 || curve->NrOfSegments >= 2000 || curve->NrOfCompensationValues >= 5000 ||
        !Importable(*curve))
        return 0;
    for (char separator : {'.', ','}) {
        const std::string text = Exported(*curve, separator);
        if (text.empty()) {
            std::fprintf(stderr, "the text export is empty (separator '%c')\n", separator);
            std::abort();
        }
        // The import builds a curve of the values as a measured-value file gives them: it adds the
        // 0 and 100 end points and keeps the tone values within them. From that curve on, the
        // measured values must stay the same through export and import.
        std::unique_ptr<Sarnith::DGC_TDGC> imported = Import(file, text, separator);
        if (!Importable(*imported))
            continue; // the end points took it past the import's limit
        const std::string second = Exported(*imported, separator);
        std::unique_ptr<Sarnith::DGC_TDGC> again = Import(file, second, separator);
        if (MeasuredLines(Exported(*again, separator)) != MeasuredLines(second)) {
            std::fprintf(stderr, "the imported text export has other measured values (separator '%c')\n", separator);
            std::abort();
        }
    }
    return 0;
}
