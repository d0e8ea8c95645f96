// The TIFF to CIP3 converter: sheets of separations read line by line into the CIP3 painter.
#include <Plorvex/PlorvexConverter.h>

#include <Plorvex/CIP3Painter.h>
#include <Plorvex/CIP3PainterException.h>
#include <Plorvex/PainterFactory.h>
#include <Plorvex/ParameterDispatcher.h>
#include <Plorvex/PlorvexInit.h>
#include <Plorvex/RasterOutputException.h>

#include "CIP3Throw.h"
#include "ConversionLog.h"
#include "TiffSeparation.h"

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <boost/filesystem.hpp>

#include <cstring>
#include <new>
#include <vector>

namespace Plorvex {

namespace {

const char kPainterId[] = "CIP3Painter";

// The converter's client parameters on their way into the painter.
class CIP3ParameterExtractor : public RasterOutput::ClientParameterExtractor {
public:
    std::u16string outputFile;
    std::uint32_t sheetCount = 1;
    int compression = 1;
    int encoding = 2;
};

void extractParameters(RasterOutput::Processor& processor, RasterOutput::ClientParameterExtractor& extractor)
{
    auto& parameters = dynamic_cast<CIP3ParameterExtractor&>(extractor);
    auto& painter = dynamic_cast<RasterOutput::CIP3Painter&>(processor);
    painter.SetOutputPath(parameters.outputFile);
    painter.SetSheetCount(parameters.sheetCount);
    painter.SetCompression(parameters.compression);
    painter.SetEncoding(parameters.encoding);
}

RasterOutput::Painter* makePainter() { return new RasterOutput::CIP3Painter; }

struct CIP3Sheet {
    std::vector<std::string> frontNames;
    std::vector<std::string> backNames;
    std::vector<std::string> frontPaths;
    std::vector<std::string> backPaths;
    RasterOutput::CIP3SheetParameters parameters;
};

std::vector<std::string> namesOf(const XJ_TArray& array)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < array.Count(); ++i)
        names.push_back(array[i].as<XJ_TString>().value());
    return names;
}

std::vector<std::string> pathsOf(const XJ_TArray& array)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < array.Count(); ++i)
        paths.push_back(array[i].as<XJ_TURL>().LocalName());
    return paths;
}

// Throws std::bad_cast for anything but a text.
const std::string& textOf(const XJ_TObject* value)
{
    const auto* text = dynamic_cast<const XJ_TString*>(value);
    if (!text)
        throw std::bad_cast();
    return text->value();
}

const char* classOf(const XJ_TObject* value) { return value ? value->ClassName() : ""; }

// Numbers as the hosts have always received them: doubles and floats "%f", integers in decimal.
std::string numberText(const XJ_TObject* value)
{
    try {
        const std::string name = classOf(value);
        if (name == "XJ_TDouble")
            return NumberText::format("%f", static_cast<const XJ_TDouble*>(value)->value());
        if (name == "XJ_TFloat")
            return NumberText::format("%f", static_cast<double>(static_cast<const XJ_TFloat*>(value)->value()));
        if (name == "XJ_TInt32")
            return std::to_string(static_cast<const XJ_TInt32*>(value)->value());
        if (name == "XJ_TUInt32")
            return std::to_string(static_cast<const XJ_TUInt32*>(value)->value());
    } catch (...) {
    }
    return {};
}

// Throws std::bad_cast for a "units" entry that is not a text.
std::string valueText(const XJ_TObject* value)
{
    const std::string name = classOf(value);
    if (name == "XJ_TString")
        return static_cast<const XJ_TString*>(value)->value();
    if (name == "XJ_TDict") {
        const auto* dict = static_cast<const XJ_TDict*>(value);
        if (!dict->contains("value") || !dict->contains("units"))
            return {};
        const auto* units = dynamic_cast<const XJ_TString*>(dict->get("units"));
        if (!units)
            throw std::bad_cast();
        return numberText(dict->get("value")) + " " + units->value();
    }
    return numberText(value);
}

} // namespace

class PlorvexConverter::Impl {
public:
    std::vector<CIP3Sheet> sheets;
    RasterOutput::RasterFormat format;
    CIP3ParameterExtractor client;
    int compression = 1;
    int encoding = 2;
    RasterOutput::CIP3SurfaceParameters surfaceTemplate;
    // Where the current run is, for the log line of a failure.
    ConversionTrace trace;

    Impl()
    {
        format.width = 300;
        format.height = 300;
        format.xResolution = 72.0;
        format.yResolution = 72.0;
        format.bitsPerComponent = 8;
        format.planar = 1;
    }

    CIP3Sheet& sheetAt(unsigned int index)
    {
        if (index >= sheets.size())
            ThrowCIP3("Sheet index out of bounds", __LINE__);
        return sheets[index];
    }

