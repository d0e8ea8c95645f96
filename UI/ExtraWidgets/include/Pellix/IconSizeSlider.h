// A horizontal slider between a small and a large picture for choosing a view's icon size.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QWidget>

class QSlider;

namespace Tessary {

class PELLIX_EXPORT IconSizeSlider : public QWidget {
    Q_OBJECT
public:
    explicit IconSizeSlider(QWidget* inParent = nullptr);
    ~IconSizeSlider() override;

    void SetMinimumValue(int inValue);
    void SetMaximumValue(int inValue);
    void SetValue(int inValue);
    int GetValue() const;

signals:
    void ValueChanged(int inValue);
    void SliderReleased(int inValue);

private slots:
    void SendReleasedSignal();

private:
    QSlider* m_slider;
};

}  // namespace Tessary
