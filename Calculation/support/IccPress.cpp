// The ICC press: plate values through a dot gain into the demo profile's colours.
#include "IccPress.h"

#include <algorithm>

#include <Nucleorin/TOneMeasurement.h>
#include <TestSupport/Files.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_TCGats.h>

namespace BrimtalTest {

using namespace CorvaneCalculator;

std::unique_ptr<IccPress> IccPress::Open(double gain)
{
    const std::string path = (TestSupport::dataDir() / "cms" / "profiles" / "FOGRA39L.icc").string();
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!cmyk)
        return nullptr;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform =
        lab ? cmsCreateTransform(cmyk, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0) : nullptr;
    cmsCloseProfile(cmyk);
    if (lab)
        cmsCloseProfile(lab);
    if (!transform)
        return nullptr;
    std::unique_ptr<IccPress> press(new IccPress);
    press->mGain = gain;
    press->mTransform = transform;
    return press;
}

IccPress::~IccPress()
{
    if (mTransform)
        cmsDeleteTransform(mTransform);
}

void IccPress::PrintLab(const std::vector<double>& plate, double lab[3]) const
{
    double device[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < 4 && k < plate.size(); ++k)
        device[k] = 100.0 * PrintedTone(std::clamp(plate[k], 0.0, 1.0));
    cmsCIELab out{};
    cmsDoTransform(mTransform, device, &out, 1);
    lab[0] = out.L;
    lab[1] = out.a;
    lab[2] = out.b;
}

int IccPress::PrintChart(const CVCALC_TCGats& layout, const CVCALC_CCorvaneStrategy& strategy,
                         const std::string& path, CErrorHandler& handler) const
{
    static const CVCALC_CInk* const inks[4] = {&CVCALC_CInk::CyanInk(), &CVCALC_CInk::MagentaInk(),
                                               &CVCALC_CInk::YellowInk(), &CVCALC_CInk::BlackInk()};
    const TMeasGeom geometry(0);
    std::vector<std::unique_ptr<TLABMeasurement>> printed;
    const int channels = layout.getNrInkChannels();
    for (int i = 0; i < layout.GetNrSamples(0); ++i) {
        CVCALC_CColorComposition c;
        if (layout.getSampleCoordinates(i, c) != 0)
            return handler.GetEventNr() != 0 ? handler.GetEventNr() : -1;
        std::vector<double> plate(4, 0.0);
        for (int k = 0; k < 4 && k < channels; ++k)
            plate[static_cast<std::size_t>(k)] =
                strategy.GetCorvaneCurve(*inks[k]).GetY(c[static_cast<unsigned int>(k)] / 100.0);
        double lab[3];
        PrintLab(plate, lab);
        printed.push_back(std::make_unique<TLABMeasurement>(lab[0], lab[1], lab[2], nullptr, &geometry, nullptr, nullptr));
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