    void run(const std::string& target);
    void prepareSheet(CIP3Sheet& sheet, RasterOutput::CIP3Painter& painter);
    void writeSide(RasterOutput::CIP3Painter& painter, RasterOutput::CIP3SurfaceParameters& surface,
                   std::uint32_t side, const std::vector<std::string>& names, const std::vector<std::string>& paths);
    void writeSeparation(RasterOutput::CIP3Painter& painter, const std::string& path);
};

PlorvexConverter::PlorvexConverter()
{
    __XJ_INITIALIZATION_FUNCTION_Plorvex__();
    auto impl = std::make_unique<Impl>();
    RasterOutput::RegisterPainter(kPainterId, makePainter);
    RasterOutput::GetParameterDispatcher().Add<RasterOutput::CIP3Painter, CIP3ParameterExtractor>(extractParameters);
    m_impl = std::move(impl);
}

PlorvexConverter::~PlorvexConverter()
{
    RasterOutput::GetParameterDispatcher().Remove<RasterOutput::CIP3Painter, CIP3ParameterExtractor>();
    try {
        RasterOutput::UnregisterPainter(kPainterId);
    } catch (...) {
    }
}

void PlorvexConverter::AddSheet(const XJ_TArray& frontNames, const XJ_TArray& frontPaths, const XJ_TArray& backNames,
                                const XJ_TArray& backPaths)
{
    m_impl->sheets.emplace_back();
    CIP3Sheet& sheet = m_impl->sheets.back();
    try {
        sheet.frontNames = namesOf(frontNames);
        sheet.frontPaths = pathsOf(frontPaths);
        sheet.backNames = namesOf(backNames);
        sheet.backPaths = pathsOf(backPaths);
    } catch (...) {
        ThrowCIP3("Could not convert input data", __LINE__);
    }
    if (sheet.frontPaths.empty() && sheet.backPaths.empty())
        ThrowCIP3("No input files specified", __LINE__);
    if (sheet.frontNames.size() != sheet.frontPaths.size() || sheet.backNames.size() != sheet.backPaths.size())
        ThrowCIP3("Separation names do not match file paths", __LINE__);
}

void PlorvexConverter::SetRequiredParameters(unsigned int sheetIndex, const XJ_TDict& parameters)
{
    CIP3Sheet& sheet = m_impl->sheetAt(sheetIndex);
    try {
        sheet.parameters.jobName.clear();
        sheet.parameters.sheetName.clear();
        if (parameters.contains("CIP3AdmJobName"))
            sheet.parameters.jobName = textOf(parameters.get("CIP3AdmJobName"));
        if (parameters.contains("CIP3AdmSheetName"))
            sheet.parameters.sheetName = textOf(parameters.get("CIP3AdmSheetName"));
        sheet.parameters.extentUnits = 2;
    } catch (...) {
        ThrowCIP3("Problems reading required input parameters", __LINE__);
    }
}

void PlorvexConverter::SetOptionalParameters(unsigned int sheetIndex, const XJ_TDict& parameters)
{
    CIP3Sheet& sheet = m_impl->sheetAt(sheetIndex);
    try {
        sheet.parameters.optionalParameters.clear();
        for (const std::string& key : parameters.keys())
            sheet.parameters.optionalParameters.emplace(key, valueText(parameters.get(key)));
    } catch (...) {
        ThrowCIP3("Problems reading optional input parameters", __LINE__);
    }
}

unsigned int PlorvexConverter::GetNumSheets() const { return static_cast<unsigned int>(m_impl->sheets.size()); }

void PlorvexConverter::SetCompression(CIP3Compression compression) { m_impl->compression = compression == 0 ? 0 : 1; }

void PlorvexConverter::SetEncoding(CIP3Encoding encoding)
{
    m_impl->encoding = encoding == 0 ? 0 : encoding == 1 ? 1 : 2;
}

void PlorvexConverter::CreateCIP3File(const XJ_TURL& target)
{
    const std::string name = target.LocalName();
    const boost::filesystem::path folder = boost::filesystem::path(name).parent_path();
    if (!folder.empty() && !boost::filesystem::exists(boost::filesystem::status(folder))) {
        boost::system::error_code error;
        if (!boost::filesystem::create_directories(folder, error) || error)
            ThrowCIP3("Error creating folder for CIP3 file", __LINE__);
    }
    // The caller gets the painter's message or the general one; the log gets the cause, with
    // the file and line the run was at.
    ConversionTrace& trace = m_impl->trace;
    try {
        m_impl->run(name);
    } catch (const RasterOutput::CIP3PainterException& e) {
        trace.logFailure(e.GetDescription());
        ThrowCIP3(e.GetDescription(), __LINE__);
    } catch (const RasterOutput::Exception& e) {
        trace.logFailure(e.GetDescription());
        ThrowCIP3(e.GetDescription(), __LINE__);
    } catch (const std::bad_alloc&) {
        trace.logFailure("out of memory");
        ThrowCIP3("Problem converting TIFF files to CIP3", __LINE__);
    } catch (const XJ_EException& e) {
        trace.logFailure(e.XJ_Message().value());
        ThrowCIP3("Problem converting TIFF files to CIP3", __LINE__);
    } catch (const std::exception& e) {
        trace.logFailure(e.what());
        ThrowCIP3("Problem converting TIFF files to CIP3", __LINE__);
    } catch (...) {
        trace.logFailure("unknown error");
        ThrowCIP3("Problem converting TIFF files to CIP3", __LINE__);
    }
}

