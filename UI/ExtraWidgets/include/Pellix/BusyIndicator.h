// A small looping animation that shows that work is going on, and a label that shows a status
// text beside it once the text has stayed for a moment.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QPixmap>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QLabel;

namespace Tessary {

// The look of a busy indicator.
class PELLIX_EXPORT BusyIndicatorImp : public QWidget {
public:
    using QWidget::QWidget;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// Eight pictures shown in turn, one every 87 ms.
class PELLIX_EXPORT BusyIndicatorImpDefault : public BusyIndicatorImp {
public:
    static constexpr int kFrameInterval = 87;

    explicit BusyIndicatorImpDefault(QWidget* inParent = nullptr);
    ~BusyIndicatorImpDefault() override;

    QSize sizeHint() const override;
    void Start() override;
    void Stop() override;
    int GetFrameIndex() const { return m_frameIndex; }
    const QTimer& GetTimer() const { return m_timer; }

private:
    void Tick();

    QTimer m_timer;
    qint16 m_frameIndex = 0;
    QVector<QPixmap> m_frames;
    QLabel* m_picture;
};

class PELLIX_EXPORT BusyIndicator : public QWidget {
public:
    explicit BusyIndicator(QWidget* inParent = nullptr);
    ~BusyIndicator() override;

    void Start();
    void Stop();

private:
    BusyIndicatorImp* m_imp;
};

// A status text with a busy indicator; shown only while it has a text, 500 ms after the last
// change to a non-empty text, hidden at once for an empty one.
class PELLIX_EXPORT BusyIndicatorLabel : public QWidget {
public:
    static constexpr int kDelay = 500;

    explicit BusyIndicatorLabel(QWidget* inParent = nullptr);
    ~BusyIndicatorLabel() override;

    void SetText(const QString& inText);
    const QTimer& GetDelayTimer() const { return m_delay; }

private:
    void UpdateText();

    QLabel* m_label;
    BusyIndicator* m_indicator;
    QString m_text;
    QTimer m_delay;
};

}  // namespace Tessary
