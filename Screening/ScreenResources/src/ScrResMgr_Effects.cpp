// The screen resource manager's effect group and effect properties, its dynamic cell and the
// customised screen it keeps.
#include "ScrResMgr_Priv.h"

CEffectGroup& ScrResMgr::getEffectGroup()
{
    return m_priv->effectGroup;
}
const CEffectGroup& ScrResMgr::getEffectGroup() const
{
    return m_priv->effectGroup;
}

int ScrResMgr::SetEffectGroup(const CEffectGroup* group)
{
    if (group != nullptr)
        m_priv->effectGroup = *group;
    else
        m_priv->effectGroup.InvalidateAllEffects();
    return 0;
}

int ScrResMgr::SetEffectGroup(const CEffectGroup& group)
{
    return SetEffectGroup(&group);
}

// ---- Effect properties -------------------------------------------------------------------------

const cellcenter_properties_t* ScrResMgr::GetCellCenterProperties() const
{
    return &m_priv->effectGroup.GetCellCenterEffectParameter();
}

bool ScrResMgr::SetCellCenterProperties(const cellcenter_properties_t* properties)
{
    return m_priv->effectGroup.ChangeCellCenterEffectParameter(properties);
}

bool ScrResMgr::HasValidCellCenterParams() const
{
    return m_priv->effectGroup.HasValidParams(kEffectCellCenter);
}
void ScrResMgr::InvalidateCellCenter()
{
    m_priv->effectGroup.InvalidateEffect(kEffectCellCenter);
}

const platecell_properties_t* ScrResMgr::GetPlateCellProperties() const
{
    return &m_priv->effectGroup.GetPlateCellEffectParameter();
}

bool ScrResMgr::SetPlateCellProperties(const platecell_properties_t* properties)
{
    return m_priv->effectGroup.ChangePlateCellEffectParameter(properties);
}

bool ScrResMgr::HasValidPlateCellParams() const
{
    return m_priv->effectGroup.HasValidParams(kEffectPlateCell);
}
void ScrResMgr::InvalidatePlateCell()
{
    m_priv->effectGroup.InvalidateEffect(kEffectPlateCell);
}

const concentric_properties_t* ScrResMgr::GetConcentricProperties() const
{
    return &m_priv->effectGroup.GetConcentricEffectParameter();
}

bool ScrResMgr::SetConcentricProperties(const concentric_properties_t* properties)
{
    return m_priv->effectGroup.ChangeConcentricEffectParameter(properties);
}

bool ScrResMgr::HasValidConcentricParams() const
{
    return m_priv->effectGroup.HasValidParams(kEffectConcentric);
}
void ScrResMgr::InvalidateConcentric()
{
    m_priv->effectGroup.InvalidateEffect(kEffectConcentric);
}

const wendrill_properties_t* ScrResMgr::GetWendrillProperties() const
{
    return &m_priv->effectGroup.GetWendrillEffectParameter();
}

bool ScrResMgr::SetWendrillProperties(const wendrill_properties_t* properties)
{
    return m_priv->effectGroup.ChangeWendrillEffectParameter(properties);
}

const quillon_properties_t* ScrResMgr::GetQuillonProperties() const
{
    return &m_priv->effectGroup.GetTavernelEffectParameter();
}

bool ScrResMgr::SetQuillonProperties(const quillon_properties_t* properties)
{
    return m_priv->effectGroup.ChangeTavernelEffectParameter(properties);
}

const advanced_parameters_t* ScrResMgr::GetAdvancedProperties() const
{
    return &m_priv->effectGroup.GetAdvancedParameter();
}

void ScrResMgr::SetAdvancedProperties(const advanced_parameters_t* properties)
{
    m_priv->effectGroup.ChangeAdvancedParameter(properties);
}

// ---- Dynamic cell ------------------------------------------------------------------------------

CMorvilex* ScrResMgr::GetMorvilexProperties()
{
    return &m_priv->morvilex;
}
const CMorvilex* ScrResMgr::GetMorvilexProperties() const
{
    return &m_priv->morvilex;
}

int ScrResMgr::SetMorvilexProperties(const CMorvilex* cell)
{
    if (cell != nullptr)
        m_priv->morvilex = *cell;
    else
        m_priv->morvilex.Invalidate();
    return 0;
}

bool ScrResMgr::IsMorvilex() const
{
    return m_priv->morvilex.HasValidProperties();
}
void ScrResMgr::InvalidateMorvilex()
{
    m_priv->morvilex.Invalidate();
}

// ---- Customised screen -------------------------------------------------------------------------

const screntry& ScrResMgr::GetCustomScreenEntry() const
{
    return m_priv->customScreenEntry;
}

void ScrResMgr::FreeCachedModifiedScreen()
{
    m_priv->cachedTile.reset();
}
