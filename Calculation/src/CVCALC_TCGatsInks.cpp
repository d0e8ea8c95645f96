// The inks of a CGATS file: predefined ink sets, channel descriptions, recognition from the
// solid patches, and mapping inks onto a set of candidate inks by identity and colour distance.
#include <Brimtal/CVCALC_TCGats.h>

#include <cfloat>
#include <cstring>

#include <Colvarin/Cgats.h>
#include <Colvarin/Illuminants.h>
#include <Colvarin/InkDatabase.h>
#include <Colvarin/InkSets.h>

#include <Nucleorin/TOneMeasurement.h>
#include <Nucleorin/TSpectrum.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>

#include "TCGatsHelpers.h"

namespace CorvaneCalculator {

namespace {

const char* const kConvertFunction = "CorvaneCalculator::CVCALC_TCGats::ConvertColorDescriptionToInk";
const char* const kSpotBook = "PMS1000C";
// The longest book or ink name a description may carry.
const std::size_t kMaxDescriptionPart = 255;
// No distance: a candidate that is not in the database or a difference that failed.
const double kNoDistance = DBL_MAX;

const std::vector<CVCALC_CInk>& standardCandidates()
{
    static const std::vector<CVCALC_CInk> inks = {
        CVCALC_CInk::CyanInk(),  CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
        CVCALC_CInk::BlackInk(), CVCALC_CInk::OrangeInk(),  CVCALC_CInk::RedInk(),
        CVCALC_CInk::GreenInk(), CVCALC_CInk::BlueInk(),    CVCALC_CInk::VioletInk()};
    return inks;
}

// The smallest entry among the rows still open: first row, then first column on ties.
bool smallestEntry(const std::vector<std::vector<double>>& table, const std::vector<bool>& open,
                   std::size_t& row, std::size_t& column)
{
    double best = kNoDistance;
    bool found = false;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!open[i])
            continue;
        for (std::size_t j = 0; j < table[i].size(); ++j)
            if (table[i][j] < best) {
                best = table[i][j];
                row = i;
                column = j;
                found = true;
            }
    }
    return found;
}

} // namespace

// Assigns candidates to recognised database inks by the smallest colour distance, each
// candidate at most once: mapped gets one entry per recognised ink (OtherInks when none).
int brimtalMapByColour(const std::vector<TInkPtr>& recognised, const std::vector<CVCALC_CInk>& candidates,
                       std::vector<CVCALC_CInk>& mapped)
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    const std::size_t n = recognised.size();
    mapped.assign(n, CVCALC_CInk::OtherInks());
    if (n == 0 || candidates.empty())
        return 0;
    std::vector<TInkPtr> candidateInks;
    candidateInks.reserve(candidates.size());
    for (const CVCALC_CInk& c : candidates)
        candidateInks.push_back(wrapper->WRAP_TIDB_GetInk(c.GetInkBookName(), c.GetInkName()));
    std::vector<std::vector<double>> table(n, std::vector<double>(candidates.size(), kNoDistance));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < candidates.size(); ++j) {
            if (!recognised[i] || !candidateInks[j])
                continue;
            double d = -1.0;
            if (wrapper->WRAP_TInk_GetSquareDeltaE(recognised[i], candidateInks[j], nullptr, 1, 0, 2, &d) ==
                    0 &&
                d >= 0.0)
                table[i][j] = d;
        }
    std::vector<bool> open(n, true);
    int assigned = 0;
    std::size_t row = 0;
    std::size_t column = 0;
    while (static_cast<std::size_t>(assigned) < n && smallestEntry(table, open, row, column)) {
        mapped[row] = candidates[column];
        open[row] = false;
        ++assigned;
        for (auto& r : table)
            r[column] = kNoDistance;
    }
    return assigned;
}

