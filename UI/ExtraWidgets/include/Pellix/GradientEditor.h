// Editing a gradient: the client's strip image with stops below it and midpoint handles on it.
// Gestures are reported as signals; the client applies them and hands the gradient back.
#pragma once

#include <Pellix/Gradient.h>
#include <Pellix/Pellix_export.h>

#include <QPixmap>
#include <QWidget>

#include <boost/optional.hpp>

#include <set>

namespace Tessary {

class PELLIX_EXPORT GradientEditor : public QWidget {
    Q_OBJECT
public:
    struct PELLIX_EXPORT Selection {
        enum Type { ColorStop = 0, Midpoint = 1 };

        Selection();
        Selection(Type inType, unsigned int inIndex);

        // Control-click: toggles the index, keeping the last one selected.
        void AppendSelect(Type inType, unsigned int inIndex);
        // Shift-click: exactly the range from the anchor.
        void SequenceSelect(Type inType, unsigned int inIndex);
        // Shift-Control-click: adds the range from the anchor.
        void AppendSequenceSelect(Type inType, unsigned int inIndex);
        // Indices past the gradient's stops or midpoints become the last one.
        void ClipIndices(const Gradient& inGradient);

        // The anchor is not compared.
        bool operator==(const Selection& inOther) const;
        bool operator!=(const Selection& inOther) const;

        Type type;
        std::set<unsigned int> indices;
        unsigned int anchor;
    };

    enum DragMode { Move = 0, Duplicate = 1 };
    enum SelectionTypeMotionState { Started = 0, Moving = 1, Finished = 2 };
    enum InteractiveAreaType { ColorStopArea = 0, MidpointArea = 1, GradientArea = 2, AddColorStopArea = 3, NoArea = 4 };

    GradientEditor(QWidget* inParent, double inMinimumMidpoint, double inMaximumMidpoint);
    ~GradientEditor() override;

    Gradient GetGradient() const;
    void SetGradient(const Gradient& inGradient);
    // The size of the strip the client should render.
    QSize GetGradientRepresentationSize() const;
    void SetGradientRepresentation(const QPixmap& inRepresentation);
    Selection GetSelection() const;
    // Clips to the gradient and always reports the stored selection.
    void SetSelection(const Selection& inSelection);
    // Adding a stop leaves the editor disabled until the client enables it again.
    void SetEnabled(bool inEnabled);
    QSize sizeHint() const override;

signals:
    void OnSelectionChanged(Selection inSelection);
    void OnMidpointLocationChanged(double inLocation, boost::optional<SelectionTypeMotionState> inState);
    // No position while the stop is dragged well below the editor.
    void OnStopPositionChanged(DragMode inMode, boost::optional<double> inPosition, SelectionTypeMotionState inState);
    void OnColorStopDeleted();
    void OnColorStopAdded(double inPosition);

protected:
    bool event(QEvent* inEvent) override;
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseReleaseEvent(QMouseEvent* inEvent) override;
    void mouseMoveEvent(QMouseEvent* inEvent) override;
    void paintEvent(QPaintEvent* inEvent) override;

private:
    QRect GetGradientRectangle() const;
    QRect GetStopMovementArea() const;
    int XOf(double inFraction) const;
    QPoint GetAbsoluteStopPosition(unsigned int inIndex) const;
    QPoint GetAbsoluteMidpointPosition(unsigned int inIndex) const;
    double GetNewMidpointPercentage(unsigned int inIndex, const QPoint& inPoint) const;
    double MovementFraction(const QPoint& inPoint) const;
    boost::optional<unsigned int> GetStopSelectionFromPoint(const QPoint& inPoint) const;
    boost::optional<unsigned int> GetMidpointSelectionFromPoint(const QPoint& inPoint) const;
    bool IsPointBetweenColorStops(const QPoint& inPoint) const;
    InteractiveAreaType GetInteractiveAreaType(const QPoint& inPoint) const;
    Selection GetSelectionFromEvent(const QMouseEvent& inEvent) const;
    Selection GetSelectionFromModifier(Qt::KeyboardModifiers inModifiers, unsigned int inStop) const;
    bool NamesExisting(const Selection& inSelection) const;
    void DrawColorStop(QPainter& ioPainter, unsigned int inIndex) const;

    Gradient m_gradient;
    QPixmap m_representation;
    Selection m_selection;
    boost::optional<double> m_midpointDragValue;
    bool m_midpointDragArmed = false;
    double m_minimumMidpoint;
    double m_maximumMidpoint;
    boost::optional<double> m_stopDragValue;
};

}  // namespace Tessary

Q_DECLARE_METATYPE(Tessary::GradientEditor::Selection)
