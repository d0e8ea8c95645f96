// A holder of one widget that takes on the held widget's size policy and limits; a replaced
// widget is deleted, at once or later.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

template <typename W> class WidgetHolder : public QWidget {
public:
    explicit WidgetHolder(QWidget* parent = nullptr) : QWidget(parent), layout(new QVBoxLayout(this))
    {
        layout->setContentsMargins(0, 0, 0, 0);
    }

    void setWidget(W* widget)
    {
        if (widget == held)
            return;
        if (held) {
            layout->removeWidget(held);
            if (deleteLater)
                held->deleteLater();
            else
                delete held;
        }
        held = widget;
        if (!held)
            return;
        setSizePolicy(held->sizePolicy());
        setMaximumSize(held->maximumSize());
        setMinimumSize(held->minimumSize());
        layout->addWidget(held, 0);
    }
    W* getWidget() const { return held; }
    // With it set the holder asks for no room of its own.
    void setZeroSizeHint(bool zero) { zeroSizeHint = zero; }
    void setDeleteLater(bool later) { deleteLater = later; }

    QSize sizeHint() const override
    {
        if (!held || zeroSizeHint)
            return QSize(0, 0);
        const QMargins margins = layout->contentsMargins();
        return held->sizeHint() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }

private:
    W* held = nullptr;
    QVBoxLayout* layout;
    bool zeroSizeHint = false;
    bool deleteLater = false;
};
