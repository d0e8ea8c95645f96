// TLayout: construction from what a source gives, patch generation from gradation steps and
// series, the chart of the patches, and the derived answers (ink set, markers, look-ups).
#include <Ostrivo/TLayout.h>

#include <cmath>

#include <Nucleorin/IllegalCharacters.h>
#include <Rebbelon/Rebbelon.h>

#include "DevicePercent.h"

namespace Ostrivo {

namespace {

// Characters a GUI name may not carry into a CGATS keyword.
const char kGuiNameCharacters[] = "%#\"";

// r to the power v, or -1 when it exceeds limit (or r is negative).
long boundedPower(long r, int v, long limit)
{
    if (r < 0)
        return -1;
    long p = 1;
    for (int i = 0; i < v; ++i) {
        if (r != 0 && p > limit / r)
            return -1;
        p *= r;
    }
    return p;
}

bool nameIs(const std::unique_ptr<std::string>& name, const char* text)
{
    return name && strcmp_ci(name->c_str(), text) == 0;
}

} // namespace

TLayout::TLayout(const std::string& name, const std::string& guiName, int nrInks, int colorModel, int nrSpa,
                 bool readOnly, int external, int automatic, const std::vector<std::string>& pdfFileNames,
                 const std::string& pdfFolder, const std::set<LayoutType>& types, const char* spectrophotometer,
                 const char* measurementMode, int height, int width, std::pair<int, int> version,
                 int highResolution, int nrSeries, const std::vector<int>& keys, const std::vector<int>& nrSteps,
                 const std::vector<int>& nrResol, const std::vector<double>& seriesValues,
                 const std::vector<double>& gradSteps, int inkSet, int nrPatches,
                 const std::vector<double>& patchValues, const std::vector<double>& referenceLab,
                 const TCgats* sourceChart, const TCMS::TLayoutInfo* layoutInfo)
    : m_name(name), m_guiName(guiName), m_isExternal(external), m_isReadOnly(readOnly), m_automatic(automatic),
      m_nrInks(nrInks), m_colorModel(colorModel), m_nrSpa(nrSpa), m_types(types), m_pdfFolder(pdfFolder),
      m_pdfFileNames(pdfFileNames),
      m_spectrophotometer(spectrophotometer ? std::make_unique<std::string>(spectrophotometer) : nullptr),
      m_measurementMode(measurementMode ? std::make_unique<std::string>(measurementMode) : nullptr),
      m_width(width), m_height(height), m_inkSet(inkSet), m_highResolution(highResolution), m_version(version),
      m_nrSeries(nrSeries > 0 ? 0 : nrSeries)
{
    const std::size_t inks = nrInks > 0 ? static_cast<std::size_t>(nrInks) : 0;

    if (inks > 0 && nrSpa > 0 && gradSteps.size() / inks >= static_cast<std::size_t>(nrSpa))
        m_gradSteps.assign(gradSteps.begin(), gradSteps.begin() + static_cast<long>(inks) * nrSpa);

    if (inks > 0 && nrSeries > 0)
        ReadSeries(nrSeries, keys, nrSteps, nrResol, seriesValues);

    if (inks > 0 && nrPatches > 0) {
        const std::size_t n = static_cast<std::size_t>(nrPatches);
        if (patchValues.size() / inks >= n) {
            for (std::size_t p = 0; p < n; ++p)
                m_patches.emplace_back(patchValues.begin() + static_cast<long>(p * inks),
                                       patchValues.begin() + static_cast<long>((p + 1) * inks));
        }
        if (referenceLab.size() / 3 >= n) {
            for (std::size_t p = 0; p < n; ++p)
                m_referenceLab.emplace_back(referenceLab.begin() + static_cast<long>(3 * p),
                                            referenceLab.begin() + static_cast<long>(3 * p + 3));
        }
    }

    if (!m_keys.empty() || !m_gradSteps.empty())
        GeneratePatches();

    if ((m_isExternal || !m_isReadOnly) && sourceChart) {
        m_cgats = std::make_unique<TCgats>(*sourceChart);
        if (m_cgats->GetErrorCode() != 0)
            m_cgats.reset();
    }

    if (layoutInfo)
        m_layoutInfo = std::make_shared<TCMS::TLayoutInfo>(*layoutInfo);
    if (!m_cgats) {
        m_cgats = ChartOf(m_patches);
        if (m_cgats && m_layoutInfo) {
            TCMS::TLayoutInfo info = *m_layoutInfo;
            info.layoutKind = 1;
            if (m_cgats->AddLayoutInfo(info) != 0)
                m_cgats.reset();
        }
    } else if (m_layoutInfo) {
        m_cgats->AddLayoutInfo(*m_layoutInfo);
    }

    if (m_cgats && !m_cgats->ContainsLab(0) && !m_referenceLab.empty()) {
        // Only a chart with one sample per reference value can take them.
        if (m_cgats->GetNrSamples(0) == static_cast<int>(m_referenceLab.size()))
            m_cgats->AddLab(0, m_referenceLab);
    }
}

TLayout::~TLayout() = default;

void TLayout::ReadSeries(int nrSeries, const std::vector<int>& keys, const std::vector<int>& nrSteps,
                         const std::vector<int>& nrResol, const std::vector<double>& values)
{
    const std::size_t inks = static_cast<std::size_t>(m_nrInks);
    std::size_t resolAt = 0, valueAt = 0;
    for (std::size_t s = 0; s < static_cast<std::size_t>(nrSeries); ++s) {
        // Everything the series needs must be there; a short stream ends the series here,
        // since every later series would be read from the wrong place.
        if (keys.size() / inks < s + 1 || s >= nrSteps.size() || nrSteps[s] < 0)
            return;
        const std::size_t n = static_cast<std::size_t>(nrSteps[s]);
        if (nrResol.size() - resolAt < n)
            return;
        std::vector<int> counts(nrResol.begin() + static_cast<long>(resolAt),
                                nrResol.begin() + static_cast<long>(resolAt + n));
        std::size_t needed = n;
        for (int r : counts) {
            if (r < 0 || r > kMaxSeriesPatches)
                return;
            needed += static_cast<std::size_t>(r);
        }
        if (values.size() - valueAt < needed)
            return;
        resolAt += n;

        std::vector<int> key(keys.begin() + static_cast<long>(s * inks),
                             keys.begin() + static_cast<long>((s + 1) * inks));
        std::vector<double> stepsK(values.begin() + static_cast<long>(valueAt),
                                   values.begin() + static_cast<long>(valueAt + n));
        valueAt += n;
        std::vector<std::vector<double>> steps;
        for (int r : counts) {
            steps.emplace_back(values.begin() + static_cast<long>(valueAt),
                               values.begin() + static_cast<long>(valueAt + static_cast<std::size_t>(r)));
            valueAt += static_cast<std::size_t>(r);
        }

        // A series that would generate more patches than a chart can hold is left out.
        int varying = 0;
        for (int k : key)
            varying += k > 0 ? 1 : 0;
        long total = 0;
        bool fits = true;
        for (int r : counts) {
            const long p = boundedPower(r, varying, kMaxSeriesPatches);
            if (p < 0 || total + p > kMaxSeriesPatches) {
                fits = false;
                break;
            }
            total += p;
        }
        if (!fits)
            continue;

        m_keys.push_back(std::move(key));
        m_nrSteps.push_back(static_cast<int>(n));
        m_nrResol.push_back(std::move(counts));
        m_stepsK.push_back(std::move(stepsK));
        m_steps.push_back(std::move(steps));
        m_nrSeries = static_cast<int>(m_keys.size());
    }
}

void TLayout::GeneratePatches()
{
    if (!m_patches.empty())
        return;
    const std::size_t inks = static_cast<std::size_t>(m_nrInks);
    if (!m_gradSteps.empty()) {
        for (std::size_t c = 0; c < inks; ++c)
            for (std::size_t i = 0; i < static_cast<std::size_t>(m_nrSpa); ++i) {
                std::vector<double> patch(inks, 1.0);
                patch[c] = m_gradSteps[static_cast<std::size_t>(m_nrSpa) * c + i];
                m_patches.push_back(std::move(patch));
            }
        return;
    }
    if (m_keys.empty())
        return;
    if (!IsOfType(InkProfiling))
        m_patches.emplace_back(inks, 1.0);
    for (std::size_t s = 0; s < m_keys.size(); ++s) {
        const std::vector<int>& key = m_keys[s];
        std::vector<double> base(inks, 1.0);
        int kInk = -1;
        std::vector<std::size_t> varying;
        for (std::size_t c = 0; c < inks; ++c) {
            if (key[c] == -2)
                base[c] = 0.0;
            if (key[c] == 0)
                kInk = static_cast<int>(c);
            if (key[c] > 0)
                varying.push_back(c);
        }
        const int v = static_cast<int>(varying.size());
        for (std::size_t k = m_nrSteps[s]; k-- > 0;) {
            const long r = m_nrResol[s][k];
            const std::vector<double>& list = m_steps[s][k];
            const long combinations = boundedPower(r, v, kMaxSeriesPatches);
            for (long m = 0; m < combinations; ++m) {
                std::vector<double> patch = base;
                // Without a K ink the series sets no K value.
                if (kInk >= 0)
                    patch[static_cast<std::size_t>(kInk)] = m_stepsK[s][k];
                long rest = m;
                for (std::size_t j = 0; j < varying.size(); ++j) {
                    const long place = rest % r;
                    rest /= r;
                    patch[varying[j]] = list[static_cast<std::size_t>(r - 1 - place)];
                }
                m_patches.push_back(std::move(patch));
            }
        }
    }
}

std::unique_ptr<TCgats> TLayout::ChartOf(const std::vector<std::vector<double>>& patches) const
{
    if (patches.empty())
        return nullptr;
    // Fractions: 0.0 is full ink, 1.0 none; the chart gets them as percent, as the source gave
    // them. The channels are inks, never RGB.
    TCgats::Rows percent(patches);
    for (std::vector<double>& row : percent)
        for (double& v : row)
            v = PercentOfFraction(v);
    auto chart = std::make_unique<TCgats>(100.0, 0.0, percent, TCgats::Rows(), TCgats::Rows(), TCgats::Rows(),
                                          std::vector<double>(), std::vector<std::string>(),
                                          std::vector<std::string>(), 0, 0, 0, m_nrInks != 4);
    if (chart->GetErrorCode() != 0)
        return nullptr;
    return chart;
}

LayoutMarkerType TLayout::GetMarkerType() const
{
    if (!m_spectrophotometer || m_spectrophotometer->empty())
        return MarkerNone;
    if (nameIs(m_spectrophotometer, gGretagNameIO)) {
        if (m_layoutInfo)
            return MarkerTable;
        return m_isReadOnly ? MarkerTableFixed : MarkerTable;
    }
    if (nameIs(m_spectrophotometer, gGretagNameI1) || nameIs(m_spectrophotometer, gEXactName))
        return MarkerStrip;
    return MarkerNone;
}

bool TLayout::GetShowGaps() const
{
    return !nameIs(m_spectrophotometer, gEXactName);
}

bool TLayout::IsMirrored() const
{
    return m_cgats && m_cgats->GetIsMirroredX() > 0;
}

int TLayout::GetInkSet() const
{
    if (m_inkSet != -1)
        return m_inkSet;
    if (m_nrInks == 3)
        return 1;
    if (m_nrInks == 4)
        return 0;
    if (m_nrInks == 7)
        return 15;
    bool a = false, b = false;
    if (m_nrInks >= 5) {
        for (const auto& key : m_keys) {
            if (key[4] != 2)
                continue;
            if (key[0] == 1)
                return 5;
            if (key[1] == 1) {
                if (m_nrInks == 5)
                    return 2;
                a = true;
            } else if (key[2] == 1) {
                if (m_nrInks == 5)
                    return 4;
                b = true;
            }
            break;
        }
    }
    if (m_nrInks < 6)
        return -1;
    for (const auto& key : m_keys) {
        if (key[5] != 2)
            continue;
        if (key[0] == 1)
            return a ? 8 : (b ? 13 : -1);
        return key[2] == 1 ? 7 : -1;
    }
    return -1;
}

int TLayout::GetNrSamples() const
{
    return m_patches.empty() ? -1 : static_cast<int>(m_patches.size());
}

int TLayout::GetPatchValues(int index, double* values) const
{
    if (m_patches.empty() || index < 0 || index >= static_cast<int>(m_patches.size()) || !values)
        return -1;
    const auto& p = m_patches[static_cast<std::size_t>(index)];
    std::copy(p.begin(), p.end(), values);
    return 0;
}

int TLayout::FindPatch(const double* values) const
{
    if (m_patches.empty())
        return -1;
    if (!values)
        return -2;
    for (std::size_t i = 0; i < m_patches.size(); ++i) {
        bool same = true;
        for (std::size_t c = 0; c < m_patches[i].size() && same; ++c)
            same = std::fabs(m_patches[i][c] - values[c]) <= 0.01;
        if (same)
            return static_cast<int>(i);
    }
    return -2;
}

int TLayout::GetReferenceLab(int index, double* lab) const
{
    if (m_referenceLab.empty() || index < 0 || index >= static_cast<int>(m_referenceLab.size()) || !lab)
        return -1;
    const auto& l = m_referenceLab[static_cast<std::size_t>(index)];
    std::copy(l.begin(), l.end(), lab);
    return 0;
}

void TLayout::SetName(const std::string& name)
{
    if (name.empty())
        return;
    m_name = name;
    m_guiName = name;
    if (m_cgats)
        m_cgats->SetGUIName(Nucleorin::EncodeIllegalCharacters(name, kGuiNameCharacters).c_str());
}

void TLayout::SetPdfFileNames(const std::string& folder, const std::vector<std::string>& names)
{
    m_pdfFolder = folder;
    m_pdfFileNames = names;
}

TCgats* TLayout::CreateCgats() const
{
    return ChartOf(m_patches).release();
}

int TLayout::ExportToCgatsFile(const char* path, const int* order, int count, int rows, int columns, int pages,
                               double patchWidth, double patchHeight, double gapWidth, double gapHeight) const
{
    if (m_patches.empty() || !path)
        return 1;
    const int n = static_cast<int>(m_patches.size());
    if (order ? count < n : (count != 0 && count < n))
        return 1;
    // A count is the caller's, but paper patches beyond any chart are refused before memory is.
    if (count > kMaxExportPatches)
        return 1;
    const int total = count > n ? count : n;
    std::vector<std::vector<double>> out;
    out.reserve(static_cast<std::size_t>(total));
    const std::vector<double> paper(static_cast<std::size_t>(m_nrInks), 1.0);
    for (int i = 0; i < total; ++i) {
        const int o = order ? order[i] : i;
        if (o < 0 || o >= total)
            return 1;
        out.push_back(o < n ? m_patches[static_cast<std::size_t>(o)] : paper);
    }
    std::unique_ptr<TCgats> chart = ChartOf(out);
    if (!chart)
        return 1;
    if (chart->AddLayoutInfo(rows, columns, pages, 1, patchHeight, patchWidth, gapHeight, gapWidth, 0, -1, -1, 0,
                             nullptr) != 0)
        return 1;
    return chart->SaveAs(path) != 0 ? 1 : 0;
}

} // namespace Ostrivo
