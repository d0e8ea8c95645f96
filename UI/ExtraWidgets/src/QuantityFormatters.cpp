// Quantity texts of the value fields through Babblor, in fixed or registered display units.
#include "Pellix/QuantityFormatters.h"
#include "Pellix/DisplayUnits.h"
#include "Pellix/TextFunctions.h"

#include <Babblor/QuantityText.h>

namespace Tessary {
namespace {

Babblor::Unit defaultUnit(const boost::optional<Babblor::Unit>& fixed, const std::string& key)
{
    if (fixed)
        return *fixed;
    if (const auto entry = DisplayUnits::Instance().GetUnitAndPrecision(key))
        return entry->first;
    return Babblor::Unit();
}

void setQuantity(Model& ioModel, const boost::optional<Babblor::Quantity>& read)
{
    auto& model = static_cast<QuantityModel&>(ioModel);
    if (read && Babblor::CanConvert(*read, model.GetValue().GetUnit()))
        model.SetValue(*read, true);
}

}  // namespace

QuantityModelFormatter::QuantityModelFormatter(const std::string& inDisplayUnit, unsigned int inExtraPrecision)
    : m_displayUnit(inDisplayUnit), m_extraPrecision(inExtraPrecision)
{
}

QuantityModelFormatter::QuantityModelFormatter(const Babblor::Unit& inUnit, unsigned int inPrecision)
    : m_unit(inUnit), m_precision(inPrecision)
{
}

QuantityModelFormatter::~QuantityModelFormatter() = default;

QString QuantityModelFormatter::GetString(const Model& inModel) const
{
    if (inModel.IsMixedState())
        return GetMixedStateString();
    if (inModel.IsEmptyState())
        return GetEmptyStateString();
    const Babblor::Quantity q = static_cast<const QuantityModel&>(inModel).GetValue();
    Babblor::Unit unit = q.GetUnit();
    unsigned int decimals = 2 + m_extraPrecision;
    if (m_unit) {
        unit = *m_unit;
        decimals = m_precision;
    } else if (const auto entry = DisplayUnits::Instance().GetUnitAndPrecision(m_displayUnit)) {
        unit = entry->first;
        decimals = entry->second + m_extraPrecision;
    }
    return FromStd(Babblor::GetString(q, unit, decimals));
}

QuantityModelParser::QuantityModelParser(const std::string& inDisplayUnit) : m_displayUnit(inDisplayUnit) {}
QuantityModelParser::QuantityModelParser(const Babblor::Unit& inUnit) : m_unit(inUnit) {}
QuantityModelParser::~QuantityModelParser() = default;

void QuantityModelParser::SetString(Model& ioModel, const QString& inText) const
{
    setQuantity(ioModel,
                                     Babblor::GetQuantity(ToStd(inText), defaultUnit(m_unit, m_displayUnit)));
}

QuantityModelArithmeticParser::QuantityModelArithmeticParser(const std::string& inDisplayUnit)
    : m_displayUnit(inDisplayUnit)
{
}
QuantityModelArithmeticParser::QuantityModelArithmeticParser(const Babblor::Unit& inUnit) : m_unit(inUnit) {}
QuantityModelArithmeticParser::~QuantityModelArithmeticParser() = default;

void QuantityModelArithmeticParser::SetString(Model& ioModel, const QString& inText) const
{
    setQuantity(
        ioModel, Babblor::GetQuantityFromFormula(ToStd(inText), defaultUnit(m_unit, m_displayUnit)));
}

}  // namespace Tessary
