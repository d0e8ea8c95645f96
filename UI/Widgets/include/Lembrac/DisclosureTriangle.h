// The small expand/collapse arrow before a section header; every click toggles it.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QPixmap>
#include <QWidget>

#include <boost/signals2/signal.hpp>

class LEMBRAC_EXPORT DisclosureTriangle : public QWidget {
public:
    explicit DisclosureTriangle(QWidget* parent = nullptr);
    ~DisclosureTriangle() override;

    // The new open state; then, with the modifiers of the releasing mouse event.
    boost::signals2::signal<void(bool)> toggled;
    boost::signals2::signal<void(bool, const QFlags<Qt::KeyboardModifier>&)> toggledWithModifiers;

    bool isOpen() const { return open; }
    // Raises neither signal.
    void setIsOpen(bool on);
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool open = false;
    QPixmap openPixmap;
    QPixmap closedPixmap;
};
