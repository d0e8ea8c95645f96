// The model-bound spin box: arrow keys and wheel become steps of the step strategy.
#include "Pellix/SpinBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

namespace Tessary {

SpinBox::SpinBoxModel::~SpinBoxModel() = default;

SpinBox::SpinBox(QWidget* inParent, LineEditView::Options inOptions, bool inSelectAllOnMouseFocus, Speed inSpeed)
    : QAbstractSpinBox(inParent),
      m_lineEditView(new LineEditView(this, inOptions, inSelectAllOnMouseFocus)),
      m_speed(inSpeed)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setLineEdit(m_lineEditView);
    // The view commits its text whenever the spin box finishes editing.
    connect(this, &QAbstractSpinBox::editingFinished, m_lineEditView, &QLineEdit::editingFinished);
}

SpinBox::~SpinBox() { m_spinBoxModel.reset(); }

void SpinBox::SetDataModel(std::shared_ptr<Model> inModel) { m_lineEditView->SetModel(std::move(inModel)); }

void SpinBox::SetSpinBoxModel(std::unique_ptr<SpinBoxModel> inModel)
{
    m_spinBoxModel = std::move(inModel);
    m_lineEditView->Update();
}

void SpinBox::SetFormatter(std::unique_ptr<ModelFormatter> inFormatter)
{
    m_lineEditView->SetFormatter(std::move(inFormatter));
}

void SpinBox::SetParser(std::unique_ptr<ModelParser> inParser) { m_lineEditView->SetParser(std::move(inParser)); }

bool SpinBox::IsUndoAvailable() const { return m_lineEditView->isUndoAvailable(); }

bool SpinBox::IsRedoAvailable() const { return m_lineEditView->isRedoAvailable(); }

void SpinBox::Undo() { m_lineEditView->undo(); }

void SpinBox::Redo() { m_lineEditView->redo(); }

void SpinBox::stepBy(int inSteps)
{
    const std::shared_ptr<Model> model = m_lineEditView->GetModel();
    if (m_spinBoxModel && model)
        m_spinBoxModel->Step(model.get(), inSteps);
}

void SpinBox::MarkEdited()
{
    if (const std::shared_ptr<Model> model = m_lineEditView->GetModel())
        model->ValueEdited();
}

void SpinBox::keyPressEvent(QKeyEvent* inEvent)
{
    const int key = inEvent->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) {
        QAbstractSpinBox::keyPressEvent(inEvent);
        return;
    }
    MarkEdited();
    int steps = key == Qt::Key_Up ? 1 : -1;
    if (m_speed == Fast && (inEvent->modifiers() & Qt::ShiftModifier))
        steps *= 10;
    stepBy(steps);
    selectAll();
    inEvent->accept();
}

void SpinBox::wheelEvent(QWheelEvent* inEvent)
{
    const QPoint angle = inEvent->angleDelta();
    const bool horizontal = angle.y() == 0 && angle.x() != 0;
    const bool shift = inEvent->modifiers() & Qt::ShiftModifier;
    double notches = (horizontal ? angle.x() : angle.y()) / 120.0;
    if (m_speed == Fast && shift)
        notches *= 10;
    // High-resolution wheels send parts of a notch: the rest waits for the next event.
    const double total = notches + m_wheelRemainder;
    int whole = static_cast<int>(std::trunc(total));
    m_wheelRemainder = total - whole;
    if (whole != 0) {
        MarkEdited();
        if (horizontal && !shift)
            whole = -whole;
        stepBy(whole);
    }
    if (hasFocus())
        selectAll();
    inEvent->accept();
}

}  // namespace Tessary
