// The local screen server: dot files of the screen data folder, read through Nestovar.
#include <Zentrofar/ScreenServerProxy.h>

#include <Kovaterm/ScreenGeneration.h>
#include <Nestovar/Nestovar.h>
#include <Rodaven/Rodaven.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace Halvic {

namespace {

// 189 lpi is the ruling at which the highlight effect states its transition dot.
constexpr double kReferenceRuling = 189.0;

std::filesystem::path screenFolder()
{
    const char* value = std::getenv("XJ_DATA_SCREENS");
    if (!value || !*value)
        return {};
    std::error_code error;
    if (!std::filesystem::is_directory(value, error))
        return {};
    return value;
}

struct HandleCloser {
    void operator()(scrinfo_handle* handle) const { scrinfo_close(handle); }
};

// The highlight transition dot in pixels at a resolution and ruling: the dot is stated at
// 4000 ppi, so the ruling is first expressed at 4000 ppi.
int transitionPixels(const quillon_properties_t& highlight, int resolution, double ruling)
{
    const double ruling4000 = ruling * 4000.0 / resolution;
    const double p = highlight.mindot;
    double pixels = p;
    if (highlight.rulingdep == 1)
        pixels = std::trunc(kReferenceRuling / ruling4000 * p);
    else if (highlight.rulingdep == 2)
        pixels = std::trunc(p * (kReferenceRuling / ruling4000) * (kReferenceRuling / ruling4000));
    return pixels >= 1.0 && pixels <= 2147483647.0 ? static_cast<int>(pixels) : 0;
}

// Letters, digits and "_", 1 to 86 characters: a mnemonic that is also a single file name.
bool isValidMnemonic(const std::string& mnemonic)
{
    if (mnemonic.empty() || mnemonic.size() > 86)
        return false;
    for (const char c : mnemonic)
        if (!(std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) && c != '_')
            return false;
    return true;
}

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The spelling a dot was made with: the file names of dots are lower case, the mnemonic inside
// the dot file keeps its letters' case. The listed code when the file gives no matching one.
std::string madeSpelling(const std::filesystem::path& folder, const std::string& code)
{
    int status = 0;
    rdb_db* db = rdb_open_push((folder / ("scrinfo_" + code + ".dat")).c_str(), &status);
    if (!db)
        return code;
    char* value = nullptr;
    std::string spelling;
    if (rdb_search(db, "DotName", "mnem", &value) && value)
        spelling = value;
    rdb_close(db);
    return lowerAscii(spelling) == lowerAscii(code) ? spelling : code;
}

}  // namespace

ScreenServerProxyException::ScreenServerProxyException(const std::string& message) : std::runtime_error(message) {}
ScreenServerProxyException::~ScreenServerProxyException() = default;

struct ScreenServerProxy::Impl {
    std::filesystem::path folder;
    std::unique_ptr<scrinfo_handle, HandleCloser> handle;
    std::mutex mutex;  // the handle is used by one call at a time
    std::string lastError;

    std::vector<_scrinfo_list> dots()
    {
        int count = 0;
        if (!scrinfo_list_dots(handle.get(), nullptr, 0, &count) || count <= 0)
            return {};
        std::vector<_scrinfo_list> entries(static_cast<std::size_t>(count));
        if (!scrinfo_list_dots(handle.get(), entries.data(), count, &count))
            return {};
        entries.resize(static_cast<std::size_t>(count));
        return entries;
    }
    // The mnemonic of the first dot with that long name as it was made, or "".
    std::string mnemonicOf(const std::string& longName)
    {
        for (const _scrinfo_list& dot : dots())
            if (longName == dot.display_name)
                return madeSpelling(folder, dot.name);
        return {};
    }
    // Whether the dot file of a mnemonic opens.
    bool exists(const std::string& mnemonic)
    {
        if (mnemonic.empty())
            return false;
        char name[200];
        return scrinfo_dotname(handle.get(), mnemonic.c_str(), name, sizeof name) ||
               scrinfo_get_error(handle.get()) != 3;
    }
};

ScreenServerProxy::ScreenServerProxy(const std::string& host) : m_impl(std::make_unique<Impl>())
{
    if (host != "localhost")
        throw ScreenServerProxyException("cannot connect to the screen server on \"" + host +
                                         "\": only \"localhost\" is served");
    const std::filesystem::path folder = screenFolder();
    if (folder.empty())
        throw ScreenServerProxyException("the screen server has no screen data folder: XJ_DATA_SCREENS does not "
                                         "name a folder");
    m_impl->folder = folder;
    m_impl->handle.reset(scrinfo_open(folder.string().c_str()));
    if (!m_impl->handle)
        throw ScreenServerProxyException("the screen data folder \"" + folder.string() + "\" cannot be opened (status " +
                                         std::to_string(scrinfo_get_error(nullptr)) + ")");
}

ScreenServerProxy::~ScreenServerProxy() = default;

