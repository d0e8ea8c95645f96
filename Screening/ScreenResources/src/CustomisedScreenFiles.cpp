// Customised screen files: one CSB tile per filtered entry (with its stored checksums), the
// PostScript export of all customised screens with its index, and the dot-shape listings.
#include "ScrResMgr_Priv.h"

#include "Paths.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/Crc32.h>
#include <Dottavel/CsbHeader.h>
#include <Dottavel/ScreensContainer.h>
#include <Fylgrin/RegularFileStream.h>
#include <Kovaterm/ScrParameters.h>
#include <Nestovar/Nestovar.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <vector>

using namespace Kovaterm;

namespace {

// The CRC-32 of the header and of the data block of a written CSB file; false when it cannot be
// read back or its offsets do not fit the file.
bool ChecksumsOfCsbFile(const std::string& path, std::uint32_t& header, std::uint32_t& data)
{
    Fylgrin::RegularFileStream in(path);
    unsigned char head[CSB_HEADER_SIZE];
    if (!in || !in.read(reinterpret_cast<char*>(head), CSB_HEADER_SIZE))
        return false;
    csbheader decoded;
    csbheader_decode(head, &decoded);
    const long long offset = decoded.dataOffset;
    const long long length = decoded.dataLength;
    // Only the data block the header gives is read, when the file holds it (and the checksum
    // takes it in one piece).
    in.seekg(0, std::ios::end);
    const long long fileSize = static_cast<long long>(in.tellg());
    if (offset < 0 || length < 0 || length > INT_MAX || fileSize < 0 || offset > fileSize ||
        length > fileSize - offset)
        return false;
    std::vector<unsigned char> block(static_cast<std::size_t>(length));
    in.seekg(offset);
    if (!in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(length)))
        return false;
    const CCrc32 crc;
    header = crc.Compute(head, CSB_HEADER_SIZE);
    data = crc.Compute(block.data(), static_cast<int>(length));
    return true;
}

// A tile whose shown angle and ruling the PostScript export sets before writing.
class ExportTile : public Vindral {
public:
    using Vindral::Vindral;
    void SetShownScreen(double shownAngle, double shownResolution, double shownRuling)
    {
        angle = shownAngle;
        resolution = shownResolution;
        ruling = shownRuling;
    }
};

std::string FolderOf(const std::string* folder)
{
    return NormaliseFolder(folder != nullptr ? folder->c_str() : nullptr);
}

bool KeptByFilter(const std::string& code, const std::string& filter)
{
    if (filter.empty())
        return true;
    if (EqualsNoCase(filter, "customdots")) {
        auto begins = [&](const char* prefix) { return code.compare(0, std::strlen(prefix), prefix) == 0; };
        if (begins("wdv"))
            return !(begins("wdv1") || begins("wdv2") || begins("wdv3") || begins("wdv4") || begins("wdv5"));
        return begins("scr") || begins("qv");
    }
    return code.size() >= filter.size() && EqualsNoCase(code.substr(0, filter.size()), filter);
}

// The dots of the screen information file of a normalised folder, at most 256; 0 or the error
// recorded under where.
int ListDots(CQN_ErrorHandler& handler, const char* where, const std::string& folder,
             std::vector<_scrinfo_list>& dots)
{
    dots.clear();
    try {
        dots.resize(256);
    } catch (const std::bad_alloc&) {
        return handler.SetError(where, -1, "not enough memory to allocate tmp_dsh_list");
    }
    scrinfo_handle* info = scrinfo_open(folder.c_str());
    if (info == nullptr)
        return handler.SetError(where, -1, "No screen database installed at %s", folder.c_str());
    int listed = 0;
    scrinfo_list_dots(info, dots.data(), 256, &listed);
    scrinfo_close(info);
    listed = std::min(listed, 256);
    if (listed <= 0)
        return handler.SetError(where, -1, "No screens found at %s", folder.c_str());
    dots.resize(static_cast<std::size_t>(listed));
    return 0;
}

} // namespace

// ---- CScrParameters ----------------------------------------------------------------------------

CScrParameters::CScrParameters(const std::string& dotCode, const std::string& dotName,
                               const std::string& originalDotCode, const std::string& originalDotName,
                               const std::string& classicDotCode, const std::string& screenInfo,
                               const std::string& status, const scrparams& parameters, int databaseVersion)
    : m_dotCode(dotCode), m_dotName(dotName), m_originalDotCode(originalDotCode), m_originalDotName(originalDotName),
      m_classicDotCode(classicDotCode), m_status(status), m_screenInfo(screenInfo), m_parameters(parameters),
      m_databaseVersion(databaseVersion)
{
    std::memset(m_parameters.wendrill.dot, 0, sizeof m_parameters.wendrill.dot);
    std::memset(m_parameters.quillon.dot, 0, sizeof m_parameters.quillon.dot);
}

