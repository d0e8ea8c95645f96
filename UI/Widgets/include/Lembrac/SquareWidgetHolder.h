// Shows one child widget as the largest square that fits, less a margin, centred or pushed to an
// edge by an alignment.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QWidget>

class SingleItemSquareLayout;

class LEMBRAC_EXPORT SquareWidgetHolder : public QWidget {
public:
    explicit SquareWidgetHolder(QWidget* parent = nullptr, int margin = 0,
                                const Qt::Alignment& alignment = Qt::AlignHCenter | Qt::AlignVCenter);
    ~SquareWidgetHolder() override;

    // Takes a held widget out of the layout (it stays a child, shown as it was) and holds the new
    // one; null empties the holder.
    void setWidget(QWidget* widget);
    QWidget* getWidget() const { return widget; }

private:
    QWidget* widget = nullptr;
    SingleItemSquareLayout* squareLayout = nullptr;
};
