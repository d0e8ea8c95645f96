// Value models that store their value, with an optional validator of every new value.
#pragma once

#include <Pellix/Model.h>

#include <cstdint>
#include <functional>

namespace Tessary {

class PELLIX_EXPORT PersistentDoubleModel : public DoubleModel {
public:
    using Validator = std::function<bool(double)>;
    explicit PersistentDoubleModel(double inValue = 0.0);
    ~PersistentDoubleModel() override;
    void SetValidator(const Validator& inValidator);
    double GetValue() const override;
    void SetValue(double inValue, bool inEdited) override;

private:
    Validator m_validator;
    double m_value;
};

class PELLIX_EXPORT PersistentIntegerModel : public IntegerModel {
public:
    using Validator = std::function<bool(int)>;
    explicit PersistentIntegerModel(int inValue = 0);
    ~PersistentIntegerModel() override;
    void SetValidator(const Validator& inValidator);
    bool IsMixedState() const override;
    void SetMixedState() override;
    int GetValue() const override;
    void SetValue(int inValue, bool inEdited) override;

private:
    Validator m_validator;
    int m_value;
    bool m_mixed = false;
};

// States of the string and quantity models.
enum class ModelState : std::int32_t { Normal = 0, Mixed = 1, Empty = 2 };

class PELLIX_EXPORT PersistentStringModel : public StringModel {
public:
    using Validator = std::function<bool(const QString&)>;
    explicit PersistentStringModel(const QString& inValue = QString());
    ~PersistentStringModel() override;
    void SetValidator(const Validator& inValidator);
    bool IsMixedState() const override;
    void SetMixedState() override;
    bool IsEmptyState() const override;
    void SetEmptyState(bool inEdited) override;
    QString GetValue() const override;
    void SetValue(const QString& inValue, bool inEdited) override;

private:
    Validator m_validator;
    QString m_value;
    ModelState m_state = ModelState::Normal;
};

// Keeps its unit: a value in another unit that converts is stored converted.
class PELLIX_EXPORT PersistentQuantityModel : public QuantityModel {
public:
    using Validator = std::function<bool(Babblor::Quantity)>;
    explicit PersistentQuantityModel(const Babblor::Quantity& inValue);
    ~PersistentQuantityModel() override;
    void SetValidator(const Validator& inValidator);
    bool IsMixedState() const override;
    void SetMixedState() override;
    bool IsEmptyState() const override;
    void SetEmptyState(bool inEdited) override;
    // 0 in the stored unit while mixed or empty.
    Babblor::Quantity GetValue() const override;
    void SetValue(const Babblor::Quantity& inValue, bool inEdited) override;

private:
    Validator m_validator;
    ModelState m_state = ModelState::Normal;
    Babblor::Quantity m_value;
};

}  // namespace Tessary