bool CScrParameters::hasEqualEffectParams(const CScrParameters& other) const
{
    return EqualsNoCase(m_classicDotCode, other.m_classicDotCode) &&
           EqualsNoCase(m_originalDotName, other.m_originalDotName) &&
           std::memcmp(&m_parameters, &other.m_parameters, sizeof m_parameters) == 0;
}

// ---- Customised tiles --------------------------------------------------------------------------

int ScrResMgr::WriteCustomizedScreen(const std::string& dot, screntry* entry, double resolution,
                                     const std::string& extension, const std::string* folder,
                                     const unsigned char* /*data*/)
{
    static const char* const where = "ScrResMgr::WriteCustomizedScreen";
    ScrResMgr_Priv& p = *m_priv;
    if (entry == nullptr)
        return m_errorHandler.SetError(where, -1, "Empty Screen Entry");
    const std::string name = CustomizedScreenFileName(dot.c_str(), *entry, extension.c_str());
    if (!IsSingleName(dot) || !IsSingleName(name))
        return m_errorHandler.SetError(where, -1, "Invalid customised screen name [%s]", name.c_str());
    const std::string path = FolderOf(folder) + name;
    for (std::size_t i = 0; i < p.writtenFiles.size(); ++i) {
        if (EqualsNoCase(p.writtenFiles[i], path)) {
            entry->dataChecksum = static_cast<std::uint32_t>(p.writtenChecksums[i]);
            return 0;
        }
    }
    Vindral origscreen(&m_errorHandler);
    if (GenerateCustomScreen(&origscreen, entry, resolution, -1, -1) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in GenerateCustomScreen()");
    if (entry->flagged && !p.writeFlaggedScreens)
        return 0;
    origscreen.OutFile(path.c_str(), dot.c_str(), origscreen.getMaxlevel(), 0);
    if (origscreen.InError()) {
        m_errorHandler.SetError(where, origscreen, 0);
        return m_errorHandler.AppendError(where, 0, "Error in origscreen.OutFile()");
    }
    std::uint32_t headerCrc = 0, dataCrc = 0;
    if (!ChecksumsOfCsbFile(path, headerCrc, dataCrc))
        return m_errorHandler.SetError(where, -1, "Cannot read back the written tile %s", path.c_str());
    entry->headerChecksum = headerCrc;
    entry->dataChecksum = dataCrc;
    m_errorHandler.ShowInfo(2, "CRC Header=0x%X Data=0x%X\n", headerCrc, dataCrc);
    if (const char* psFolder = std::getenv("KOVATERM_EXPORTPSTYPE16")) {
        std::string base = name.substr(0, name.find_last_of('.'));
        const std::string psPath = NumberText::format("%s%s.psc", psFolder, base.c_str());
        if (origscreen.OutPSTirrano(psPath.c_str(), GetOriginalDot(), -1) != 0) {
            m_errorHandler.SetError(where, origscreen, 0);
            return m_errorHandler.AppendError(where, 0, "Error in origscreen.OutPSTirrano()");
        }
    }
    p.writtenFiles.push_back(path);
    p.writtenChecksums.push_back(static_cast<int>(dataCrc));
    return 0;
}

int ScrResMgr::WriteAllCustomizedScreens(const std::string& dot, const std::string& extension, double resolution,
                                         int filteredAngle, const std::string* folder, const unsigned char* data)
{
    static const char* const where = "ScrResMgr::WriteAllCustomizedScreens";
    ScrResMgr_Priv& p = *m_priv;
    if (p.state < kStateFiltered)
        return m_errorHandler.SetError(where, -1, "No screen file loaded");
    const int angleCount = GetNumFilteredAngles();
    for (int f = filteredAngle >= 0 ? filteredAngle : 0; f < angleCount; ++f) {
        const int rulings = GetNumFilteredRulings(f);
        for (int r = 0; r < rulings; ++r) {
            bool fromSource = false;
            screntry* entry = GetFilteredScrEntry(f, r, &fromSource);
            if (entry != nullptr && !fromSource) {
                // The filtered screen count holds the entries of angles without a source angle
                // only: the entries an angle takes from its source are not written again and
                // not counted, so that the progress ends at its total.
                --p.filteredScreenCount;
                ShowProgress(1, p.filteredScreenCount, nullptr);
                if (WriteCustomizedScreen(dot, entry, resolution, extension, folder, data) != 0)
                    return m_errorHandler.AppendError(where, 0, "Error in WriteCustomizedScreen()");
            }
            if (m_taskInterrupted != 0)
                return m_errorHandler.SetError(where, 999, "Generation of screens canceled by user");
        }
        if (filteredAngle >= 0)
            break;
    }
    return 0;
}

int ScrResMgr::ExportAllCustomizedScreens(fdbtyp* index, const std::string& dot, double resolution,
                                          const std::string* folder)
{
    static const char* const where = "ScrResMgr::ExportAllCustomizedScreens";
    if (m_priv->state < kStateFiltered)
        return m_errorHandler.SetError(where, -1, "No screen file loaded");
    if (!IsSingleName(dot))
        return m_errorHandler.SetError(where, -1, "Invalid dot code [%s]", dot.c_str());
    auto line = [&](const std::string& text) {
        if (index != nullptr)
            fputm(index, text.data(), static_cast<long>(text.size()));
    };
    const int angleCount = GetNumFilteredAngles();
    line(NumberText::format("Number of Angles: %d\n", angleCount));
    const std::string out = (folder != nullptr && !folder->empty()) ? NormaliseFolder(folder->c_str())
                                                                     : NormaliseFolder(nullptr);
    for (int f = 0; f < angleCount; ++f) {
        bool fromSource = false;
        const screntry* first = GetFilteredScrEntry(f, 0, &fromSource);
        if (first == nullptr || fromSource)
            continue;
        const int rulings = GetNumFilteredRulings(f);
        line(NumberText::format("\n[%.0f]\n", first->nominalAngle));
        line(NumberText::format("Number of rulings: %d\n", rulings));
        for (int r = 0; r < rulings; ++r) {
            screntry* entry = GetFilteredScrEntry(f, r, &fromSource);
            if (entry == nullptr || fromSource)
                continue;
            ExportTile vnd(&m_errorHandler);
            if (GenerateCustomScreen(&vnd, entry, resolution, 0, 0) != 0)
                return m_errorHandler.AppendError(
                    where, 0,
                    NumberText::format("Error in GenerateCustomScreen() - Angle=%.0f, Ruling=%.0f", entry->nominalAngle,
                                       entry->nominalRuling)
                        .c_str());
            entry->complement = entry->reverse != 0 ? 1 : 0;
            const std::string name = CustomizedScreenFileName(dot.c_str(), *entry, "PSC");
            vnd.SetShownScreen(entry->nominalAngle, 1200.0, entry->nominalRuling * 1200.0 / 4000.0);
            if (vnd.OutPSTirrano((out + name).c_str(), dot.c_str(), vnd.getMaxlevel()) != 0) {
                m_errorHandler.SetError(where, vnd, 0);
                return m_errorHandler.AppendError(
                    where, 0,
                    NumberText::format("Error in vnd.OutPSTirrano() - Angle=%.0f, Ruling=%.0f", entry->nominalAngle,
                                       entry->nominalRuling)
                        .c_str());
            }
            line(NumberText::format("%.0f : %s\n", entry->nominalRuling, name.c_str()));
        }
    }
    return 0;
}

// ---- Dot-shape listings ------------------------------------------------------------------------

int ScrResMgr::getDotShapesAndParamsFromPath(const std::string& folderIn, const std::string& filter,
                                             std::vector<CScrParameters>& list)
{
    static const char* const where = "ScrResMgr::getDotShapesAndParamsFromPath";
    list.clear();
    m_errorHandler.ClearErrors();
    m_errorHandler.ClearWarnings();
    const std::string folder = NormaliseFolder(folderIn.c_str());
    std::vector<_scrinfo_list> dots;
    if (const int failed = ListDots(m_errorHandler, where, folder, dots))
        return failed;
    for (const _scrinfo_list& dot : dots) {
        const std::string code = dot.name;
        if (!KeptByFilter(code, filter))
            continue;
        CEffectGroup group(&m_errorHandler);
        std::string originalCode, originalName, classicCode, screenInfo;
        CFilter dotFilter;
        int version = 0;
        {
            std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
            group.LoadAndMergeEffectParameters(&Screening::SCRScreensContainer::getScreenGenDatabase(),
                                               folder.c_str(), folder.c_str(), code.c_str(), originalCode,
                                               originalName, classicCode, dotFilter, &version, &screenInfo);
        }
        const std::size_t db = originalName.find(" (DB");
        if (db != std::string::npos)
            originalName.erase(db);
        const std::string status = group.GetErrorBuffer(true);
        group.ClearErrors();
        list.emplace_back(code, dot.display_name, originalCode, originalName, classicCode, screenInfo, status,
                          group.getScreenEffectParams(), version);
    }
    return m_errorHandler.GetWarningNr();
}

int ScrResMgr::getInstalledDotShapes(const std::string& folderIn, int* count, _scrinfo_list** list)
{
    static const char* const where = "ScrResMgr::getInstalledDotShapes";
    if (count == nullptr || list == nullptr)
        return m_errorHandler.SetError(where, -1, "Invalid list pointers");
    *count = 0;
    const std::string folder = NormaliseFolder(folderIn.c_str());
    std::vector<_scrinfo_list> dots;
    if (const int failed = ListDots(m_errorHandler, where, folder, dots))
        return failed;
    const int listed = static_cast<int>(dots.size());
    _scrinfo_list* out = new (std::nothrow) _scrinfo_list[listed];
    if (out == nullptr)
        return m_errorHandler.SetError(where, -1, "not enough memory to allocate dsh_list");
    std::memcpy(out, dots.data(), sizeof(_scrinfo_list) * static_cast<std::size_t>(listed));
    *count = listed;
    *list = out;
    return 0;
}
