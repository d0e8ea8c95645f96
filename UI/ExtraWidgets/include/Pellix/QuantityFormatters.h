// Formatter and parsers of quantity models, for a fixed unit or a display-unit key.
#pragma once

#include <Pellix/Model.h>

#include <Babblor/Unit.h>

#include <boost/optional.hpp>

#include <string>

namespace Tessary {

class PELLIX_EXPORT QuantityModelFormatter : public ModelFormatter {
public:
    // Follows the register's unit and precision for the key, plus the extra precision.
    QuantityModelFormatter(const std::string& inDisplayUnit, unsigned int inExtraPrecision);
    // Always this unit and precision.
    QuantityModelFormatter(const Babblor::Unit& inUnit, unsigned int inPrecision);
    ~QuantityModelFormatter() override;
    QuantityModelFormatter(const QuantityModelFormatter&) = default;
    QuantityModelFormatter(QuantityModelFormatter&&) = default;
    QuantityModelFormatter& operator=(const QuantityModelFormatter&) = default;
    QuantityModelFormatter& operator=(QuantityModelFormatter&&) = default;
    QString GetString(const Model& inModel) const override;

private:
    std::string m_displayUnit;
    boost::optional<Babblor::Unit> m_unit;
    unsigned int m_precision = 0;
    unsigned int m_extraPrecision = 0;
};

// Reads "<number> <unit>" (a bare number in the default unit) into a quantity model.
class PELLIX_EXPORT QuantityModelParser : public ModelParser {
public:
    explicit QuantityModelParser(const std::string& inDisplayUnit);
    explicit QuantityModelParser(const Babblor::Unit& inUnit);
    ~QuantityModelParser() override;
    QuantityModelParser(const QuantityModelParser&) = default;
    QuantityModelParser(QuantityModelParser&&) = default;
    QuantityModelParser& operator=(const QuantityModelParser&) = default;
    QuantityModelParser& operator=(QuantityModelParser&&) = default;
    void SetString(Model& ioModel, const QString& inText) const override;

private:
    std::string m_displayUnit;
    boost::optional<Babblor::Unit> m_unit;
};

// Reads a formula of quantities ("1 in + 2 mm") into a quantity model.
class PELLIX_EXPORT QuantityModelArithmeticParser : public ModelParser {
public:
    explicit QuantityModelArithmeticParser(const std::string& inDisplayUnit);
    explicit QuantityModelArithmeticParser(const Babblor::Unit& inUnit);
    ~QuantityModelArithmeticParser() override;
    QuantityModelArithmeticParser(const QuantityModelArithmeticParser&) = default;
    QuantityModelArithmeticParser(QuantityModelArithmeticParser&&) = default;
    QuantityModelArithmeticParser& operator=(const QuantityModelArithmeticParser&) = default;
    QuantityModelArithmeticParser& operator=(QuantityModelArithmeticParser&&) = default;
    void SetString(Model& ioModel, const QString& inText) const override;

private:
    std::string m_displayUnit;
    boost::optional<Babblor::Unit> m_unit;
};

}  // namespace Tessary
