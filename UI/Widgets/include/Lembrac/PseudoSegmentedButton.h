// A segmented button made of plain tool buttons laid edge to edge, sharing their border column,
// with an optional caption below; and two ready-made two-segment buttons, plus/minus and
// up/down, whose segment clicks become two signals without arguments.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <boost/signals2/signal.hpp>

#include <vector>

class QAbstractButton;
class ToolLabel;

// The row of segment buttons, each 22 pixels high and overlapping its neighbour by one pixel.
class LEMBRAC_EXPORT ButtonSet : public QWidget {
public:
    explicit ButtonSet(QWidget* parent);
    ~ButtonSet() override;

    boost::signals2::signal<void(int)> segmentClicked;

    void addSegment(const QPixmap& pixmap);
    void setCheckable(bool on);
    void setFlat(bool on);
    void setSegmentWidth(int width);
    int getSegmentCount() const { return static_cast<int>(buttons.size()); }
    // Null out of range.
    QAbstractButton* getButton(int index) const;

private:
    void layOut();

    std::vector<QAbstractButton*> buttons;
    bool checkable = false;
    bool flat = false;
    int segmentWidth = 26;
};

class LEMBRAC_EXPORT PseudoSegmentedButton : public QWidget {
public:
    PseudoSegmentedButton(QWidget* parent, Qt::Alignment alignment);
    ~PseudoSegmentedButton() override;

    boost::signals2::signal<void(int)> segmentClicked;

    void setLabel(const QString& text);
    void addSegment(QPixmap pixmap);
    // Checkable segments are also exclusive; a checkable set checks its first segment when the
    // second arrives.
    void setCheckable(bool on);
    void setFlatButtons(bool on);
    // The calls taking an index ignore one out of range.
    void setSegmentIsEnabled(int index, bool enabled);
    void setSegmentToolTip(int index, const QString& text);
    // The first checked segment, -1 when none is.
    int getCheckedSegment() const;
    // Raises no click signal.
    void checkSegment(int index);
    // Moves the segments; their sizes stay as they were made.
    void setMinimumSegmentWidth(int width);
    QRect getSegmentRect(int index) const;
    QAbstractButton* getSegmentButton(int index) const;

private:
    ToolLabel* caption = nullptr;
    ButtonSet* set = nullptr;
};

class LEMBRAC_EXPORT PlusMinusButton : public PseudoSegmentedButton {
public:
    explicit PlusMinusButton(QWidget* parent = nullptr);
    ~PlusMinusButton() override;

    boost::signals2::signal<void()> plusClicked;
    boost::signals2::signal<void()> minusClicked;

    void setPlusIsEnabled(bool enabled) { setSegmentIsEnabled(0, enabled); }
    void setMinusIsEnabled(bool enabled) { setSegmentIsEnabled(1, enabled); }
    void setObjectNames(const QString& plusName, const QString& minusName);

private:
    void onSegmentClicked(int index);
};

class LEMBRAC_EXPORT UpDownButton : public PseudoSegmentedButton {
public:
    explicit UpDownButton(QWidget* parent = nullptr);
    ~UpDownButton() override;

    boost::signals2::signal<void()> upClicked;
    boost::signals2::signal<void()> downClicked;

    void setUpIsEnabled(bool enabled) { setSegmentIsEnabled(0, enabled); }
    void setDownIsEnabled(bool enabled) { setSegmentIsEnabled(1, enabled); }
    void setObjectNames(const QString& upName, const QString& downName);

private:
    void onSegmentClicked(int index);
};
