// Processes on ICC profiles through LittleCMS: device values to Lab (absolute colorimetric, so
// a print process gives its colours as measured) and the profile's own inverse.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <lcms2.h>
#include <lcms2_plugin.h>

#include "ErrorChannel.h"
#include "IccProfileFile.h"
#include "Process.h"

namespace Colvarin {

namespace {

struct ProfileFormat {
    cmsUInt32Number format = 0;
    int channels = 0;
    bool colorants = false; // ink channels (value 100 is the solid) rather than additive ones
    double scale = 1.0;     // full value of a channel in the LittleCMS format
};

// The signature is taken as a plain number: a profile may carry one that no enumerator names.
bool formatOf(cmsUInt32Number space, ProfileFormat& f)
{
    switch (space) {
    case cmsSigCmykData:
        f = {TYPE_CMYK_DBL, 4, true, 100.0};
        return true;
    case cmsSigCmyData:
        f = {FLOAT_SH(1) | COLORSPACE_SH(PT_CMY) | CHANNELS_SH(3) | BYTES_SH(0), 3, true, 100.0};
        return true;
    case cmsSigRgbData:
        f = {TYPE_RGB_DBL, 3, false, 1.0};
        return true;
    case cmsSigGrayData:
        f = {TYPE_GRAY_DBL, 1, false, 1.0};
        return true;
    default:
        break;
    }
    if (space < cmsSigMCH2Data || space > cmsSigMCHFData)
        return false;
    const int n = static_cast<int>(cmsChannelsOf(static_cast<cmsColorSpaceSignature>(space)));
    if (n >= 2 && n <= 15) {
        f = {FLOAT_SH(1) | COLORSPACE_SH(PT_MCH2 + static_cast<cmsUInt32Number>(n) - 2) | CHANNELS_SH(n) |
                 BYTES_SH(0),
             n, true, 100.0};
        return true;
    }
    return false;
}

void signatureText(cmsUInt32Number signature, char* out)
{
    if (!out)
        return;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((signature >> (24 - 8 * i)) & 0xFF);
        out[i] = c ? c : ' ';
    }
    out[4] = '\0';
    for (int i = 3; i >= 0 && out[i] == ' '; --i)
        out[i] = '\0';
}

class IccProcess : public TProc {
public:
    IccProcess(ProcessDescription description, cmsHPROFILE profile, ProfileFormat format)
        : TProc(std::move(description)), m_profile(profile), m_format(format)
    {
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        m_toLab = cmsCreateTransform(m_profile, m_format.format, lab, TYPE_Lab_DBL,
                                     INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        if (cmsIsIntentSupported(m_profile, INTENT_ABSOLUTE_COLORIMETRIC, LCMS_USED_AS_OUTPUT))
            m_fromLab = cmsCreateTransform(lab, TYPE_Lab_DBL, m_profile, m_format.format,
                                           INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        cmsCloseProfile(lab);
    }
    ~IccProcess() override
    {
        if (m_toLab)
            cmsDeleteTransform(m_toLab);
        if (m_fromLab)
            cmsDeleteTransform(m_fromLab);
        cmsCloseProfile(m_profile);
    }

    bool usable() const { return m_toLab != nullptr; }
    int channels() const override { return m_format.channels; }

    bool toLab(const double* device, double* lab, int count) const override
    {
        // At most 15 channels (formatOf): a colour's values on the stack, as the numerical
        // inversion converts colours one at a time, many times over.
        std::array<double, 15> in{};
        for (int s = 0; s < count; ++s) {
            for (int c = 0; c < m_format.channels; ++c) {
                const double v = device[s * m_format.channels + c];
                in[static_cast<std::size_t>(c)] = (m_format.colorants ? 1.0 - v : v) * m_format.scale;
            }
            cmsDoTransform(m_toLab, in.data(), lab + 3 * s, 1);
        }
        // A corrupt profile (a tone curve or table that overflows) makes LittleCMS give
        // infinities or NaN: that is no colour.
        return std::all_of(lab, lab + 3 * count, [](double v) { return std::isfinite(v); });
    }

    // Whether the paper and the full solid of every channel convert to colours.
    bool convertsCorners() const
    {
        double lab[6];
        const std::vector<double> device = [this] {
            std::vector<double> d(static_cast<std::size_t>(2 * m_format.channels), 1.0);
            std::fill(d.begin() + m_format.channels, d.end(), 0.0);
            return d;
        }();
        return toLab(device.data(), lab, 2);
    }

    bool fromLabDirect(const double* lab, double* device, int count) const override
    {
        if (!m_fromLab)
            return false;
        std::vector<double> out(static_cast<std::size_t>(m_format.channels));
        for (int s = 0; s < count; ++s) {
            cmsDoTransform(m_fromLab, lab + 3 * s, out.data(), 1);
            if (!std::all_of(out.begin(), out.end(), [](double v) { return std::isfinite(v); }))
                return false;
            for (int c = 0; c < m_format.channels; ++c) {
                double v = out[static_cast<std::size_t>(c)] / m_format.scale;
                v = v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
                device[s * m_format.channels + c] = m_format.colorants ? 1.0 - v : v;
            }
        }
        return true;
    }

    int gridPoints(bool a2b) const override
    {
        const auto* pipeline =
            static_cast<const cmsPipeline*>(cmsReadTag(m_profile, a2b ? cmsSigAToB0Tag : cmsSigBToA0Tag));
        if (!pipeline)
            return 0;
        for (const cmsStage* stage = cmsPipelineGetPtrToFirstStage(pipeline); stage;
             stage = cmsStageNext(stage)) {
            if (cmsStageType(stage) != cmsSigCLutElemType)
                continue;
            const auto* clut = static_cast<const _cmsStageCLutData*>(cmsStageData(stage));
            return clut && clut->Params ? static_cast<int>(clut->Params->nSamples[0]) : 0;
        }
        return 0;
    }

    bool iccHeader(char* creator, char* version, char* profileClass, char* colorSpace, char* connectionSpace,
                   char* cmm, unsigned int* date) const override
    {
        // Straight from the 128 header bytes, so the texts are the profile's own.
        const auto& h = m_header;
        auto be32 = [&h](std::size_t at) {
            return (cmsUInt32Number(h[at]) << 24) | (cmsUInt32Number(h[at + 1]) << 16) |
                   (cmsUInt32Number(h[at + 2]) << 8) | cmsUInt32Number(h[at + 3]);
        };
        signatureText(be32(80), creator);
        if (version)
            std::snprintf(version, 8, "%u.%u", static_cast<unsigned>(h[8]), static_cast<unsigned>(h[9] >> 4));
        signatureText(be32(12), profileClass);
        signatureText(be32(16), colorSpace);
        signatureText(be32(20), connectionSpace);
        signatureText(be32(4), cmm);
        if (date) {
            for (std::size_t i = 0; i < 6; ++i)
                date[i] = (static_cast<unsigned int>(h[24 + 2 * i]) << 8) | h[25 + 2 * i];
        }
        return true;
    }

    const std::vector<unsigned char>* iccProfile() const override { return &m_bytes; }

    std::array<unsigned char, 128> m_header{};
    std::vector<unsigned char> m_bytes;

private:
    cmsHPROFILE m_profile;
    ProfileFormat m_format;
    cmsHTRANSFORM m_toLab = nullptr;
    cmsHTRANSFORM m_fromLab = nullptr;
};

} // namespace

std::shared_ptr<TProc> makeIccProcess(ProcessDescription description, const void* data, std::size_t size)
{
    std::vector<unsigned char> bytes;
    if (data) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.assign(p, p + size);
    } else {
        std::string why;
        if (!readIccProfileFile(description.profile.string(), bytes, why)) {
            fail(TCMS::kErrData, "cannot read the ICC profile of process " + description.name + ": " + why);
            return nullptr;
        }
    }
    cmsHPROFILE profile =
        bytes.size() >= 128 ? cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()))
                            : nullptr;
    if (!profile) {
        fail(TCMS::kErrData, "cannot read the ICC profile of process " + description.name);
        return nullptr;
    }
    ProfileFormat format;
    if (!formatOf(static_cast<cmsUInt32Number>(cmsGetColorSpace(profile)), format)) {
        cmsCloseProfile(profile);
        fail(TCMS::kErrData,
             "the ICC profile of process " + description.name + " has an unsupported colour space");
        return nullptr;
    }
    if (description.inks.empty() && format.colorants && format.channels == 4)
        description.inks = {
            {"process", "cyan"}, {"process", "magenta"}, {"process", "yellow"}, {"process", "black"}};
    auto process = std::make_shared<IccProcess>(std::move(description), profile, format);
    std::copy(bytes.begin(), bytes.begin() + 128, process->m_header.begin());
    process->m_bytes = std::move(bytes);
    if (!process->usable() || !process->convertsCorners()) {
        fail(TCMS::kErrData,
             "the ICC profile of process " + process->description().name + " converts to no colour");
        return nullptr;
    }
    return process;
}

} // namespace Colvarin
