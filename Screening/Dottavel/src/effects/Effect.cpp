// CEffect: the base state and the life cycle every screen effect shares.
#include <Dottavel/Effect.h>
#include <Dottavel/Vindral.h>

#include <cstdlib>
#include <exception>
#include <new>

CEffect::CEffect(const CQN_ErrorHandler* parent) : CQN_ErrorHandler("EFFECT", parent) {}

CEffect::~CEffect() = default;

void CEffect::InvalidateScreen()
{
    active = false;
}

double CEffect::GetResultValue()
{
    return result_value;
}

int CEffect::changeEffectToViewVersion(int)
{
    Reset();
    return 0;
}

int CEffect::CalcRequiredTileChanges(Vindral*, int, int, double, int&, int&)
{
    if (!HasValidParams())
        return SetError("CEffect::CalcRequiredTileChanges", -1, "Effect Parameters not set");
    required_multiplier = 1;
    return 0;
}

int CEffect::Init(scrparams* block)
{
    original = nullptr;
    params = nullptr;
    active = false;
    resolution = screen_angle = nominal_angle = ruling4000 = nominal_ruling = 0;
    rotation = mirror = 0;
    level_start = level_end = 0;
    required_multiplier = applied_multiplier = 1;
    result_value = -1.0;
    if (block == nullptr)
        return SetError("CEffect::Init", -1, "No valid screen effect parameter handler");
    params = block;
    BindParameters();
    return 0;
}

void CEffect::Invalidate()
{
    Reset();
    InvalidateScreen();
    original = nullptr;
}

void CEffect::GetLevelRange(int& start, int& end) const
{
    if (IsActive()) {
        start = level_start;
        end = level_end;
    } else {
        start = end = -1;
    }
}

void CEffect::setOriginalScreenData(Vindral* screen, int rot, int mir, double ruling, int appliedMultiplier)
{
    if (screen == nullptr)
        return;
    original = screen;
    resolution = screen->getResolution();
    if (!(resolution > 0)) {
        ShowInfo(1, "WARNING: resolution not init\n");
        screen->setResolution(4000.0);
    }
    screen_angle = screen->Calculate_ScreenAngle360(0);
    rotation = rot;
    mirror = mir;
    nominal_angle = Ssb::AngleAfterTileRotation(screen_angle, rotation, mirror, 360);
    ruling4000 = Ssb::Calculate_Ruling(screen->getA(), screen->getB(), screen->getM(), screen->getN(), 4000.0);
    nominal_ruling = ruling;
    applied_multiplier = appliedMultiplier;
    mindot_strip = 0;
    if (std::getenv("KOVATERM_MAKEMINDOTSTRIP") != nullptr && params != nullptr &&
        params->advanced.max_ruling_fault_lpi > 6.0)
        mindot_strip = params->advanced.max_ruling_fault_lpi / 100;
}

int CEffect::setOriginalScreen(Vindral* screen, int rot, int mir, double ruling, int appliedMultiplier)
{
    active = false;
    if (screen == nullptr)
        return SetError("CEffect::setOriginalScreen", -1, "Invalid original screen");
    if (!HasValidParams())
        return 0;
    setOriginalScreenData(screen, rot, mir, ruling, appliedMultiplier);
    const int rc = setOriginalScreenForEffect();
    if (rc != 0)
        return AppendError("CEffect::setOriginalScreen", 0, "Error in setOriginalScreenForEffect()");
    active = true;
    return 0;
}

int CEffect::ApplyEffect()
{
    if (!IsActive())
        return SetError("CEffect::ApplyEffect", -1, "Effect not active");
    // A step of an effect may end it by throwing its message; running out of memory ends it too.
    int rc = 0;
    try {
        rc = ApplySpecificEffect();
    } catch (const char* text) {
        rc = SetError("CEffect::ApplyEffect", -1, "%s", text != nullptr ? text : "");
    } catch (const std::string& text) {
        rc = SetError("CEffect::ApplyEffect", -1, "%s", text.c_str());
    } catch (const std::bad_alloc&) {
        rc = SetError("CEffect::ApplyEffect", -1, "Not enough memory in ApplySpecificEffect");
    } catch (const std::exception& e) {
        rc = SetError("CEffect::ApplyEffect", -1, "%s", e.what());
    } catch (...) {
        rc = SetError("CEffect::ApplyEffect", -1, "Unknown failure in ApplySpecificEffect");
    }
    if (rc != 0)
        return AppendError("CEffect::ApplyEffect", -1, "Error in ApplySpecificEffect");
    return 0;
}
