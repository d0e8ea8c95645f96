// A zoom value between a minimum and a maximum, shared by the views that scale with it and the
// widgets that change it.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <boost/signals2/signal.hpp>

class LEMBRAC_EXPORT ZoomModel {
public:
    boost::signals2::signal<void(double)> valueChanged;          // the new value
    boost::signals2::signal<void(double, double)> rangeChanged;  // the new minimum and maximum

    // Stored as given, without clamping; a value that is not finite takes its default.
    explicit ZoomModel(double minimum = 0.0, double maximum = 1.0, double value = 0.5);
    ~ZoomModel();
    ZoomModel(const ZoomModel&) = delete;
    ZoomModel& operator=(const ZoomModel&) = delete;

    // Clamps into the range; announces only a change. Values that are not finite are refused.
    void setValue(double value);
    double getValue() const { return value; }
    double getMin() const { return minimum; }
    double getMax() const { return maximum; }
    // Range changes never move the value; they are announced only when the range changes.
    void setMin(double value);
    void setMax(double value);
    // The maximum never falls below the new minimum.
    void setRange(double newMinimum, double newMaximum);

private:
    double minimum;
    double maximum;
    double value;
};