void PlorvexConverter::Impl::run(const std::string& target)
{
    trace.startRun(target);
    bool ok = false;
    client.outputFile = Fylgrin::toUtf16(target, &ok);
    if (!ok)
        ThrowCIP3("Problem converting TIFF files to CIP3", __LINE__);
    client.sheetCount = static_cast<std::uint32_t>(sheets.size());
    client.compression = compression;
    client.encoding = encoding;

    const boost::shared_ptr<RasterOutput::Painter> created = RasterOutput::CreatePainter(kPainterId);
    auto& painter = dynamic_cast<RasterOutput::CIP3Painter&>(*created);
    {
        CIP3ParameterExtractor parameters = client;
        painter.Initialize(format, parameters);
    }
    RasterOutput::CIP3SurfaceParameters surface = surfaceTemplate;
    for (CIP3Sheet& sheet : sheets) {
        prepareSheet(sheet, painter);
        if (sheet.parameters.jobName.empty())
            ThrowCIP3("Required parameters were not set for sheet", __LINE__);
        painter.BeginSheet(sheet.parameters);
        writeSide(painter, surface, 0, sheet.frontNames, sheet.frontPaths);
        writeSide(painter, surface, 1, sheet.backNames, sheet.backPaths);
        painter.EndSheet();
    }
    trace.writing();
    painter.Finish();
}

void PlorvexConverter::Impl::prepareSheet(CIP3Sheet& sheet, RasterOutput::CIP3Painter& painter)
{
    // Only a failed AddSheet leaves a sheet without files.
    if (sheet.frontPaths.empty() && sheet.backPaths.empty())
        ThrowCIP3("No input files specified", __LINE__);
    const std::string& first = sheet.frontPaths.empty() ? sheet.backPaths.front() : sheet.frontPaths.front();
    trace.readingHeader(first);
    const TiffSeparation separation(first, __LINE__, &trace.readerCause());
    // Each direction by its own resolution: plates need not have square pixels.
    const double x = separation.resolution();
    const double y = separation.yResolution();
    sheet.parameters.extentWidth = separation.width() / x;
    sheet.parameters.extentHeight = separation.lines() / y;
    format.width = static_cast<std::int32_t>(separation.width());
    format.height = static_cast<std::int32_t>(separation.lines());
    format.xResolution = x;
    format.yResolution = y;
    painter.SetFormat(format);
}

void PlorvexConverter::Impl::writeSide(RasterOutput::CIP3Painter& painter, RasterOutput::CIP3SurfaceParameters& surface,
                                       std::uint32_t side, const std::vector<std::string>& names,
                                       const std::vector<std::string>& paths)
{
    if (names.empty())
        return;
    surface.side = side;
    surface.separationNames = names;
    painter.BeginSurface(surface);
    for (const std::string& path : paths)
        writeSeparation(painter, path);
    painter.EndSurface();
}

void PlorvexConverter::Impl::writeSeparation(RasterOutput::CIP3Painter& painter, const std::string& path)
{
    trace.readingLines(path);
    TiffSeparation separation(path, __LINE__, &trace.readerCause());
    // Each preview header describes its own image.
    RasterOutput::RasterFormat own = painter.GetFormat();
    own.width = static_cast<std::int32_t>(separation.width());
    own.height = static_cast<std::int32_t>(separation.lines());
    own.xResolution = separation.resolution();
    own.yResolution = separation.yResolution();
    painter.SetFormat(own);
    painter.BeginSeparation();
    // An image without lines needs no line buffer, however wide it says it is.
    std::vector<unsigned char> buffer(separation.lines() > 0 ? separation.width() : 0);
    RasterOutput::ScanLineRef line;
    line.SetFormat(1, 1, 8, static_cast<std::int32_t>(separation.width()));
    line.Reset(static_cast<std::uint32_t>(buffer.size()), 0);
    line.SetPlane(0, RasterOutput::DataRef(buffer.data(), buffer.data() + buffer.size()));
    for (unsigned y = 0; y < separation.lines(); ++y) {
        trace.atLine(y);
        separation.readLine(buffer.data());
        painter.ProcessScanLine(line);
    }
    painter.EndSeparation();
}

} // namespace Plorvex
