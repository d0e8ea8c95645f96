// Process links on LittleCMS: one 8-bit transform per link with lookup tables between the
// caller's low-to-high device values and the profiles' own encodings; the named links of the
// "links" area; tag lists; the handle-less start and end.
#include <Colvarin/Library.h>
#include <Colvarin/ProcessLinks.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <lcms2.h>

#include "ErrorChannel.h"
#include "LibraryImpl.h"
#include "Process.h"
#include "ResourceFile.h"
#include "Text.h"

namespace fs = std::filesystem;

struct TCMSTagList {
    std::vector<unsigned char> bytes;
};

class TProcLink {
public:
    ~TProcLink()
    {
        if (transform)
            cmsDeleteTransform(transform);
    }
    std::string product;
    cmsHTRANSFORM transform = nullptr;
    int inputChannels = 3;
    bool additiveInput = true;                // RGB and gray: 255 is paper in the profile
    std::array<unsigned char, 256> inTable{};  // caller's value -> profile's 8-bit value
    std::array<unsigned char, 256> outTable{}; // profile's ink amount -> caller's value
    TCMS::ProcLinkPar parameters;
};

namespace Colvarin {
namespace {

std::mutex g_handleLessLock;
int g_users = 0;
TCMSLibraryPtr g_held;
bool g_started = false;

int roundedInt(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

// Ink amount 0..255 of a caller's value between low (paper) and high (solid).
int inkAmount(int value, int low, int high)
{
    if (low == high)
        return value;
    const double f = static_cast<double>(value - low) / (high - low);
    return std::clamp(roundedInt(f * 255.0), 0, 255);
}

cmsHPROFILE openProfile(const TProcPtr& process, int& channels, bool& additive)
{
    const std::vector<unsigned char>* bytes = process ? process->iccProfile() : nullptr;
    if (!bytes || bytes->empty())
        return nullptr;
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes->data(), static_cast<cmsUInt32Number>(bytes->size()));
    if (!profile)
        return nullptr;
    switch (cmsGetColorSpace(profile)) {
    case cmsSigRgbData: channels = 3, additive = true; break;
    case cmsSigGrayData: channels = 1, additive = true; break;
    case cmsSigCmykData: channels = 4, additive = false; break;
    default:
        cmsCloseProfile(profile);
        return nullptr;
    }
    return profile;
}

int intentOf(const std::string& text)
{
    if (equalsIgnoreCase(text, "perceptual") || text == "0")
        return INTENT_PERCEPTUAL;
    if (equalsIgnoreCase(text, "relative") || text == "1")
        return INTENT_RELATIVE_COLORIMETRIC;
    if (equalsIgnoreCase(text, "saturation") || text == "2")
        return INTENT_SATURATION;
    if (equalsIgnoreCase(text, "absolute") || text == "3")
        return INTENT_ABSOLUTE_COLORIMETRIC;
    return -1;
}

} // namespace
} // namespace Colvarin

using namespace Colvarin;

int TCMS_Init()
{
    return guarded("TCMS_Init", -1, [&] {
        std::lock_guard<std::mutex> guard(g_handleLessLock);
        if (g_users > 0 && g_held) {
            ++g_users;
            return 0;
        }
        if (TCMSLibraryPtr current = TCMS_GetLib()) {
            g_held = current;
            g_started = false;
        } else {
            TCMSLibraryPtr started = TCMS_Init(std::string(), std::string(), nullptr, false, true);
            if (!started)
                return -1;
            g_held = started;
            g_started = true;
        }
        g_users = 1;
        return 0;
    });
}

int TCMS_End()
{
    return guarded("TCMS_End", static_cast<int>(TCMS::kErrInternal), [&] {
        std::lock_guard<std::mutex> guard(g_handleLessLock);
        if (g_users == 0)
            return static_cast<int>(TCMS::kOk);
        if (--g_users > 0)
            return static_cast<int>(TCMS::kOk);
        if (g_started && g_held)
            TCMS_End(g_held);
        g_held.reset();
        g_started = false;
        return static_cast<int>(TCMS::kOk);
    });
}

