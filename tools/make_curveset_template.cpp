// Writes the demo curve-set template through the curve-set facade:
//     halvorn-make-curveset-template <folder> [name]
// A curve set of logic "CMYK" over the process inks whose one setup prints on the target profile
// "FOGRA39L coated": every process-ink channel takes its target curve from that profile, and
// every channel gets its paper and solid set (a saved setup needs them), and the press curves are linear.
// Saved as <folder>/<name>.corvx (name "FOGRA39L_CMYK" by default). The colour-management data come from
// XJ_DATA_CMS, as in an installation. Used for data/mondavel/FOGRA39L_CMYK.corvx.
#include <cstdio>
#include <string>
#include <vector>

#include <Brimtal/Brimtal.h>

using namespace CorvaneCalculator;

namespace {

const char* const kTargetProfile = "FOGRA39L coated";
const char* const kDefaultName = "FOGRA39L_CMYK";
constexpr int kTargetFromProfile = 2;

int fail(const CErrorHandler& handler, const char* step)
{
    std::fprintf(stderr, "%s failed: %s\n", step, handler.GetEventString());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [name]\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    const std::string name = argc == 3 ? argv[2] : kDefaultName;

    CErrorHandler handler(1);
    CVCALC_CCVCurveSet curveSet(handler);
    const std::vector<CVCALC_CInk> inks = {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                           CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    if (curveSet.CreateCurveSet(eLogicCMYK, inks, {}) < 0)
        return fail(handler, "CreateCurveSet");
    CVCALC_CCurveSetInfo& info = curveSet.GetCurveSetInfo();
    info.mAnnotation = std::string("Demo curve-set template: CMYK on ") + kTargetProfile;

    CVCALC_CSetup* setup = curveSet.GetNewSetup();
    if (!setup)
        return fail(handler, "GetNewSetup");
    setup->SetUserInfo("Halvorn", std::string("Process inks on the target profile ") + kTargetProfile);
    if (setup->SetTargetProfileName(kTargetProfile) < 0)
        return fail(handler, "SetTargetProfileName");
    for (const std::string& id : setup->GetToneSetupChannelIDs()) {
        CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
        if (!channel)
            return fail(handler, "GetToneSetupChannel");
        // The channel of the inks beyond the process inks has no curve in the profile: it keeps
        // its default target.
        if (channel->IsTargetCurveTypeAvailable(kTargetFromProfile, nullptr, setup) &&
            channel->SetTargetCurve(kTargetFromProfile, kTargetProfile, setup) < 0)
            return fail(handler, "SetTargetCurve");
        // Paper 0 and the solid density of the ink that the profile prints (the defaults that
        // invalid values install), then set as the channel's own values.
        double paper = 0.0;
        double solid = 0.0;
        if (channel->SetPaperAndSolidValues(-1.0, -1.0) < 0 ||
            channel->GetPaperAndSolidValues(paper, solid) < 0)
            return fail(handler, "GetPaperAndSolidValues");
        if (channel->SetPaperAndSolidValues(0.0, solid) < 0 || !channel->HasValidPaperAndSolid()) {
            std::fprintf(stderr, "%s: no valid paper and solid (%g, %g)\n", id.c_str(), paper, solid);
            return 1;
        }
    }
    if (curveSet.CloseSetup(true) < 0)
        return fail(handler, "CloseSetup");
    if (curveSet.SaveCurveSet(name, false, false, folder.c_str()) < 0)
        return fail(handler, "SaveCurveSet");
    std::printf("%s%s.corvx\n", folder.c_str(), name.c_str());
    return 0;
}
