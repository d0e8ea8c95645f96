// Fuzz entry point of the desired-value files of a setup: any CGATS text as the layout of a
// CMYK setup whose target profile holds a few patches of its own, with the flags from the
// text's length.
#include <Nucleorin/TCgats.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CVCALC_CSetup_i.h"

using namespace CorvaneCalculator;

namespace {

const std::vector<CVCALC_CInk>& cmy()
{
    static const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk()};
    return inks;
}

CVCALC_CColorSample sample(double L, double a, double b)
{
    CVCALC_CColorSample s;
    const CVCALC_CLab lab(L, a, b);
    const double densities[4] = {0.1, 0.2, 0.3, 0.4};
    s.setSampleWithNoPaperInfo(lab, lab.toXYZ(), 3, densities, false, 1);
    return s;
}

// A setup of cyan, magenta, yellow, black and orange channels with valid paper and solid.
CVCALC_CSetup_i& setup(CErrorHandler& handler)
{
    static CVCALC_CSetup_i* made = [&handler] {
        const char* data = std::getenv("HALVORN_DATA_DIR");
        const std::string root = data && *data ? data : HALVORN_DATA_DIR_DEFAULT;
        if (!std::getenv("XJ_DATA_CMS"))
            setenv("XJ_DATA_CMS", (root + "/cms").c_str(), 1);
        auto* s = new CVCALC_CSetup_i(&handler, eLogicCMYK, 1, cmy());
        const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                            CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk(),
                                            CVCALC_CInk::OrangeInk()};
        for (const CVCALC_CInk& ink : inks) {
            s->InitToneSetupChannel(ink.GetID(), cmy());
            s->GetToneSetupChannel_i(ink.GetID())->InitDefaultPatches(3, 3);
            s->GetToneSetupChannel_i(ink.GetID())->SetPaperAndSolidValues(0.0, 1.4);
        }
        CVCALC_CProfile_i& profile = const_cast<CVCALC_CProfile_i&>(s->GetTargetProfile());
        const std::vector<CVCALC_CInk> profileInks(inks.begin(), inks.begin() + 4);
        profile.Reset(&profileInks);
        profile.AddProfilePatch(CVCALC_CColorComposition(4), sample(95, 0, -2));
        for (unsigned int i = 0; i < 4; ++i) {
            profile.AddProfilePatch(CVCALC_CColorComposition(4, i, 0.5), sample(70, -10.0 * i, 5.0 * i));
            profile.AddProfilePatch(CVCALC_CColorComposition(4, i, 1.0), sample(50, -20.0 * i, 10.0 * i));
        }
        return s;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CErrorHandler handler;
    CVCALC_CSetup_i& s = setup(handler);
    handler.ClearEvent();
    const TCgats kernel(reinterpret_cast<const char*>(data), size);
    const CVCALC_TCGats layout(&kernel, "fuzz.it8", &handler);
    handler.ClearEvent();
    CVCALC_TCGats* desired = nullptr;
    std::vector<CVCALC_CInk> mapped;
    if (s.SetCGATSDesiredValues(layout, static_cast<int>(size % 4), &desired, mapped) == 0 && desired) {
        std::string text;
        desired->WriteToBuffer(text);
    }
    delete desired;
    handler.ClearEvent();
    return 0;
}