int CVCALC_TCGats::ConvertColorDescriptionToInk(const char* description, CVCALC_CInk& ink) const
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    const std::string d = description ? description : "";
    auto fail = [&](const char* format, const char* a, const char* b) {
        if (!mErrorHandler)
            return CErrorHandler::kUnknownErrorNumber;
        return b ? mErrorHandler->SetFormattedEvent(kConvertFunction, -1, CErrorHandler::eError, format, a, b)
                 : mErrorHandler->SetFormattedEvent(kConvertFunction, -1, CErrorHandler::eError, format, a);
    };
    const std::size_t slash = d.find('/');
    if (slash != std::string::npos) {
        const std::string book = d.substr(0, slash);
        std::string name = d.substr(slash + 1);
        name = name.substr(0, name.find('\r'));
        if (book.size() > kMaxDescriptionPart || name.size() > kMaxDescriptionPart)
            return fail("No CMS ink found for %s", d.c_str(), nullptr);
        if (const TInkPtr found = wrapper->WRAP_TIDB_GetInk(book.c_str(), name.c_str())) {
            ink = CVCALC_CInk(found);
            return 0;
        }
        return fail("No valid CMS ink:%s book:%s", name.c_str(), book.c_str());
    }
    const std::string name = d.substr(0, d.find('\r'));
    if (name.size() > kMaxDescriptionPart)
        return fail("No CMS ink found for %s", d.c_str(), nullptr);
    char buffer[256] = {0};
    if (const TInkPtr found = wrapper->WRAP_TIDB_SearchForInk(nullptr, name.c_str(), nullptr, 0, buffer)) {
        ink = CVCALC_CInk(found);
        return 0;
    }
    char translated[256] = {0};
    if (wrapper->WRAP_TIDB_GUINameToXJNameOfInk(kSpotBook, name.c_str(), translated) != 0)
        return fail("No CMS ink found for %s", name.c_str(), nullptr);
    if (const TInkPtr found = wrapper->WRAP_TIDB_GetInk(kSpotBook, translated)) {
        ink = CVCALC_CInk(found);
        return 0;
    }
    return fail("No valid CMS ink:%s book:%s", translated, kSpotBook);
}

std::vector<CVCALC_CInk> CVCALC_TCGats::collectInksFromCustomDefinitions() const
{
    std::vector<CVCALC_CInk> inks;
    auto convertAll = [&](const std::vector<std::string>& descriptions) {
        for (const std::string& d : descriptions) {
            CVCALC_CInk ink;
            if (ConvertColorDescriptionToInk(d.c_str(), ink) != 0)
                return false;
            inks.push_back(ink);
        }
        return true;
    };
    std::vector<std::string> descriptions;
    if (ContainsProcessColors(0)) {
        if (GetNrProcessColors(0) <= 0 || !ContainsCustomProcessColorDescriptions())
            return inks;
        if (GetCustomProcessColorDescriptions(descriptions) != 0)
            return inks;
        if (!convertAll(descriptions))
            return inks;
    }
    if (ContainsSpotColors(0) && ContainsSpotDescriptions()) {
        if (GetNrSpotColors(0) < 1)
            return inks;
        if (GetSpotColorDescriptions(descriptions) != 0)
            return inks;
        convertAll(descriptions);
    }
    return inks;
}

// The database inks of the channels' first solid patches, in channel order; channels without
// a solid give no entry, and a failed read gives none at all.
std::vector<TInkPtr> brimtalInksFromSolids(const CVCALC_TCGats& chart)
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    const TCMSLibraryPtr library = wrapper->GetCMSLib(false);
    const int nCh = chart.getNrInkChannels();
    if (nCh <= 0)
        return {};
    const std::vector<double> waveLengths = chart.GetWaveLengths(0);
    std::vector<int> solidOf(static_cast<std::size_t>(nCh), -1);
    std::vector<double> tints(static_cast<std::size_t>(nCh));
    const int samples = chart.GetNrSamples(0);
    int missing = nCh;
    for (int s = 0; s < samples && missing > 0; ++s) {
        double* p = tints.data();
        if (chart.getSampleCoordinates(s, &p) != 0)
            return {};
        int solid = -1;
        bool clean = true;
        for (int c = 0; c < nCh; ++c) {
            const double v = tints[static_cast<std::size_t>(c)];
            if (v > 99.5)
                solid = solid < 0 ? c : -2;
            else if (v >= 0.5)
                clean = false;
        }
        if (clean && solid >= 0 && solidOf[static_cast<std::size_t>(solid)] < 0) {
            solidOf[static_cast<std::size_t>(solid)] = s;
            --missing;
        }
    }
    std::vector<TInkPtr> inks;
    TMeasGeom* geometry = wrapper->WRAP_TCMS_GetDefaultGeometry();
    TIlluminant* illuminant = wrapper->WRAP_TCMS_GetDefaultIlluminant();
    TObserver* observer = wrapper->WRAP_TCMS_GetDefaultObserver();
    for (int c = 0; c < nCh; ++c) {
        const int s = solidOf[static_cast<std::size_t>(c)];
        if (s < 0)
            continue;
        char name[256] = {0};
        if (!waveLengths.empty()) {
            std::vector<double> values(waveLengths.size());
            if (chart.GetSpectrum(0, s, values.data()) != 0)
                return {};
            const TReflectionSpectrum spectrum(TSpectrum(waveLengths, values), geometry);
            double xyz[3];
            if (spectrum.GetXYZ(illuminant, observer, xyz) != 0)
                return {};
            inks.push_back(TIDB_GetColorInk(library, "xyz", xyz, 0.0, "", name));
        } else {
            double lab[3];
            if (chart.GetLab(0, s, lab) != 0)
                return {};
            inks.push_back(TIDB_GetColorInk(library, "lab", lab, 0.0, "", name));
        }
    }
    return inks;
}

