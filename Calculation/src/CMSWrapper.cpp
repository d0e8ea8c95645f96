// The colour-management wrapper: the singleton, opening the library, settings, differences.
#include <Brimtal/CMSWrapper.h>

#include <cmath>
#include <mutex>

#include <Colvarin/Library.h>
#include <Nucleorin/TLabSpace.h>

#include "CMSWrapper_i.h"

namespace CorvaneCalculator {

const char* const CMSWrapper::scDeltaEDifferenceFunctionnNames[5] = {"CIELAB Delta E (Classic)", "Delta E 94",
                                                                     "Delta E 2000", "CMC(1:1)", "CMC(2:1)"};
const double CMSWrapper::kZ_Corr_For_XDensityConversion = 0.55;

CMSWrapper* CMSWrapper::getCMSWrapper()
{
    static std::mutex creating;
    const std::lock_guard<std::mutex> lock(creating);
    std::shared_ptr<CMSWrapper>& wrapper = CMSWrapper_i::holder();
    if (!wrapper)
        wrapper = std::make_shared<CMSWrapper>();
    return wrapper.get();
}

void CMSWrapper::setCMSRoot(const std::string& root, bool initialise)
{
    CMSWrapper_i::rootOverride() = root;
    CMSWrapper_i::initialiseFlag() = initialise;
    if (CMSWrapper_i::holder())
        CMSWrapper_i::holder()->reloadCMS();
}

void cvcalc_setCMSRoot(const std::string& root, bool initialise)
{
    CMSWrapper::setCMSRoot(root, initialise);
}

CMSWrapper::CMSWrapper(const TCMSLibraryPtr* library)
{
    if (library && *library) {
        cmsRoot = TCMS_GetRoot(*library);
        setLibrary(CMSWrapper_i::open(cmsRoot, false));
    } else if (!CMSWrapper_i::rootOverride().empty()) {
        cmsRoot = CMSWrapper_i::rootOverride();
        setLibrary(CMSWrapper_i::open(cmsRoot, false));
    } else {
        cmsRoot = CMSWrapper_i::rootFromEnvironment();
        setLibrary(CMSWrapper_i::open(cmsRoot, true));
    }
    densityFilterStandard = CMSWrapper_i::densityStandardFromEnvironment();
}

CMSWrapper::~CMSWrapper() = default;

TCMSLibraryPtr CMSWrapper::library() const
{
    return std::atomic_load(&cmsLib);
}

void CMSWrapper::setLibrary(TCMSLibraryPtr opened)
{
    std::atomic_store(&cmsLib, std::move(opened));
}

TCMSLibraryPtr CMSWrapper::GetCMSLib(bool reopen)
{
    if (!reopen)
        return library();
    TCMSLibraryPtr opened = CMSWrapper_i::open(TCMS_GetRoot(library()), false);
    setLibrary(opened);
    return opened;
}

void CMSWrapper::reloadCMS()
{
    const std::string& root = CMSWrapper_i::rootOverride();
    if (root.empty() || root == cmsRoot)
        return;
    setLibrary(CMSWrapper_i::open(root, false));
    cmsRoot = root;
}

void CMSWrapper::setDensityFilterStandard(int standard)
{
    densityFilterStandard = standard >= 0 && standard <= 8 ? standard : 0;
}

std::string CMSWrapper::getDensityFilterStandardName() const
{
    int count = 0;
    const char* const* names = TCMS_GetDensityFunctionList(&count);
    if (!names || densityFilterStandard < 0 || densityFilterStandard >= count ||
        !names[densityFilterStandard])
        return std::string();
    return names[densityFilterStandard];
}

const char* const* CMSWrapper::GetDensityList()
{
    return TCMS_GetDensityFunctionList(nullptr);
}

const char* const* CMSWrapper::GetDensityList(int& count)
{
    return TCMS_GetDensityFunctionList(&count);
}

const char* const* CMSWrapper::GetDeltaEFunctionsList()
{
    return TCMS_GetDifferenceFunctionList(0);
}

const char* const* CMSWrapper::GetDeltaEFunctionsList(int& count)
{
    count = TCMS_GetDifferenceFunctionListSize(0);
    return TCMS_GetDifferenceFunctionList(0);
}

CMSWrapper::DeltaEDifferenceFunction CMSWrapper::getDeltaEFunction(bool flag) const
{
    return flag ? deltaEFunctionTrue : deltaEFunctionFalse;
}

void CMSWrapper::setDeltaEFunction(bool flag, DeltaEDifferenceFunction function)
{
    (flag ? deltaEFunctionTrue : deltaEFunctionFalse) = function;
}

double CMSWrapper::calcDeltaE(DeltaEDifferenceFunction function, const CVCALC_CLab& a, const CVCALC_CLab& b)
{
    if (static_cast<unsigned int>(function) > 4u)
        return 0.0;
    const double labA[3] = {a.L, a.a, a.b};
    const double labB[3] = {b.L, b.a, b.b};
    const double square = TLabSpace::CalcSquareDeltaEConvertedStatic(labA, labB, static_cast<int>(function));
    return square > 0.0 && std::isfinite(square) ? std::sqrt(square) : 0.0;
}

double CMSWrapper::calcCTV(const CVCALC_CLab& a, const CVCALC_CLab& b)
{
    const double labA[3] = {a.L, a.a, a.b};
    const double labB[3] = {b.L, b.a, b.b};
    const double value = TLabSpace::CalcSCTV(labA, labB, nullptr);
    return value > 0.0 && std::isfinite(value) ? value : 0.0;
}

} // namespace CorvaneCalculator