std::string ScreenServerProxy::getLongNameForMnemonicName(const std::string& mnemonicName)
{
    const std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->lastError.clear();
    char name[200];
    if (!mnemonicName.empty() && scrinfo_dotname(m_impl->handle.get(), mnemonicName.c_str(), name, sizeof name))
        return name;
    m_impl->lastError = "the screen server has no dot shape of mnemonic \"" + mnemonicName + "\"";
    return {};
}

std::string ScreenServerProxy::getMnemonicNameForLongName(const std::string& longName)
{
    const std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->lastError.clear();
    std::string mnemonic = m_impl->mnemonicOf(longName);
    if (mnemonic.empty())
        m_impl->lastError = "the screen server has no dot shape named \"" + longName + "\"";
    return mnemonic;
}

bool ScreenServerProxy::isDotShapeAvailable(const std::string& name, bool isMnemonic)
{
    const std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->lastError.clear();
    return isMnemonic ? m_impl->exists(name) : !m_impl->mnemonicOf(name).empty();
}

std::vector<std::string> ScreenServerProxy::getMnemonicNames()
{
    const std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->lastError.clear();
    std::vector<std::string> names;
    for (const _scrinfo_list& dot : m_impl->dots())
        names.push_back(madeSpelling(m_impl->folder, dot.name));
    return names;
}

XJ_TDict ScreenServerProxy::getEffectInfo(const std::string& name, bool isMnemonic, int resolution, double ruling)
{
    const std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->lastError.clear();
    XJ_TDict info;
    const std::string dot = isMnemonic ? name : m_impl->mnemonicOf(name);
    if (!m_impl->exists(dot)) {
        m_impl->lastError = "the screen server has no dot shape \"" + name + "\"";
        return info;
    }
    scrinfo_handle* h = m_impl->handle.get();

    quillon_properties_t highlight{};
    if (!std::isfinite(ruling))
        m_impl->lastError = "the ruling is not a finite number";
    else if (scrinfo_get_quillon_properties(h, dot.c_str(), &highlight) == 1 && highlight.mindot >= 1 &&
             resolution > 1 && ruling > 1.0) {
        const int pixels = transitionPixels(highlight, resolution, ruling);
        if (pixels > 0) {
            const double cell = static_cast<double>(resolution) / ruling;
            info.set("FMDotPixels", std::make_shared<XJ_TInt32>(pixels));
            info.set("FMTransitionGrayLevel", std::make_shared<XJ_TDouble>(pixels / (cell * cell)));
        }
    }

    wendrill_properties_t groove{};
    auto plateCell = std::make_unique<platecell_properties_t>();
    cellcenter_properties_t cellCenter{};
    const bool surface = scrinfo_get_wendrill_properties(h, dot.c_str(), &groove) == 1 ||
                         scrinfo_get_platecell_properties(h, dot.c_str(), plateCell.get()) == 1 ||
                         (scrinfo_get_cellcenter_properties(h, dot.c_str(), &cellCenter) == 1 &&
                          cellCenter.perforate_solid != 0);
    info.set("UsesSurfaceScreening", std::make_shared<XJ_TBool>(surface));
    return info;
}

bool ScreenServerProxy::createScreenWithEffects(const std::string& mnemonic, const std::string& longName,
                                                const std::string& originalDot, const std::string& parameters,
                                                bool offsetAngles, bool flexoAngles, double minimumRuling,
                                                double maximumRuling)
{
    const std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->lastError.clear();
    if (!isValidMnemonic(mnemonic)) {
        m_impl->lastError = "the mnemonic \"" + mnemonic + "\" is not 1 to 86 letters, digits or \"_\"";
        return false;
    }
    if (m_impl->exists(mnemonic)) {
        m_impl->lastError = "the screen server has a dot shape of mnemonic \"" + mnemonic + "\" already";
        return false;
    }
    // Taking the dot file's name first makes the mnemonic ours: another program creating the same
    // mnemonic finds the file there and stops.
    const std::filesystem::path dotFile = m_impl->folder / ("scrinfo_" + lowerAscii(mnemonic) + ".dat");
    const int fd = ::open(dotFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_impl->lastError = "the dot file \"" + dotFile.string() + "\" of mnemonic \"" + mnemonic +
                            "\" cannot be created: " + std::error_code(errno, std::generic_category()).message();
        return false;
    }
    ::close(fd);
    std::string errorText;
    std::string folder = m_impl->folder.string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    const int result = generateScreenWithEffects(mnemonic, longName, originalDot, parameters, offsetAngles,
                                                 flexoAngles, minimumRuling, maximumRuling, "", folder, folder, 0,
                                                 errorText);
    if (result != 0) {
        std::error_code ignored;
        std::filesystem::remove(dotFile, ignored);
        m_impl->lastError = errorText.empty() || errorText == ";"
                                ? "the screen \"" + longName + "\" cannot be generated as \"" + mnemonic +
                                      "\" (" + std::to_string(result) + ")"
                                : errorText;
        return false;
    }
    return true;
}

std::string ScreenServerProxy::getLastError() const
{
    const std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->lastError;
}

}  // namespace Halvic

extern "C" bool __XJ_INITIALIZATION_FUNCTION_ScreenServerProxy__()
{
    try {
        return !Halvic::screenFolder().empty();
    } catch (...) {
        return false;
    }
}
