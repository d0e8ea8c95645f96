// Charts built from a setup: the chart layout of its desired values, and the desired-value file
// of a given layout or of a measured file.
#include <cmath>
#include <map>
#include <memory>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_TCGats.h>

#include "CVCALC_CCgats_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

namespace {

const char* const kCreateLayout = "CorvaneCalculator::CVCALC_CCgats_i::createCGATSLayout";
const char* const kSetDesired = "CorvaneCalculator::CVCALC_CCgats_i::setCGATSDesiredValues";
const char* const kFromMeasurement = "CorvaneCalculator::CVCALC_CCgats_i::createCGATSLayoutAndDesiredFromMeasurement";
const char* const kLayoutName = "CgatsLayoutFromSetup";
const int kOwnInkSet = 22;

using Rows = std::vector<std::vector<double>>;

// One patch of a layout under construction.
struct Patch {
    CVCALC_CColorComposition composition;
    CVCALC_CColorSample sample;
};

// "<database book>/<database ink>" of an ink.
std::string databaseInkName(const CVCALC_CInk& ink)
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    const char* canonical = wrapper->WRAP_TIDB_Shrt2Cn(ink.GetInkBookName(), ink.GetInkName());
    char book[256] = {0};
    char name[256] = {0};
    wrapper->WRAP_TIDB_GUINameToXJNameOfBook(ink.GetInkBookName(), book);
    wrapper->WRAP_TIDB_GUINameToXJNameOfInk(book, canonical ? canonical : ink.GetInkName(), name);
    book[sizeof(book) - 1] = '\0';
    name[sizeof(name) - 1] = '\0';
    std::string text;
    CErrorHandler::Format(text, "%s/%s", book, name);
    return text.substr(0, 511);
}

std::string plainInkName(const CVCALC_CInk& ink)
{
    std::string text;
    CErrorHandler::Format(text, "%s/%s", ink.GetInkBookName(), ink.GetInkName());
    return text;
}

