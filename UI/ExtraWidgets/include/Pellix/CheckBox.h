// A check box whose state is bound to a value model through a tristate converter.
#pragma once

#include <Pellix/Model.h>

#include <QCheckBox>

#include <memory>

namespace Tessary {

class PELLIX_EXPORT CheckBox : public QCheckBox {
public:
    // Reads the model as a check state and writes a state back.
    class PELLIX_EXPORT TristateConverter {
    public:
        TristateConverter() = default;
        TristateConverter(const TristateConverter&) = default;
        TristateConverter& operator=(const TristateConverter&) = default;
        virtual ~TristateConverter();
        virtual Qt::CheckState ModelToState(const Model& inModel) const = 0;
        virtual void StateToModel(Model& ioModel, Qt::CheckState inState) const = 0;
    };

    explicit CheckBox(const QString& inText, QWidget* inParent = nullptr);
    ~CheckBox() override;

    void SetModel(std::shared_ptr<Model> inModel);
    void SetTristateConverter(std::unique_ptr<TristateConverter> inConverter);

private:
    void ModelChanged();
    void StateChanged();

    std::shared_ptr<Model> m_model;
    std::unique_ptr<TristateConverter> m_converter;
    QMetaObject::Connection m_modelConnection;
};

}  // namespace Tessary
