// A row of touching icon segments, each named by an integer; a behaviour fixed at construction
// makes them momentary, exclusive, toggling or menu openers. A shared model can drive which
// segments are down.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QWidget>

#include <memory>

class QIcon;

namespace Tessary {

// Told of every click; a derived model emits SignalModelChanged after its state changed, and
// the button re-reads GetIsButtonDown for every segment.
class PELLIX_EXPORT SegmentedButtonModel : public QObject {
    Q_OBJECT
public:
    SegmentedButtonModel();
    ~SegmentedButtonModel() override;

    virtual bool GetIsButtonDown(int inID);

public slots:
    virtual void ButtonClicked(int inID);

signals:
    void SignalModelChanged();
};

class SegmentedButtonImpl;

class PELLIX_EXPORT SegmentedButton : public QWidget {
    Q_OBJECT
public:
    enum Behavior { Push = 0, Exclusive = 1, Toggle = 2, ClickAndHold = 3, MenuOnPress = 4 };
    // Accepted for a replaceable look; the library's implementation has a single one.
    enum Style { DefaultStyle = 0 };

    // The look and the segments behind the widget.
    using Impl = SegmentedButtonImpl;

    explicit SegmentedButton(Behavior inBehavior, QWidget* inParent = nullptr);
    ~SegmentedButton() override;

    Behavior GetBehavior() const;
    void SetStyle(Style inStyle);
    void AddButton(const QIcon& inIcon, int inID);
    // A full click as by the mouse; nothing for a disabled segment.
    void ClickButton(int inID);
    // Only for Toggle; emits no click.
    void SetButtonChecked(int inID, bool inChecked);
    bool IsButtonChecked(int inID) const;
    void UncheckAllButtons();
    void SetButtonEnabled(int inID, bool inEnabled);
    bool IsButtonEnabled(int inID) const;
    void SetButtonTooltip(int inID, const QString& inToolTip);
    void SetButtonIcon(int inID, const QIcon& inIcon);
    std::shared_ptr<SegmentedButtonModel> GetModel() const;
    // Always refreshes the segments, also for the model already set.
    void SetModel(std::shared_ptr<SegmentedButtonModel> inModel);
    QSize sizeHint() const override;

public slots:
    void ModelChanged();

signals:
    void SignalButtonClicked(int inID);
    // Receivers fill the menu; an empty menu is not shown.
    void SignalPopulateMenu(int inID, QMenu* ioMenu);
    void SignalExecuteMenuAction(QAction* inAction);

protected:
    void resizeEvent(QResizeEvent* inEvent) override;

private:
    Behavior m_behavior;
    std::shared_ptr<SegmentedButtonModel> m_model;
    Impl* m_impl;
};

// The look and the segments, reached as SegmentedButton::Impl (moc handles no nested
// meta-object class); it emits on itself and the owner re-emits.
class PELLIX_EXPORT SegmentedButtonImpl : public QObject {
    Q_OBJECT
public:
    explicit SegmentedButtonImpl(SegmentedButton* inOwner);
    ~SegmentedButtonImpl() override;

    virtual void SetStyle(SegmentedButton::Style inStyle);
    virtual void AddButton(const QIcon& inIcon, int inID) = 0;
    virtual void ClickButton(int inID) = 0;
    virtual void SetButtonChecked(int inID, bool inChecked) = 0;
    virtual bool IsButtonChecked(int inID) const = 0;
    virtual void UncheckAllButtons() = 0;
    virtual void SetButtonEnabled(int inID, bool inEnabled) = 0;
    virtual bool IsButtonEnabled(int inID) const = 0;
    virtual void SetButtonTooltip(int inID, const QString& inToolTip) = 0;
    virtual void ModelChanged() = 0;
    virtual void SetButtonIcon(int inID, const QIcon& inIcon) = 0;
    virtual QSize sizeHint() const = 0;
    virtual void resizeEvent(QResizeEvent* inEvent) = 0;

signals:
    void SignalButtonClicked(int inID);
    void SignalPopulateMenu(int inID, QMenu* ioMenu);
    void SignalExecuteMenuAction(QAction* inAction);

protected:
    SegmentedButton* m_owner;
};

}  // namespace Tessary
