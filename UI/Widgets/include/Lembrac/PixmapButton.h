// A borderless tool button that is only a picture: one pixmap per visual state, the ones not
// given derived from the normal pixmap by darkening, lightening and framing.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QPixmap>
#include <QToolButton>

#include <map>

class LEMBRAC_EXPORT PixmapButton : public QToolButton {
public:
    enum State { Normal = 0, Pressed = 1, Hover = 2, Checked = 3, CheckedHover = 4, CheckedPressed = 5, Disabled = 6 };
    enum HoverHighlight { NoHoverHighlight = 0, HoverFrame = 1, HoverDarken = 2 };

    PixmapButton(const QPixmap& pixmap, QWidget* parent, HoverHighlight highlight = NoHoverHighlight);
    ~PixmapButton() override;

    // The normal pixmap: derives the other states again and fixes the button's size to it.
    void setPixmap(const QPixmap& pixmap);
    // One state's pixmap, kept until the next normal pixmap.
    void setPixmap(State state, const QPixmap& pixmap);
    QPixmap getPixmap() const { return getPixmap(Normal); }
    // Null when none is stored.
    QPixmap getPixmap(State state) const;
    // The state painted now.
    State currentState() const;

    static QPixmap makeNormalPressedPixmap(const QPixmap& pixmap);
    // The pixmap with a black or white overlay of the given opacity where its heuristic mask
    // finds the picture.
    static QPixmap darkened(const QPixmap& pixmap, double opacity);
    static QPixmap lightened(const QPixmap& pixmap, double opacity);
    // The pixmap with a one-pixel outline in 25 % black along its edge.
    static QPixmap framed(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // While pressed, Qt sends no leave or enter; the pointer's position tells instead.
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void deriveStates();

    HoverHighlight highlight;
    bool hovered = false;
    bool pressed = false;
    std::map<State, QPixmap> pixmaps;
};