TCMSTagListPtr TCMS_TagListFromBinaryStream(const TCMSLibraryPtr&, const void* bytes, std::size_t size)
{
    return guarded("TCMS_TagListFromBinaryStream", TCMSTagListPtr(), [&]() -> TCMSTagListPtr {
        if (!bytes || size < 128 || size > 0x7FFFFFFFu) {
            fail(TCMS::kErrArgument, "TCMS_TagListFromBinaryStream: no profile data");
            return nullptr;
        }
        cmsHPROFILE profile = cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(size));
        if (!profile) {
            fail(TCMS::kErrData, "TCMS_TagListFromBinaryStream: the bytes are no ICC profile");
            return nullptr;
        }
        cmsCloseProfile(profile);
        auto list = std::make_shared<TCMSTagList>();
        const auto* p = static_cast<const unsigned char*>(bytes);
        list->bytes.assign(p, p + size);
        return list;
    });
}

TProcPtr TCMS_TagListMakeProc(const TCMSTagListPtr& tagList, int)
{
    return guarded("TCMS_TagListMakeProc", TProcPtr(), [&]() -> TProcPtr {
        if (!tagList || tagList->bytes.empty()) {
            fail(TCMS::kErrArgument, "TCMS_TagListMakeProc: no tag list");
            return nullptr;
        }
        ProcessDescription d;
        d.name = "embedded profile";
        return makeIccProcess(d, tagList->bytes.data(), tagList->bytes.size());
    });
}

int TCMS_TagListKill(const TCMSTagListPtr& tagList)
{
    if (tagList)
        tagList->bytes.clear();
    return 0;
}

TProcLinkPtr TCMS_ProcLinkNew(const TCMSLibraryPtr&, const char* product, const TProcPtr& source,
                              const TProcPtr& destination, const TCMS::ProcLinkPar& parameters)
{
    return guarded("TCMS_ProcLinkNew", TProcLinkPtr(), [&]() -> TProcLinkPtr {
        int inChannels = 0, outChannels = 0;
        bool additive = true, outAdditive = true;
        cmsHPROFILE in = openProfile(source, inChannels, additive);
        cmsHPROFILE out = openProfile(destination, outChannels, outAdditive);
        if (!in || !out || outChannels != 4 || inChannels == 1) {
            if (in)
                cmsCloseProfile(in);
            if (out)
                cmsCloseProfile(out);
            fail(TCMS::kErrArgument, "TCMS_ProcLinkNew: the link needs an RGB or CMYK source and a CMYK destination");
            return nullptr;
        }
        auto link = std::make_shared<TProcLink>();
        link->product = product ? product : "";
        link->inputChannels = inChannels;
        link->additiveInput = additive;
        link->parameters = parameters;
        const cmsUInt32Number inFormat = inChannels == 3 ? TYPE_RGBA_8 : TYPE_CMYK_8;
        cmsUInt32Number flags = parameters.blackPointCompensation ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
        link->transform = cmsCreateTransform(in, inFormat, out, TYPE_CMYK_8,
                                             static_cast<cmsUInt32Number>(std::max(parameters.intent, 0)), flags);
        cmsCloseProfile(in);
        cmsCloseProfile(out);
        if (!link->transform) {
            fail(TCMS::kErrConversion, "TCMS_ProcLinkNew: LittleCMS cannot make the transform");
            return nullptr;
        }
        for (int v = 0; v < 256; ++v) {
            const int ink = inkAmount(v, parameters.adjustedLow, parameters.adjustedHigh);
            link->inTable[static_cast<size_t>(v)] = static_cast<unsigned char>(additive ? 255 - ink : ink);
            const int value = roundedInt(parameters.low + (parameters.high - parameters.low) * (v / 255.0));
            link->outTable[static_cast<size_t>(v)] = static_cast<unsigned char>(std::clamp(value, 0, 255));
        }
        return link;
    });
}

