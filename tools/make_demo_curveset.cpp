// Writes the curve set of the completed demo printing condition through the program's curve-set
// operations, as the wizard leaves it:
//     halvorn-make-demo-curveset <template folder> <output folder> <measured file>
// The curve set "TQZ_" + the sanitised record name is created from the template
// "FOGRA39L_CMYK.corvx", brought to the record's ink set "CMY", and each ink is linearised in
// turn: default curve of the matching screen condition, the tone measurement from the measured
// file, the setup of its screen; then saved, and the result files removed as the last stage step
// does. The work runs in a curve root of its own in the temporary folder, so the reference
// curves the calculation writes beside it stay out of the output folder; only the curve set is
// copied there. The colour-management data come from XJ_CMS. Used for data/dgc.
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_MeasurementFiles.h>

#include <Brimtal/CVCALC_CFileSpecs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kRecordName = "Folienverpackung Grün – Windmöller";
const char* const kTemplate = "FOGRA39L_CMYK.corvx";
const char* const kInkSet = "CMY";
// The default curve of the record's screen condition (Optics40, KVB, 150 lpi).
const char* const kDefaultCurve = "<D50>";

struct DemoInk {
    const char* name;
    const char* screen;
    double angle;
};
const DemoInk kInks[] = {{"cyan", "C001", 15.0}, {"magenta", "C002", 75.0}, {"yellow", "C003", 0.0}};
const double kRuling = 150.0;

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <template folder> <curve-set folder> <measured file>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "halvorn-demo-curveset-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a work folder in %s\n", fs::temp_directory_path().c_str());
        return 1;
    }
    const fs::path work(pattern);
    // Removes the work folder on every way out.
    struct Cleanup {
        fs::path path;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } cleanup{work};
    fs::create_directories(work / "refdgc");
    CorvaneCalculator::CVCALC_CFileSpecs* specs = CorvaneCalculator::CVCALC_CFileSpecs::GetInstance();
    if (specs->SetCVCurveSetTemplate_Path(withSlash(argv[1])) != 0 ||
        specs->SetCVCurveSet_Path(withSlash(work.string())) != 0) {
        std::fprintf(stderr, "cannot use the folders %s and %s\n", argv[1], work.c_str());
        return 1;
    }
    const std::vector<std::string> measured = {argv[3]};
    const std::string name = Halvic::makeCurveSetName(kRecordName);
    CorvaneCalculator::CErrorHandler handler(1);
    try {
        std::unique_ptr<Halvic::HVN_CurveSet> curveSet(Halvic::HVN_CurveSet::create(name, kTemplate, &handler));
        curveSet->updateCurveSetFromInkset(kInkSet);
        for (const DemoInk& ink : kInks) {
            curveSet->setDefaultCurve(ink.name, kDefaultCurve);
            curveSet->addMeasurementHistory(ink.name);
            curveSet->makeMeasurementFromData(ink.name, measured, kDefaultCurve);
            const CorvaneCalculator::CVCALC_CScreenInfo screen(ink.screen, ink.angle, kRuling, 0, 0.0, false);
            curveSet->createSetup(ink.name, screen, 1.0, 0.0, kDefaultCurve);
        }
        curveSet->save();
        curveSet->deleteResultFiles();
    } catch (const Halvic::HVN_Exception& e) {
        std::fprintf(stderr, "%s: %s\n", e.getMessage().c_str(), e.getDetail().c_str());
        return 1;
    }
    const fs::path target = fs::path(argv[2]) / (name + ".corvx");
    std::error_code error;
    fs::copy_file(work / (name + ".corvx"), target, fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "cannot write %s: %s\n", target.c_str(), error.message().c_str());
        return 1;
    }
    std::printf("%s\n", target.c_str());
    return 0;
}
