// A renderer that shows an integer model as a label, and a factory that makes the next number.
#pragma once

#include <Pellix/Model.h>
#include <Pellix/PersistentModels.h>

#include <QLabel>

#include <memory>

class NumberRenderer : public Tessary::ModelRenderer {
public:
    explicit NumberRenderer(int inHeight = 0) : m_height(inHeight) {}
    QWidget* CreateWidget(QWidget* inParent) override
    {
        auto* label = new QLabel(inParent);
        if (m_height > 0)
            label->setFixedHeight(m_height);
        return label;
    }
    void UpdateWidget(QWidget* ioWidget, std::shared_ptr<Tessary::Model> inModel, const Options&) override
    {
        ++updates;
        auto number = std::dynamic_pointer_cast<Tessary::IntegerModel>(inModel);
        static_cast<QLabel*>(ioWidget)->setText(number ? QString::number(number->GetValue()) : QString("-"));
    }
    int updates = 0;

private:
    int m_height;
};

// The item after n is n + 1; the first item of an empty list is 100.
class NumberFactory : public Tessary::ModelFactory {
public:
    QString GetModelKindName() const override { return "number"; }
    std::shared_ptr<Tessary::Model> CreateModel(const std::shared_ptr<Tessary::Model>& inAfter) override
    {
        auto number = std::dynamic_pointer_cast<Tessary::IntegerModel>(inAfter);
        return std::make_shared<Tessary::PersistentIntegerModel>(number ? number->GetValue() + 1 : 100);
    }
};
