// Thin separating lines in the default line colour: a rule, a rule fading out at both ends, a
// container with a border on chosen sides, and a splitter whose handles are plain lines.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QColor>
#include <QSplitter>
#include <QWidget>

class LEMBRAC_EXPORT LineWidget : public QWidget {
public:
    LineWidget(QWidget* parent, Qt::Orientation orientation);
    ~LineWidget() override;
    // Fixed thickness, expanding along the line.
    void setLineWidth(int width);
    int getLineWidth() const { return lineWidth; }
    void setLineColor(const QColor& color);
    QColor getLineColor() const { return lineColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    Qt::Orientation orientation;
    QColor lineColor;
    int lineWidth = 1;
};

class LEMBRAC_EXPORT FadeOutLineWidget : public LineWidget {
public:
    FadeOutLineWidget(QWidget* parent, Qt::Orientation orientation);
    ~FadeOutLineWidget() override;
    // The centred share of the width at full colour; values outside (0, 1) store 0.7.
    void setFadeOutStartPercentage(double share);
    double getFadeOutStartPercentage() const { return fadeOutStartPercentage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The line colour mixed with the background (the parent's window colour, or the line's own
    // window colour when it has no parent) at the share x of the line colour.
    QColor fadeOutByPercentage(double x) const;
    double fadeOutStartPercentage = 0.7;
};

class LEMBRAC_EXPORT LineFrame : public QWidget {
public:
    explicit LineFrame(QWidget* parent);
    ~LineFrame() override;
    void setLineColor(const QColor& color);
    // Each side on draws a border and keeps a contents margin of 1; off removes both.
    void setLeft(bool on);
    void setTop(bool on);
    void setRight(bool on);
    void setBottom(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateContentsMargins();
    QColor lineColor;
    bool left = true, top = true, right = true, bottom = true;
};

class LEMBRAC_EXPORT LineSplitter : public QSplitter {
public:
    explicit LineSplitter(QWidget* parent = nullptr);
    LineSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~LineSplitter() override;
    // Neither repaints nor relays out: set them before the splitter is shown.
    void setLineColor(const QColor& color) { lineColor = color; }
    QColor getLineColor() const { return lineColor; }
    void setLineWidth(int width) { lineWidth = width; }
    int getLineWidth() const { return lineWidth; }

protected:
    QSplitterHandle* createHandle() override;

private:
    QColor lineColor;
    int lineWidth = 1;
};
