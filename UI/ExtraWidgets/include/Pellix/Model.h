// Observable value models and the strategy interfaces that bind them to widgets.
#pragma once

#include <Pellix/Pellix_export.h>

#include <Babblor/Quantity.h>

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QWidget;

namespace Tessary {

// Base of every value model: ModelChanged on every change, then ModelEdited when the change
// came from the user's typing.
class PELLIX_EXPORT Model : public QObject {
    Q_OBJECT
public:
    Model();
    ~Model() override;

    virtual bool IsMixedState() const;
    virtual void SetMixedState();
    virtual bool IsEmptyState() const;
    virtual void SetEmptyState(bool inEdited);

    // The user typed into a widget bound to the model; the next reported change is an edit.
    void ValueEdited();

signals:
    void ModelChanged();
    void ModelEdited();

protected:
    // ModelChanged, then ModelEdited (clearing the edited flag) when inEdited and the user typed.
    void SendSignals(bool inEdited);

private:
    bool m_edited = false;
};

class PELLIX_EXPORT DoubleModel : public Model {
public:
    DoubleModel();
    ~DoubleModel() override;
    virtual double GetValue() const = 0;
    virtual void SetValue(double inValue, bool inEdited);
};

class PELLIX_EXPORT IntegerModel : public Model {
public:
    IntegerModel();
    ~IntegerModel() override;
    virtual int GetValue() const = 0;
    virtual void SetValue(int inValue, bool inEdited);
};

class PELLIX_EXPORT QuantityModel : public Model {
public:
    QuantityModel();
    ~QuantityModel() override;
    virtual Babblor::Quantity GetValue() const = 0;
    virtual void SetValue(const Babblor::Quantity& inValue, bool inEdited);
};

class PELLIX_EXPORT StringModel : public Model {
public:
    StringModel();
    ~StringModel() override;
    virtual QString GetValue() const = 0;
    virtual void SetValue(const QString& inValue, bool inEdited);
};

// Shows a model's value as text.
class PELLIX_EXPORT ModelFormatter {
public:
    ModelFormatter() = default;
    ModelFormatter(const ModelFormatter&) = default;
    ModelFormatter& operator=(const ModelFormatter&) = default;
    virtual ~ModelFormatter();
    virtual QString GetString(const Model& inModel) const = 0;
};

// Reads typed text into a model; unreadable text leaves the model untouched, silently.
class PELLIX_EXPORT ModelParser {
public:
    ModelParser() = default;
    ModelParser(const ModelParser&) = default;
    ModelParser& operator=(const ModelParser&) = default;
    virtual ~ModelParser();
    virtual void SetString(Model& ioModel, const QString& inText) const = 0;
};

// Makes the models that list editors insert.
class PELLIX_EXPORT ModelFactory {
public:
    ModelFactory() = default;
    ModelFactory(const ModelFactory&) = default;
    ModelFactory& operator=(const ModelFactory&) = default;
    virtual ~ModelFactory();
    // A name for the kind of model the factory makes (for menus of list editors).
    virtual QString GetModelKindName() const = 0;
    // A new model to insert after inAfter (empty when the list is empty).
    virtual std::shared_ptr<Model> CreateModel(const std::shared_ptr<Model>& inAfter) = 0;
};

// Makes and refreshes the widget that shows one list row's model.
class PELLIX_EXPORT ModelRenderer {
public:
    class PELLIX_EXPORT Options {
    public:
        explicit Options(bool inShowSelected) : m_showSelected(inShowSelected) {}
        Options(const Options&) = default;
        Options(Options&&) = default;
        Options& operator=(const Options&) = default;
        Options& operator=(Options&&) = default;
        bool ShowSelected() const { return m_showSelected; }

    private:
        bool m_showSelected;
    };

    ModelRenderer() = default;
    ModelRenderer(const ModelRenderer&) = default;
    ModelRenderer& operator=(const ModelRenderer&) = default;
    virtual ~ModelRenderer();
    virtual QWidget* CreateWidget(QWidget* inParent) = 0;
    virtual void UpdateWidget(QWidget* ioWidget, std::shared_ptr<Model> inModel, const Options& inOptions) = 0;
};

// The texts formatters show for the mixed state ("≠") and the empty state (""); the same
// object on every call.
PELLIX_EXPORT const QString& GetMixedStateString();
PELLIX_EXPORT const QString& GetEmptyStateString();

// The library's user-interface text of the key, from the text domain "Tessary".
PELLIX_EXPORT QString GetLocalizedString(const std::string& inKey);

}  // namespace Tessary
