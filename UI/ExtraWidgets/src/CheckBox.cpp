// The model-bound check box.
#include "Pellix/CheckBox.h"

namespace Tessary {

CheckBox::TristateConverter::~TristateConverter() = default;

CheckBox::CheckBox(const QString& inText, QWidget* inParent) : QCheckBox(inText, inParent)
{
    connect(this, &QCheckBox::stateChanged, this, &CheckBox::StateChanged);
}

CheckBox::~CheckBox() = default;

void CheckBox::SetModel(std::shared_ptr<Model> inModel)
{
    if (inModel == m_model)
        return;
    disconnect(m_modelConnection);
    m_model = std::move(inModel);
    if (m_model) {
        m_modelConnection = connect(m_model.get(), &Model::ModelChanged, this, &CheckBox::ModelChanged);
        ModelChanged();
    }
}

void CheckBox::SetTristateConverter(std::unique_ptr<TristateConverter> inConverter)
{
    m_converter = std::move(inConverter);
    ModelChanged();
}

void CheckBox::ModelChanged()
{
    if (m_converter && m_model)
        setCheckState(m_converter->ModelToState(*m_model));
}

void CheckBox::StateChanged()
{
    if (m_converter && m_model)
        m_converter->StateToModel(*m_model, checkState());
}

}  // namespace Tessary
