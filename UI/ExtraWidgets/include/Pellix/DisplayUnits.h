// The process-wide register of the units (and decimals) in which quantities are shown, per kind.
#pragma once

#include <Pellix/Pellix_export.h>

#include <Babblor/Unit.h>

#include <QMetaType>
#include <QObject>

#include <boost/optional.hpp>

#include <map>
#include <string>
#include <utility>

namespace Tessary {

class PELLIX_EXPORT DisplayUnits : public QObject {
    Q_OBJECT
public:
    using UnitAndPrecision = std::pair<Babblor::Unit, unsigned int>;

    static DisplayUnits& Instance();

    // Sets or replaces the key's entry and always emits DisplayUnitChanged.
    void SetUnitAndPrecision(const std::string& inDisplayUnit, const Babblor::Unit& inUnit,
                             unsigned int inPrecision);
    boost::optional<UnitAndPrecision> GetUnitAndPrecision(const std::string& inDisplayUnit) const;

signals:
    void DisplayUnitChanged(std::string inDisplayUnit);

protected:
    DisplayUnits();
    ~DisplayUnits() override;

private:
    std::map<std::string, UnitAndPrecision> m_units;
};

// The library's display-unit keys.
PELLIX_EXPORT std::string LengthDisplayUnit();
PELLIX_EXPORT std::string HighPrecisionLengthDisplayUnit();
PELLIX_EXPORT std::string FontDisplayUnit();
PELLIX_EXPORT std::string StrokeDisplayUnit();
PELLIX_EXPORT std::string InverseLengthDisplayUnit();
PELLIX_EXPORT std::string AreaDisplayUnit();
PELLIX_EXPORT std::string VolumeDisplayUnit();
PELLIX_EXPORT std::string ResolutionDisplayUnit();
PELLIX_EXPORT std::string ResolutionForGravureDisplayUnit();

}  // namespace Tessary

// The signal's argument type, for queued connections and signal spies.
Q_DECLARE_METATYPE(std::string)
