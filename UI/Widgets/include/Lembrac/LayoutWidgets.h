// Tiny widgets for building layouts by hand: a spring soaking up free space, a strut asking for a
// fixed amount of it, and a label class of its own for tool areas.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QLabel>
#include <QWidget>

class LEMBRAC_EXPORT SpringWidget : public QWidget {
public:
    explicit SpringWidget(QWidget* parent);
    SpringWidget(QWidget* parent, Qt::Orientation orientation);
    ~SpringWidget() override;
};

class LEMBRAC_EXPORT StrutWidget : public QWidget {
public:
    StrutWidget(QWidget* parent, int width, int height);
    StrutWidget(QWidget* parent, Qt::Orientation orientation, int length);
    ~StrutWidget() override;
    // Takes effect at the next layout pass.
    void reset(int width, int height);
    void reset(Qt::Orientation orientation, int length);
    QSize sizeHint() const override { return QSize(width, height); }

private:
    int width = 0;
    int height = 0;
};

class LEMBRAC_EXPORT ToolLabel : public QLabel {
public:
    explicit ToolLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit ToolLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ToolLabel() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
