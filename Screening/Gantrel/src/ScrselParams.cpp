// The screen selection records of a sample and the base of the exported sample interface.
#include <Gantrel/SampleContents.h>

#include <Dottavel/EffectGroup.h>
#include <Kovaterm/Morvilex.h>

#include <cmath>
#include <cstring>

namespace {

void CopyCut(char* target, std::size_t size, const char* text)
{
    const std::size_t n = text != nullptr ? strnlen(text, size - 1) : 0;
    if (n > 0)
        std::memmove(target, text, n);
    target[n] = '\0';
}

} // namespace

CScrselBasicParams::CScrselBasicParams()
{
    SetDefaults();
}

CScrselBasicParams::CScrselBasicParams(const CScrselBasicParams& other) : CScrselBasicParams()
{
    *this = other;
}

CScrselBasicParams& CScrselBasicParams::operator=(const CScrselBasicParams& other)
{
    if (this != &other)
        SetBasicParams(other.dot, other.dotName, other.angle, other.ruling, other.angleRevFlag, other.shiftFlag,
                       other.swapChainDirFlag, other.horizontalRegistration, other.verticalRegistration,
                       other.intensityResolution);
    return *this;
}

int CScrselBasicParams::SetDefaults()
{
    return SetBasicParams("c", "Circular", 45.0, 240.0, -1, -1, -1, -1, -1, -1);
}

int CScrselBasicParams::SetBasicParams(const char* dotCode, const char* name, double angleValue, double rulingValue,
                                       int angleReverse, int shift, int swapChainDirection, int horizontal,
                                       int vertical, int intensity)
{
    // NaN and infinity never reach a sample's screen: the record is left as it was.
    if (!std::isfinite(angleValue) || !std::isfinite(rulingValue))
        return -1;
    CopyCut(dot, sizeof dot, dotCode);
    CopyCut(dotName, sizeof dotName, name);
    angle = angleValue;
    ruling = rulingValue;
    angleRevFlag = angleReverse;
    shiftFlag = shift;
    swapChainDirFlag = swapChainDirection;
    horizontalRegistration = horizontal;
    verticalRegistration = vertical;
    intensityResolution = intensity;
    return 0;
}

CScrselPerforationParams::CScrselPerforationParams(CQN_ErrorHandler* handler)
    : m_cell(new CMorvilex(handler)), m_group(new CEffectGroup(handler))
{
    SetDefaults();
}

CScrselPerforationParams::~CScrselPerforationParams()
{
    delete m_cell;
    delete m_group;
}

CScrselPerforationParams& CScrselPerforationParams::operator=(const CScrselPerforationParams& other)
{
    if (this != &other)
        SetPatternParams(other.m_perforated, other.m_cell, other.m_group);
    return *this;
}

int CScrselPerforationParams::SetDefaults()
{
    m_cell->Invalidate();
    m_group->InvalidateAllEffects();
    m_perforated = 0;
    return 0;
}

int CScrselPerforationParams::SetPatternParams(int flag, const CMorvilex* cell, const CEffectGroup* group)
{
    if (flag == 0)
        return SetDefaults();
    // Reset and copy; the record's own cell or group (as in a self-assignment) stays as it is.
    if (cell != m_cell) {
        if (cell != nullptr)
            *m_cell = *cell;
        else
            m_cell->Invalidate();
    }
    if (group != m_group) {
        if (group != nullptr)
            *m_group = *group;
        else
            m_group->InvalidateAllEffects();
    }
    m_perforated = IsPerforated() ? 1 : 0;
    return 0;
}

int CScrselPerforationParams::SetPatternParams_FromScrparams(const void* screenParameters)
{
    const int result = m_group->SetEffectsParameter(static_cast<const scrparams*>(screenParameters));
    if (result == 0 && IsPerforated())
        m_perforated = 1;
    return result;
}

bool CScrselPerforationParams::HasValidCell() const
{
    return m_cell->HasValidProperties();
}

bool CScrselPerforationParams::IsPerforated() const
{
    return HasValidCell() || m_group->HasAnEffect();
}

CSampleContents::CSampleContents() = default;
CSampleContents::~CSampleContents() = default;