int positionOf(const std::vector<CVCALC_CInk>& inks, const CVCALC_CInk& ink)
{
    for (std::size_t i = 0; i < inks.size(); ++i)
        if (inks[i] == ink)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// ---- The chart layout of a setup -------------------------------------------------------------------

int CVCALC_CCgats_i::createCGATSLayout(const CVCALC_CSetup* setup, int /*unused*/, CVCALC_TCGats** layout)
{
    if (!layout)
        return mErrorHandler->SetEvent(kCreateLayout, -1, CErrorHandler::eError, "No layout pointer given");
    *layout = nullptr;
    if (!setup)
        return mErrorHandler->SetEvent(kCreateLayout, -1, CErrorHandler::eError, "No setup given");
    const std::vector<CVCALC_CInk> inks = setup->GetInks(false);
    const unsigned int n = static_cast<unsigned int>(inks.size());

    CVCALC_CColorSample paper;
    CVCALC_CColorSample cmySolid;
    setup->GetDesiredSampleForComposition(CVCALC_CInk::SubstrateInk(), 0.0, paper, true, true);
    setup->GetDesiredSampleForComposition(CVCALC_CInk::CMYSolidComposedInk(), 1.0, cmySolid, true, true);

    std::vector<Patch> patches;
    patches.push_back(Patch{CVCALC_CColorComposition(n), paper});
    std::map<CVCALC_CColorComposition, CVCALC_CColorSample> grays;
    const CVCALC_CGraySetup& graySetup = setup->GetGraySetup();

    // Gray compositions fill cyan, magenta and yellow at the first three positions.
    const auto grayComposition = [n](const CVCALC_CColorComposition& cmy) {
        CVCALC_CColorComposition composition(n);
        for (unsigned int i = 0; i < 3 && i < cmy.GetNumComponents(); ++i)
            composition[i] = cmy[i];
        return composition;
    };
    const auto needGrayInks = [&]() {
        if (n >= 3 && inks[0] == CVCALC_CInk::CyanInk() && inks[1] == CVCALC_CInk::MagentaInk() &&
            inks[2] == CVCALC_CInk::YellowInk())
            return 0;
        return mErrorHandler->SetFormattedEvent(kCreateLayout, -1, CErrorHandler::eError,
                                                "Gray patches need cyan, magenta and yellow first (%u inks)", n);
    };

    // The tone steps and the solid of one channel's ink, at the ink's position.
    const auto addChannel = [&](const CVCALC_CToneSetupChannel& channel, bool composed) {
        double p = 0.0;
        double s = 0.0;
        if (channel.GetPaperAndSolidValues(p, s) != 0)
            return mErrorHandler->AppendEvent(kCreateLayout, 0, CErrorHandler::eInfo, false,
                                              "Error in theToneSetupChannel.GetPaperAndSolidValues()");
        std::vector<CVCALC_TonePatch> tones;
        const EMeasurementType type = eMeasurementControlStrip;
        // The channel is a setup's own: its desired values are read through the interface.
        if (const_cast<CVCALC_CToneSetupChannel&>(channel).GetToneDesiredValues(type, p, s, tones) < 0)
            return mErrorHandler->AppendEvent(kCreateLayout, 0, CErrorHandler::eInfo, false,
                                              "Error in theToneSetupChannel.GetToneDesiredValues()");
        if (composed) {
            if (needGrayInks() != 0)
                return mErrorHandler->GetEventNr();
            for (const CVCALC_TonePatch& tone : tones) {
                CVCALC_CGray_element element;
                CVCALC_CColorSample graySample;
                graySetup.GetGrayDesiredValue(1.0, tone.x, element, graySample);
                const CVCALC_CColorComposition composition = grayComposition(element.getGrayComposition());
                CVCALC_CColorSample sample;
                if (setup->GetDesiredGraySampleForComposition(true, composition, sample) > 0)
                    grays.emplace(composition, sample);
            }
            return 0;
        }
        const CVCALC_CInk& ink = channel.GetInk(0);
        const int position = positionOf(inks, ink);
        if (position < 0)
            return mErrorHandler->SetFormattedEvent(kCreateLayout, -1, CErrorHandler::eError,
                                                    "Ink %s of channel %s is no ink of the setup",
                                                    ink.toString().c_str(), channel.GetChannelID().c_str());
        const unsigned int at = static_cast<unsigned int>(position);
        tones.emplace_back(1.0, 0.0, 0.0);
        for (const CVCALC_TonePatch& tone : tones) {
            CVCALC_CColorSample sample;
            if (setup->GetDesiredSampleForComposition(ink, tone.x, sample, true, true) < 0)
                return mErrorHandler->AppendEvent(kCreateLayout, 0, CErrorHandler::eInfo, false,
                                                  "Error in inSetup.inSetup.GetSampleSingleInk()");
            patches.push_back(Patch{CVCALC_CColorComposition(n, at, tone.x), sample});
        }
        return 0;
    };

    const std::vector<std::string> ids = setup->GetToneSetupChannelIDs();
    for (const std::string& id : ids) {
        const CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
        if (!channel || channel->GetInk(0).isOtherInk() || !channel->GetInk(0).isProcessInk())
            continue;
        const int r = addChannel(*channel, channel->IsComposedChannel());
        if (r < 0)
            return r;
    }

    CVCALC_GrayDesiredValues desiredGrays;
    if (graySetup.GetGrayDesiredValues(1.0, eMeasurementControlStrip, desiredGrays) < 0)
        return mErrorHandler->AppendEvent(kCreateLayout, 0, CErrorHandler::eInfo, false,
                                          "Error in theCSSetup->GetGraySetup().GetGrayDesiredValue)");
    if (!desiredGrays.empty() && needGrayInks() != 0)
        return mErrorHandler->GetEventNr();
    for (const auto& entry : desiredGrays)
        grays.emplace(grayComposition(entry.first.getGrayComposition()), entry.second);
    if (!grays.empty()) {
        for (const auto& entry : grays)
            patches.push_back(Patch{entry.first, entry.second});
        CVCALC_CColorComposition solid(n);
        for (unsigned int i = 0; i < 3; ++i)
            solid[i] = 1.0;
        patches.push_back(Patch{solid, cmySolid});
    }

    for (const std::string& id : ids) {
        const CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
        if (!channel || channel->GetInk(0).isOtherInk() || channel->GetInk(0).isProcessInk())
            continue;
        const int r = addChannel(*channel, false);
        if (r < 0)
            return r;
    }

    Rows coordinates;
    Rows labs;
    std::vector<CVCALC_CColorSample> samples;
    for (const Patch& patch : patches) {
        std::vector<double> row;
        for (unsigned int i = 0; i < n; ++i)
            row.push_back(patch.composition[i] * 100.0);
        coordinates.push_back(row);
        const CVCALC_CLab& lab = patch.sample.getLab();
        labs.push_back({lab.L, lab.a, lab.b});
        samples.push_back(patch.sample);
    }
    std::vector<std::string> inkNames;
    for (const CVCALC_CInk& ink : inks)
        inkNames.push_back(databaseInkName(ink));

    TCgats kernel(100.0, 0.0, coordinates, labs, Rows(), Rows(), std::vector<double>(), std::vector<std::string>(),
                  inkNames, 0, 0, 0, true);
    if (kernel.GetErrorCode() != 0)
        return mErrorHandler->SetFormattedEvent(kCreateLayout, -1, CErrorHandler::eError,
                                                "Error creating CGATS layout (err=%d,%s)", kernel.GetErrorCode(),
                                                kernel.GetErrorMsg());
    kernel.AddLayoutInfo(1, static_cast<int>(patches.size()), 1, 1, 8.0, 8.0, 0.0, 1.0, 0, -1, kOwnInkSet, 0,
                         nullptr);
    auto result = std::make_unique<CVCALC_TCGats>(&kernel, kLayoutName, mErrorHandler);
    result->setSamples(samples);
    *layout = result.release();
    return mErrorHandler->GetEventNr();
}

// ---- Desired-value files -----------------------------------------------------------------------------

int CVCALC_CCgats_i::setCGATSDesiredValues(const CVCALC_CSetup* setup, const CVCALC_TCGats& layout, int flags,
                                           CVCALC_TCGats** desired, std::vector<CVCALC_CInk>& mappedInks)
{
    mappedInks.clear();
    if (desired)
        *desired = nullptr;
    if (!desired)
        return mErrorHandler->SetEvent(kSetDesired, -111, CErrorHandler::eError, "No result pointer given");
    if (layout.GetErrorHandler() && layout.GetErrorHandler()->hasError())
        return mErrorHandler->SetEvent(kSetDesired, -111, CErrorHandler::eError, "Error in CGATS Layout");
    const CVCALC_CSetup_i* own = dynamic_cast<const CVCALC_CSetup_i*>(setup);
    // The operation works on a copy, which only the library's own setups can make.
    if (!own)
        return mErrorHandler->SetEvent(kSetDesired, -111, CErrorHandler::eError,
                                       "The setup is not one of this library");
    const CVCALC_CSetup_i copy(*own);
    const std::vector<CVCALC_CInk> setupInks = copy.GetInks(false);

    std::vector<CVCALC_CInk> layoutInks;
    layout.getInksInCGATS(layoutInks, &setupInks, false);
    if (layoutInks.empty())
        return mErrorHandler->SetEvent(kSetDesired, -111, CErrorHandler::eError,
                                       "Invalid CGATS file - Not all inks are known.");
    int byColour = 0;
    const int mapped = CVCALC_TCGats::mapInksToSetOfInks(layoutInks, setupInks, mappedInks, byColour);
    if (mapped != layout.getNrInkChannels() || mappedInks.size() != static_cast<std::size_t>(mapped)) {
        mappedInks.clear();
        return mErrorHandler->SetEvent(kSetDesired, -111, CErrorHandler::eError,
                                       "Invalid CGATS file - Not all inks could be mapped to a curveset ink.");
    }
    const int inkCount = static_cast<int>(mappedInks.size());
    const int cyan = positionOf(mappedInks, CVCALC_CInk::CyanInk());
    const int magenta = positionOf(mappedInks, CVCALC_CInk::MagentaInk());
    const int yellow = positionOf(mappedInks, CVCALC_CInk::YellowInk());
    const CVCALC_CProfile_i& profile = copy.GetTargetProfile();
    const unsigned int profileInks = static_cast<unsigned int>(profile.mInks.size());
    std::vector<int> profileIndex;
    for (const CVCALC_CInk& ink : mappedInks)
        profileIndex.push_back(profile.GetInkIndex(ink));

    const int count = layout.GetNrSamples(0);
    if (count <= 0)
        return mErrorHandler->SetEvent(kSetDesired, -6, CErrorHandler::eError, "No Samples in CGATS file");

    // The patch labels travel as the sample names: the layout's names (chart labels such as the
    // min-dot strip's technology labels, which the analysis reads back), else its identifiers.
    // The kernel numbers the new file's SAMPLE_ID itself, so preferring identifiers would leave
    // both columns numeric and drop the labels from every measurement made against this file.
    std::vector<std::string> names;
    if (layout.hasSampleIDs() || layout.hasSampleNAMEs()) {
        const bool byName = layout.hasSampleNAMEs();
        for (int i = 0; i < count; ++i) {
            const char* text = byName ? layout.getSampleNAME(i) : layout.getSampleID(i);
            names.emplace_back(text ? text : "");
        }
    }

    Rows coordinates;
    Rows labs;
    std::vector<CVCALC_CColorSample> samples;
    for (int i = 0; i < count; ++i) {
        std::vector<double> row(static_cast<std::size_t>(inkCount), 0.0);
        std::vector<double> lab(3, 0.0);
        CVCALC_CColorSample result;
        CVCALC_CColorComposition read(static_cast<unsigned int>(inkCount));
        if (layout.getSampleCoordinates(i, read) != 0 || read.GetNumComponents() != static_cast<unsigned int>(inkCount)) {
            // Unreadable coordinates: the patch is written empty.
            mErrorHandler->ClearEvent();
            coordinates.push_back(row);
            labs.push_back(lab);
            samples.push_back(result);
            continue;
        }
        int used = 0;
        int last = -1;
        bool inProfile = true;
        CVCALC_CColorComposition profileComposition(profileInks);
        for (int k = 0; k < inkCount; ++k) {
            const double value = read[static_cast<unsigned int>(k)];
            row[static_cast<std::size_t>(k)] = value;
            if (!(value > 0.0))
                continue;
            ++used;
            last = k;
            const int index = profileIndex[static_cast<std::size_t>(k)];
            if (index < 0 || static_cast<unsigned int>(index) >= profileInks)
                inProfile = false;
            else
                profileComposition[static_cast<unsigned int>(index)] = value / 100.0;
        }
        enum { eNone, ePaper, eSingle, eGray } kind = eNone;
        if (used == 0) {
            kind = ePaper;
        } else if (used == 1) {
            const CVCALC_CInk& ink = mappedInks[static_cast<std::size_t>(last)];
            if (!ink.isOtherInk() && copy.HasToneSetupChannel(ink.GetID()))
                kind = eSingle;
        } else if (used == 3 && cyan >= 0 && magenta >= 0 && yellow >= 0 &&
                   row[static_cast<std::size_t>(cyan)] > 0.0 && row[static_cast<std::size_t>(magenta)] > 0.0 &&
                   row[static_cast<std::size_t>(yellow)] > 0.0) {
            kind = eGray;
        }

        CVCALC_CColorSample profileSample;
        bool hasProfileSample = false;
        if (inProfile && profile.GetSample(profileComposition, profileSample) && profileSample.getNumMeasurements() > 0) {
            hasProfileSample = true;
            const CVCALC_CLab& l = profileSample.getLab();
            lab = {l.L, l.a, l.b};
        }
        bool done = false;
        if (hasProfileSample && (flags & 1)) {
            result = profileSample;
            done = true;
        } else if (kind == eNone) {
            if ((flags & 2) && hasProfileSample)
                result = profileSample;
            done = true;
        }
        if (!done) {
            CVCALC_CColorSample sample;
            bool ok = false;
            if (kind == ePaper) {
                ok = setup->GetDesiredSampleForComposition(CVCALC_CInk::SubstrateInk(), 0.0, sample, true, true) >= 0;
            } else if (kind == eSingle) {
                ok = copy.GetDesiredSampleForComposition(mappedInks[static_cast<std::size_t>(last)],
                                                         row[static_cast<std::size_t>(last)] / 100.0, sample, true,
                                                         true) >= 0;
            } else {
                ok = copy.GetDesiredGraySampleForComposition(true, profileComposition, sample) > 0;
            }
            if (ok) {
                const CVCALC_CLab& l = sample.getLab();
                lab = {l.L, l.a, l.b};
                result = sample;
            } else {
                mErrorHandler->ClearEvent();
            }
        }
        coordinates.push_back(row);
        labs.push_back(lab);
        samples.push_back(result);
    }

    int inkSet = kOwnInkSet;
    std::unique_ptr<TCgats> kernel;
    const int layoutInkSet = layout.GetInkSetNumber();
    if (byColour == 0 && layoutInkSet <= 24 && layoutInkSet != kOwnInkSet) {
        kernel.reset(CMSWrapper::getCMSWrapper()->WRAP_TCMS_CGATSNewExt(100.0, 0.0, coordinates, labs, Rows(), Rows(),
                                                                        std::vector<double>(), names));
        inkSet = layoutInkSet;
    } else {
        std::vector<std::string> inkNames;
        for (std::size_t k = 0; k < mappedInks.size(); ++k)
            inkNames.push_back(plainInkName(mappedInks[k].isOtherInk() && k < layoutInks.size() ? layoutInks[k]
                                                                                                 : mappedInks[k]));
        kernel = std::make_unique<TCgats>(100.0, 0.0, coordinates, labs, Rows(), Rows(), std::vector<double>(), names,
                                          inkNames, 0, 0, 0, true);
    }
    if (!kernel)
        return mErrorHandler->SetEvent(kSetDesired, -7, CErrorHandler::eError,
                                       "Could not create CGATS file with desired values");
    if (kernel->GetErrorCode() != 0)
        return mErrorHandler->SetFormattedEvent(kSetDesired, -7, CErrorHandler::eError,
                                                "Error [%d,%s] in creating CGATS file with desired values",
                                                kernel->GetErrorCode(), kernel->GetErrorMsg());
    int rows = 0;
    int cols = 0;
    layout.GetRowsCols(rows, cols);
    kernel->AddLayoutInfo(rows, cols, layout.GetNrOfPages(), layout.IsZandorLayout() ? 1 : 0,
                          layout.GetPatchHeight(), layout.GetPatchWidth(), layout.GetGapSizeY(),
                          layout.GetGapSizeX(), 0, -1, inkSet, layout.GetIsMirroredX(), nullptr);
    const std::string name = layout.getCgatsFileName() + "_Desired";
    auto result = std::make_unique<CVCALC_TCGats>(kernel.get(), name.c_str(), mErrorHandler);
    result->setSamples(samples);
    result->setInfoTags(layout.getInfoTags());
    *desired = result.release();
    return 0;
}

int CVCALC_CCgats_i::createCGATSLayoutAndDesiredFromMeasurement(const CVCALC_CSetup* setup, const std::string& path,
                                                                int flags, CVCALC_TCGats** desired,
                                                                CVCALC_TCGats** layout,
                                                                std::vector<CVCALC_CInk>& mappedInks)
{
    if (desired)
        *desired = nullptr;
    if (layout)
        *layout = nullptr;
    mappedInks.clear();
    if (!desired || !layout)
        return mErrorHandler->SetEvent(kFromMeasurement, -111, CErrorHandler::eError, "No result pointer given");
    const CVCALC_CSetup_i* own = dynamic_cast<const CVCALC_CSetup_i*>(setup);
    if (!own)
        return mErrorHandler->SetEvent(kFromMeasurement, -111, CErrorHandler::eError,
                                       "The setup is not one of this library");
    auto loaded = std::make_unique<CVCALC_TCGats>(path.c_str(), mErrorHandler);
    if (mErrorHandler->hasError())
        return mErrorHandler->AppendFormattedEvent(kFromMeasurement, -111, CErrorHandler::eError, true, "%s",
                                                   path.c_str());
    const CVCALC_CSetup_i copy(*own);
    if (loaded->IsCMYKDefined(0)) {
        CVCALC_TCGats* mapped = nullptr;
        if (loaded->CreateCMYKMappedCgats(copy.GetInks(false), &mapped) != 0) {
            delete mapped;
            mErrorHandler->AppendFormattedEvent(kFromMeasurement, -1001, CErrorHandler::eInfo, true,
                                                "Error in CreateCMYKMappedCgats(%s)", path.c_str());
            return mErrorHandler->GetEventNr();
        }
        if (mapped)
            loaded.reset(mapped);
    }
    int inkSet = loaded->GetInkSetNumber();
    if (inkSet > 24)
        inkSet = -1;
    int rows = 0;
    int cols = 0;
    loaded->GetRowsCols(rows, cols);
    if (!loaded->IsZandorLayout())
        loaded->AddLayoutInfo(rows, cols, loaded->GetNrOfPages(), 0, loaded->GetPatchHeight(),
                              loaded->GetPatchWidth(), loaded->GetGapSizeY(), loaded->GetGapSizeX(), 0, -1, inkSet,
                              loaded->GetIsMirroredX(), nullptr);
    const int r = setCGATSDesiredValues(setup, *loaded, flags, desired, mappedInks);
    if (r != 0)
        return r;
    *layout = loaded.release();
    return 0;
}

} // namespace CorvaneCalculator