int CVCALC_TCGats::getInksInCGATS(std::vector<CVCALC_CInk>& inks, const std::vector<CVCALC_CInk>* candidates,
                                  bool force) const
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    const TCMSLibraryPtr library = wrapper->GetCMSLib(false);
    inks.clear();
    const int nCh = getNrInkChannels();
    const int inkSet = GetInkSetNumber();
    const bool predefined =
        inkSet >= TCMS::kInkSetFirst && inkSet <= TCMS::kInkSetLast && inkSet != TCMS::kInkSetCustom;
    if (!force && predefined) {
        const std::vector<TCMS::InkInfo> set = TIDB_GetInksInInkSet(library, inkSet);
        if (nCh != 0 && static_cast<int>(set.size()) == nCh)
            for (const TCMS::InkInfo& info : set)
                inks.emplace_back(info.GetBookName(), info.GetInkName(), info.GetInkName());
    } else {
        inks = collectInksFromCustomDefinitions();
        const int k0 = static_cast<int>(inks.size());
        if (force || inkSet != TCMS::kInkSetCustom || k0 < nCh) {
            std::vector<TInkPtr> recognised = TCMS_CGATSGetInks(library, this, true);
            if (recognised.empty())
                recognised = brimtalInksFromSolids(*this);
            if (recognised.empty())
                return k0 == nCh ? k0 : -1;
            const std::vector<CVCALC_CInk>& pool = candidates ? *candidates : standardCandidates();
            const int mapped = brimtalMapByColour(recognised, pool, inks);
            if (mapped < static_cast<int>(recognised.size()))
                return -2;
            int remaining = nCh - mapped;
            for (const CVCALC_CInk& c : pool) {
                if (remaining <= 0)
                    break;
                bool used = false;
                for (const CVCALC_CInk& m : inks)
                    used = used || m == c;
                if (!used) {
                    inks.push_back(c);
                    --remaining;
                }
            }
        }
    }
    if (static_cast<int>(inks.size()) != nCh)
        inks.clear();
    return static_cast<int>(inks.size());
}

int CVCALC_TCGats::mapInksToSetOfInks(const std::vector<CVCALC_CInk>& inks,
                                      const std::vector<CVCALC_CInk>& setOfInks,
                                      std::vector<CVCALC_CInk>& mapped, int& byColour)
{
    byColour = 0;
    mapped.assign(inks.size(), CVCALC_CInk::OtherInks());
    std::vector<CVCALC_CInk> available = setOfInks;
    std::vector<std::size_t> unresolved;
    int byIdentity = 0;
    for (std::size_t i = 0; i < inks.size(); ++i) {
        bool found = false;
        for (auto it = available.begin(); it != available.end(); ++it)
            if (*it == inks[i]) {
                mapped[i] = *it;
                available.erase(it);
                ++byIdentity;
                found = true;
                break;
            }
        if (!found)
            unresolved.push_back(i);
    }
    if (!unresolved.empty() && !available.empty()) {
        CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
        std::vector<TInkPtr> lookedUp;
        for (const std::size_t i : unresolved)
            lookedUp.push_back(wrapper->WRAP_TIDB_GetInk(inks[i].GetInkBookName(), inks[i].GetInkName()));
        std::vector<CVCALC_CInk> colourMapped;
        byColour = brimtalMapByColour(lookedUp, available, colourMapped);
        for (std::size_t k = 0; k < unresolved.size(); ++k)
            mapped[unresolved[k]] = colourMapped[k];
    }
    return byIdentity + byColour;
}

} // namespace CorvaneCalculator
