// The segments of SegmentedButton as the extra widget library's exclusive segmented button.
#pragma once

#include "Lembrac/SegmentedButton.h"

namespace Tessary {
class SegmentedButton;
}

class TessarySegmentedButtonImpl : public SegmentedButtonImpl {
public:
    explicit TessarySegmentedButtonImpl(SegmentedButton* owner);
    ~TessarySegmentedButtonImpl() override;

    QWidget* widget() override;
    void addSegment(const QPixmap& pixmap) override;
    int getSegmentCount() override { return count; }
    void setSegmentIsEnabled(int index, bool enabled) override;
    void setSegmentToolTip(int index, const QString& text) override;
    int getCheckedSegment() override { return checked; }
    void checkSegment(int index) override;

private:
    void onClicked(int index);

    SegmentedButton* owner;
    Tessary::SegmentedButton* wrapped;
    int count = 0;
    int checked = -1;
    bool emitting = true;
};
