// The simulated press: plate values through the press model into spectra, charts through a
// strategy into measured CGATS files.
#include "SimulatedPress.h"

#include <Colvarin/Cgats.h>
#include <Colvarin/Library.h>
#include <Colvarin/Processes.h>
#include <Nucleorin/TOneMeasurement.h>
#include <TestSupport/Files.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_TCGats.h>

namespace BrimtalTest {

using namespace CorvaneCalculator;

const char* const SimulatedPress::kProcess = "FOGRA39L coated";

const std::vector<CVCALC_CInk>& SimulatedPress::Inks()
{
    static const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    return inks;
}

SimulatedPress::~SimulatedPress() = default;

bool SimulatedPress::open()
{
    mLibrary = TCMS_Init((TestSupport::dataDir() / "cms").string(), "", nullptr, true, false);
    if (!mLibrary)
        return false;
    mProcess = TCMS_ProcDBNew(mLibrary, kProcess);
    return mProcess != nullptr;
}

std::unique_ptr<SimulatedPress> SimulatedPress::ProcessPress(const std::vector<CVCALC_CCorvaneCurve>& chosen)
{
    std::unique_ptr<SimulatedPress> press(new SimulatedPress);
    if (chosen.size() != 4 || !press->open())
        return nullptr;
    press->mChosen = chosen;
    return press;
}

std::unique_ptr<SimulatedPress> SimulatedPress::MurrayDaviesPress(double gain)
{
    std::unique_ptr<SimulatedPress> press(new SimulatedPress);
    if (!press->open())
        return nullptr;
    press->mMurrayDavies = true;
    press->mGain = gain;
    auto spectrum = [&press](int ink) {
        double device[4] = {1.0, 1.0, 1.0, 1.0};
        if (ink >= 0)
            device[ink] = 0.0;
        const auto m = TCMS_ProcToMeasurement(press->mProcess, device, false);
        double start = 0, interval = 0;
        int count = 0;
        return m ? m->GetUniformSpectrum(&start, &interval, &count) : std::vector<double>();
    };
    press->mPaper = spectrum(-1);
    for (int k = 0; k < 4; ++k)
        press->mSolids.push_back(spectrum(k));
    if (press->mPaper.empty())
        return nullptr;
    for (const auto& s : press->mSolids)
        if (s.size() != press->mPaper.size())
            return nullptr;
    return press;
}

double SimulatedPress::PrintedTint(int k, double plate) const
{
    if (mMurrayDavies)
        return plate + mGain * plate * (1.0 - plate);
    return mChosen[static_cast<std::size_t>(k)].GetX(plate);
}

std::shared_ptr<TOneMeasurement> SimulatedPress::Print(const std::vector<double>& plate) const
{
    double tint[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4 && k < static_cast<int>(plate.size()); ++k)
        tint[k] = PrintedTint(k, plate[static_cast<std::size_t>(k)]);
    if (!mMurrayDavies) {
        const double device[4] = {1.0 - tint[0], 1.0 - tint[1], 1.0 - tint[2], 1.0 - tint[3]};
        return TCMS_ProcToMeasurement(mProcess, device, false);
    }
    std::vector<double> wave;
    std::vector<double> values(mPaper.size());
    for (std::size_t i = 0; i < mPaper.size(); ++i) {
        wave.push_back(380.0 + 10.0 * static_cast<double>(i));
        double r = mPaper[i];
        for (int k = 0; k < 4; ++k)
            r *= 1.0 - tint[k] + tint[k] * mSolids[static_cast<std::size_t>(k)][i] / mPaper[i];
        values[i] = r;
    }
    return std::make_shared<TReflectionSpectrum>(TSpectrum(wave, values), nullptr);
}

void SimulatedPress::PrintLab(const std::vector<double>& plate, double lab[3]) const
{
    Print(plate)->GetLAB(nullptr, nullptr, nullptr, lab);
}

int SimulatedPress::PrintChart(const CVCALC_TCGats& layout, const CVCALC_CCorvaneStrategy& strategy,
                               const std::string& path, CErrorHandler& handler) const
{
    return PrintLayout(
        layout, strategy, [this](const std::vector<double>& plate) { return Print(plate); }, path, handler);
}

int PrintLayout(const CVCALC_TCGats& layout, const CVCALC_CCorvaneStrategy& strategy,
                const std::function<std::shared_ptr<TOneMeasurement>(const std::vector<double>&)>& print,
                const std::string& path, CErrorHandler& handler)
{
    std::vector<std::shared_ptr<TOneMeasurement>> printed;
    const int channels = layout.getNrInkChannels();
    for (int i = 0; i < layout.GetNrSamples(0); ++i) {
        CVCALC_CColorComposition c;
        if (layout.getSampleCoordinates(i, c) != 0)
            return handler.GetEventNr() != 0 ? handler.GetEventNr() : -1;
        std::vector<double> plate(4, 0.0);
        for (int k = 0; k < 4 && k < channels; ++k) {
            const double nominal = c[static_cast<unsigned int>(k)] / 100.0;
            plate[static_cast<std::size_t>(k)] =
                strategy.GetCorvaneCurve(SimulatedPress::Inks()[static_cast<std::size_t>(k)]).GetY(nominal);
        }
        printed.push_back(print(plate));
        if (!printed.back())
            return -1;
    }
    std::vector<const TOneMeasurement*> raw;
    for (const auto& m : printed)
        raw.push_back(m.get());
    CVCALC_TCGats* made = nullptr;
    const int r = layout.MakeCGATSFromMeasurement(raw, {}, &made);
    if (r != 0)
        return r;
    std::unique_ptr<CVCALC_TCGats> chart(made);
    return chart->SaveAs(path.c_str());
}

} // namespace BrimtalTest
