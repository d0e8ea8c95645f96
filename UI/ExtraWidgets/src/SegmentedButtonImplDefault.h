// The library's segmented button look: tool buttons in a button group, with a hold timer for
// menus opened by holding a segment.
#pragma once

#include <Pellix/SegmentedButton.h>

#include <QTimer>

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QStyle;

namespace Tessary {

// Single shot, 500 ms: a press held this long opens the segment's menu.
class ClickAndHoldTimer : public QTimer {
    Q_OBJECT
public:
    explicit ClickAndHoldTimer(QObject* inParent = nullptr);
    ~ClickAndHoldTimer() override;
};

class SegmentedButtonImplDefault : public SegmentedButton::Impl {
    Q_OBJECT
public:
    explicit SegmentedButtonImplDefault(SegmentedButton* inOwner);
    ~SegmentedButtonImplDefault() override;

    void AddButton(const QIcon& inIcon, int inID) override;
    void ClickButton(int inID) override;
    void SetButtonChecked(int inID, bool inChecked) override;
    bool IsButtonChecked(int inID) const override;
    void UncheckAllButtons() override;
    void SetButtonEnabled(int inID, bool inEnabled) override;
    bool IsButtonEnabled(int inID) const override;
    void SetButtonTooltip(int inID, const QString& inToolTip) override;
    void ModelChanged() override;
    void SetButtonIcon(int inID, const QIcon& inIcon) override;
    QSize sizeHint() const override;
    void resizeEvent(QResizeEvent* inEvent) override;

private:
    void ButtonPressed(int inID);
    void ButtonReleased(int inID);
    void ShowMenu(int inID);
    void DeleteTimer();

    QButtonGroup* m_group;
    QHBoxLayout* m_layout;
    ClickAndHoldTimer* m_holdTimer = nullptr;
    // The widget does not own the style it is given; the look does, for the widget's life.
    std::unique_ptr<QStyle> m_style;
};

}  // namespace Tessary
