// A horizontal slider between a "smaller" and a "bigger" picture that changes a shared zoom model
// in hundredths and follows it.
#pragma once

#include <Lembrac/Lembrac_export.h>
#include <Lembrac/ZoomModel.h>

#include <QWidget>

#include <memory>

class QLabel;
class QSlider;
class ScopedConnection;

class LEMBRAC_EXPORT ScaleSlider : public QWidget {
public:
    // The model is required.
    ScaleSlider(QWidget* parent, std::shared_ptr<ZoomModel> model);
    ~ScaleSlider() override;

    QSlider* getSlider() const { return slider; }

    // A model number in slider units: hundredths, truncated toward zero.
    static int toSliderPosition(double value);

private:
    void onSilderValueChanged(int position);
    void onZoomValueChanged(double value);
    void onZoomRangeChanged(double minimum, double maximum);

    QSlider* slider = nullptr;
    QLabel* smallerLabel = nullptr;
    QLabel* biggerLabel = nullptr;
    bool updating = false;
    std::shared_ptr<ZoomModel> model;
    std::shared_ptr<ScopedConnection> valueConnection;
    std::shared_ptr<ScopedConnection> rangeConnection;
};
