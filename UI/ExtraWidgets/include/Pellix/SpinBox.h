// A spin box showing a value model in a model-bound line edit, stepped by a pluggable strategy.
#pragma once

#include <Pellix/LineEditView.h>
#include <Pellix/Model.h>

#include <QAbstractSpinBox>

#include <memory>

namespace Tessary {

class PELLIX_EXPORT SpinBox : public QAbstractSpinBox {
public:
    enum Speed { Normal = 0, Fast = 1 };  // Fast: Shift multiplies every step by 10

    // Changes the bound value model by a number of steps.
    class PELLIX_EXPORT SpinBoxModel {
    public:
        SpinBoxModel() = default;
        SpinBoxModel(const SpinBoxModel&) = default;
        SpinBoxModel& operator=(const SpinBoxModel&) = default;
        virtual ~SpinBoxModel();
        virtual void Step(Model* ioModel, int inSteps) = 0;
    };

    explicit SpinBox(QWidget* inParent = nullptr, LineEditView::Options inOptions = LineEditView::Options(),
                     bool inSelectAllOnMouseFocus = true, Speed inSpeed = Normal);
    ~SpinBox() override;

    void SetDataModel(std::shared_ptr<Model> inModel);
    void SetSpinBoxModel(std::unique_ptr<SpinBoxModel> inModel);
    void SetFormatter(std::unique_ptr<ModelFormatter> inFormatter);
    void SetParser(std::unique_ptr<ModelParser> inParser);
    bool IsUndoAvailable() const;
    bool IsRedoAvailable() const;
    void Undo();
    void Redo();
    void stepBy(int inSteps) override;

protected:
    void wheelEvent(QWheelEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;

private:
    void MarkEdited();

    std::unique_ptr<SpinBoxModel> m_spinBoxModel;
    LineEditView* m_lineEditView;
    Speed m_speed;
    double m_wheelRemainder = 0.0;
};

}  // namespace Tessary
