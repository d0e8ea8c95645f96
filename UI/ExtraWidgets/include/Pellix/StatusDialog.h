// A dark, semi-transparent notification panel over its parent: a title and a stack of messages
// with level icons and count badges; it fades in and out, can close itself after a time, stays
// while the pointer rests on it and can be dragged when movable.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QPixmap>
#include <QWidget>

#include <vector>

class QTimeLine;
class QTimer;

namespace Tessary {

class IconButton;

class PELLIX_EXPORT StatusDialog : public QWidget {
    Q_OBJECT
public:
    enum Level { Info = 0, Ok = 1, Warning = 2 };

    static constexpr int kWidth = 350;
    static constexpr int kFadeInTime = 200;
    static constexpr int kFadeOutTime = 1500;

    StatusDialog(QWidget* inParent, bool inMovable);
    ~StatusDialog() override;

    void SetTitle(const QString& inTitle);
    void AddMessage(const QString& inText, Level inLevel, unsigned int inCount);
    QSize sizeHint() const override;
    int GetOpacity() const { return m_opacity; }
    // The running fade and the pending timed close, null when there is none.
    const QTimeLine* GetFade() const { return m_fade; }
    const QTimer* GetCloseTimer() const { return m_closeTimer; }

signals:
    void VisibilityChanged(bool inVisible);

public slots:
    void Reveal();
    void RevealAnimated();
    void RevealAnimatedForSpecifiedTime(int inShowTimeInMs = 4500);
    void Close();
    void CloseAnimated();

private slots:
    void SetOpacity(int inLevel);

protected:
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseMoveEvent(QMouseEvent* inEvent) override;
    void enterEvent(QEvent* inEvent) override;
    void leaveEvent(QEvent* inEvent) override;
    void paintEvent(QPaintEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;
    void showEvent(QShowEvent* inEvent) override;
    void hideEvent(QHideEvent* inEvent) override;

private:
    struct Message {
        QString text;
        Level level;
        unsigned int count;
        int height;
    };

    void StopTimers();
    void Show();
    void ShowAnimated();
    void CloseDelayed(int inMs);
    int GetTextHeight(const QString& inText) const;

    bool m_movable;
    QString m_title;
    std::vector<Message> m_messages;
    int m_totalHeight = 0;
    QPixmap m_infoIcon;
    QPixmap m_okIcon;
    QPixmap m_warningIcon;
    IconButton* m_closeButton;
    int m_opacity = 100;
    QTimeLine* m_fade = nullptr;
    QTimer* m_closeTimer = nullptr;
    int m_showTime = -1;
    int m_dragX = 0;
    int m_dragY = 0;
};

}  // namespace Tessary
