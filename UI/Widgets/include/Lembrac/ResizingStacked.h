// Stacked layout and widget that ask, in each chosen direction, for the space of the page shown
// rather than of the largest page, so that their container shrinks and grows with the page.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QStackedLayout>
#include <QStackedWidget>

class LEMBRAC_EXPORT ResizingStackedLayout : public QStackedLayout {
public:
    ResizingStackedLayout();
    explicit ResizingStackedLayout(QWidget* parent);
    explicit ResizingStackedLayout(QLayout* parentLayout);
    ~ResizingStackedLayout() override;
    // Read at the next size query.
    void setResizeHorizontal(bool on) { resizeHorizontal = on; }
    bool getResizeHorizontal() const { return resizeHorizontal; }
    void setResizeVertical(bool on) { resizeVertical = on; }
    bool getResizeVertical() const { return resizeVertical; }

    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    QSize resized(QSize base, QSize page) const;
    bool resizeHorizontal = true;
    bool resizeVertical = true;
};

class LEMBRAC_EXPORT ResizingStackedWidget : public QStackedWidget {
public:
    explicit ResizingStackedWidget(QWidget* parent = nullptr);
    ~ResizingStackedWidget() override;
    void setResizeHorizontal(bool on) { resizeHorizontal = on; }
    bool getResizeHorizontal() const { return resizeHorizontal; }
    void setResizeVertical(bool on) { resizeVertical = on; }
    bool getResizeVertical() const { return resizeVertical; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize resized(QSize base, QSize page) const;
    bool resizeHorizontal = true;
    bool resizeVertical = true;
};
