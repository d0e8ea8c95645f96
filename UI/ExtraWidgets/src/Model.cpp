// The model base, the abstract typed models, the strategy interfaces and the state texts.
#include "Pellix/Model.h"
#include "Pellix/TextFunctions.h"

#include <Babblor/Texts.h>

namespace Tessary {

Model::Model() : QObject(nullptr) {}
Model::~Model() = default;

bool Model::IsMixedState() const { return false; }
void Model::SetMixedState() {}
bool Model::IsEmptyState() const { return false; }
void Model::SetEmptyState(bool) {}

void Model::ValueEdited() { m_edited = true; }

void Model::SendSignals(bool inEdited)
{
    emit ModelChanged();
    if (inEdited && m_edited) {
        emit ModelEdited();
        m_edited = false;
    }
}

DoubleModel::DoubleModel() = default;
DoubleModel::~DoubleModel() = default;
void DoubleModel::SetValue(double, bool) {}

IntegerModel::IntegerModel() = default;
IntegerModel::~IntegerModel() = default;
void IntegerModel::SetValue(int, bool) {}

QuantityModel::QuantityModel() = default;
QuantityModel::~QuantityModel() = default;
void QuantityModel::SetValue(const Babblor::Quantity&, bool) {}

StringModel::StringModel() = default;
StringModel::~StringModel() = default;
void StringModel::SetValue(const QString&, bool) {}

ModelFormatter::~ModelFormatter() = default;
ModelParser::~ModelParser() = default;
ModelFactory::~ModelFactory() = default;
ModelRenderer::~ModelRenderer() = default;

const QString& GetMixedStateString()
{
    static const QString text(QChar(0x2260));
    return text;
}

const QString& GetEmptyStateString()
{
    static const QString text;
    return text;
}

QString GetLocalizedString(const std::string& inKey)
{
    return FromStd(Babblor::GetString(inKey, "Tessary", ""));
}

}  // namespace Tessary