TProcLinkPtr TCMS_ProcLinkDBNew(const TCMSLibraryPtr& library, const char* product, const char* name,
                                int adjustedLow, int adjustedHigh, int low, int high)
{
    return guarded("TCMS_ProcLinkDBNew", TProcLinkPtr(), [&]() -> TProcLinkPtr {
        if (!library || !name || !*name) {
            fail(TCMS::kErrArgument, "TCMS_ProcLinkDBNew: no library or link name");
            return nullptr;
        }
        // The later root (the writable area) wins.
        const ResourceTopic* found = nullptr;
        std::vector<ResourceFile> files;
        for (const fs::path& root : dataRoots(*library)) {
            std::error_code ec;
            const fs::path folder = root / "links";
            if (!fs::is_directory(folder, ec))
                continue;
            std::vector<fs::path> paths;
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (entry.path().extension() == ".res")
                    paths.push_back(entry.path());
            std::sort(paths.begin(), paths.end());
            for (const fs::path& path : paths) {
                std::string error;
                ResourceFile f;
                if (readResourceFile(path, f, error) != 0)
                    continue;
                files.push_back(std::move(f));
            }
        }
        for (const ResourceFile& f : files) {
            const ResourceTopic* topic = f.find("Link");
            const std::string* linkName = topic ? topic->find("name") : nullptr;
            if (linkName && equalsIgnoreCase(*linkName, name))
                found = topic;
        }
        if (!found) {
            fail(TCMS::kErrNotFound, std::string("TCMS_ProcLinkDBNew: no link ") + name);
            return nullptr;
        }
        const std::string* sourceName = found->find("source");
        const std::string* destinationName = found->find("destination");
        const std::string* productName = found->find("product");
        const std::string* intentText = found->find("intent");
        if (!sourceName || !destinationName) {
            fail(TCMS::kErrData, std::string("TCMS_ProcLinkDBNew: link ") + name + " names no source or destination");
            return nullptr;
        }
        TCMS::ProcLinkPar parameters;
        parameters.adjustedLow = adjustedLow;
        parameters.adjustedHigh = adjustedHigh;
        parameters.low = low;
        parameters.high = high;
        if (intentText) {
            parameters.intent = intentOf(*intentText);
            if (parameters.intent < 0) {
                fail(TCMS::kErrData, std::string("TCMS_ProcLinkDBNew: link ") + name + " has an unknown intent");
                return nullptr;
            }
        }
        TProcPtr source = TCMS_ProcDBNew(library, sourceName->c_str());
        TProcPtr destination = TCMS_ProcDBNew(library, destinationName->c_str());
        if (!source || !destination)
            return nullptr;
        const std::string useProduct = productName && !productName->empty() ? *productName
                                                                             : std::string(product ? product : "");
        return TCMS_ProcLinkNew(library, useProduct.c_str(), source, destination, parameters);
    });
}

const char* TCMS_ProcLinkGetProd(const TProcLinkPtr& link)
{
    return link ? link->product.c_str() : "";
}

int TCMS_ProcLinkConvertLong(const TProcLinkPtr& link, const uint32_t* input, int inputStep, uint32_t* output,
                             int outputStep, int count)
{
    return guarded("TCMS_ProcLinkConvertLong", static_cast<int>(TCMS::kErrInternal), [&] {
        if (!link || !link->transform || !input || !output || count < 0 || inputStep < 1 || outputStep < 1)
            return fail(TCMS::kErrArgument, "TCMS_ProcLinkConvertLong: no link or buffers");
        std::vector<unsigned char> in(4 * static_cast<size_t>(count)), out(4 * static_cast<size_t>(count));
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            const uint32_t word = input[i * static_cast<size_t>(inputStep)];
            for (int c = 0; c < 4; ++c)
                in[4 * i + c] = link->inTable[(word >> (8 * c)) & 0xFF];
        }
        cmsDoTransform(link->transform, in.data(), out.data(), static_cast<cmsUInt32Number>(count));
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            uint32_t word = 0;
            for (int c = 0; c < 4; ++c)
                word |= static_cast<uint32_t>(link->outTable[out[4 * i + c]]) << (8 * c);
            output[i * static_cast<size_t>(outputStep)] = word;
        }
        return static_cast<int>(TCMS::kOk);
    });
}
