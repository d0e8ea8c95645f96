// The storing double, integer, string and quantity models.
#include "Pellix/PersistentModels.h"

namespace Tessary {

PersistentDoubleModel::PersistentDoubleModel(double inValue) : m_value(inValue) {}
PersistentDoubleModel::~PersistentDoubleModel() = default;
void PersistentDoubleModel::SetValidator(const Validator& inValidator) { m_validator = inValidator; }
double PersistentDoubleModel::GetValue() const { return m_value; }

void PersistentDoubleModel::SetValue(double inValue, bool inEdited)
{
    if (inValue == m_value)  // a NaN never equals, so it is set every time
        return;
    if (m_validator && !m_validator(inValue))
        return;
    m_value = inValue;
    SendSignals(inEdited);
}

PersistentIntegerModel::PersistentIntegerModel(int inValue) : m_value(inValue) {}
PersistentIntegerModel::~PersistentIntegerModel() = default;
void PersistentIntegerModel::SetValidator(const Validator& inValidator) { m_validator = inValidator; }
bool PersistentIntegerModel::IsMixedState() const { return m_mixed; }
int PersistentIntegerModel::GetValue() const { return m_value; }

void PersistentIntegerModel::SetMixedState()
{
    m_mixed = true;
    emit ModelChanged();
}

void PersistentIntegerModel::SetValue(int inValue, bool inEdited)
{
    if (!m_mixed && inValue == m_value)
        return;
    if (m_validator && !m_validator(inValue))
        return;
    m_value = inValue;
    m_mixed = false;
    SendSignals(inEdited);
}

PersistentStringModel::PersistentStringModel(const QString& inValue) : m_value(inValue) {}
PersistentStringModel::~PersistentStringModel() = default;
void PersistentStringModel::SetValidator(const Validator& inValidator) { m_validator = inValidator; }
bool PersistentStringModel::IsMixedState() const { return m_state == ModelState::Mixed; }
bool PersistentStringModel::IsEmptyState() const { return m_state == ModelState::Empty; }
QString PersistentStringModel::GetValue() const { return m_value; }

void PersistentStringModel::SetMixedState()
{
    m_state = ModelState::Mixed;
    emit ModelChanged();
}

void PersistentStringModel::SetEmptyState(bool inEdited)
{
    m_state = ModelState::Empty;
    SendSignals(inEdited);
}

void PersistentStringModel::SetValue(const QString& inValue, bool inEdited)
{
    if (m_state == ModelState::Normal && inValue == m_value)
        return;
    if (m_validator && !m_validator(inValue))
        return;
    m_value = inValue;
    m_state = ModelState::Normal;
    SendSignals(inEdited);
}

PersistentQuantityModel::PersistentQuantityModel(const Babblor::Quantity& inValue) : m_value(inValue) {}
PersistentQuantityModel::~PersistentQuantityModel() = default;
void PersistentQuantityModel::SetValidator(const Validator& inValidator) { m_validator = inValidator; }
bool PersistentQuantityModel::IsMixedState() const { return m_state == ModelState::Mixed; }
bool PersistentQuantityModel::IsEmptyState() const { return m_state == ModelState::Empty; }

Babblor::Quantity PersistentQuantityModel::GetValue() const
{
    if (m_state != ModelState::Normal)
        return Babblor::Quantity(0.0, m_value.GetUnit());
    return m_value;
}

void PersistentQuantityModel::SetMixedState()
{
    if (m_state == ModelState::Mixed)
        return;
    m_state = ModelState::Mixed;
    emit ModelChanged();
}

void PersistentQuantityModel::SetEmptyState(bool inEdited)
{
    if (m_state == ModelState::Empty)
        return;
    m_state = ModelState::Empty;
    SendSignals(inEdited);
}

void PersistentQuantityModel::SetValue(const Babblor::Quantity& inValue, bool inEdited)
{
    if (m_state == ModelState::Normal && inValue == m_value)
        return;
    if (m_validator && !m_validator(inValue))
        return;
    if (Babblor::CanConvert(inValue, m_value.GetUnit()))
        m_value = Babblor::Convert(inValue, m_value.GetUnit());
    else
        m_value = inValue;
    m_state = ModelState::Normal;
    SendSignals(inEdited);
}

}  // namespace Tessary
