// A row of pixmap segments of which exactly one is checked, with an optional caption below. The
// segments are drawn by the extra widget library's exclusive segmented button behind a small
// interface; this class adds the caption, the segments' look and the checked index.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <boost/signals2/signal.hpp>

class ToolLabel;

// What shows and tracks the segments.
class LEMBRAC_EXPORT SegmentedButtonImpl {
public:
    virtual ~SegmentedButtonImpl();
    virtual QWidget* widget() = 0;
    virtual void addSegment(const QPixmap& pixmap) = 0;
    virtual int getSegmentCount() = 0;
    virtual void setSegmentIsEnabled(int index, bool enabled) = 0;
    virtual void setSegmentToolTip(int index, const QString& text) = 0;
    virtual int getCheckedSegment() = 0;
    virtual void checkSegment(int index) = 0;
};

class LEMBRAC_EXPORT SegmentedButton : public QWidget {
public:
    explicit SegmentedButton(QWidget* parent = nullptr);
    ~SegmentedButton() override;
    SegmentedButton(const SegmentedButton&) = delete;
    SegmentedButton& operator=(const SegmentedButton&) = delete;

    // Raised with the index of the segment the user clicked; also once with 0 when the first
    // segment is added, which checks it.
    boost::signals2::signal<void(int)> segmentClicked;

    void setLabel(const QString& text);
    void addSegment(const QPixmap& pixmap);
    int getSegmentCount();
    void setSegmentIsEnabled(int index, bool enabled);
    void setSegmentToolTip(int index, const QString& text);
    int getCheckedSegment();
    // Checks without raising segmentClicked; nothing for an index not below the count.
    void checkSegment(int index);

private:
    ToolLabel* caption = nullptr;
    SegmentedButtonImpl* impl = nullptr;
};
