// CThresholdScaler: converts thresholds of one number of levels into data values of a tile file
// or thresholds of another number of levels, optionally with noise before truncating.
#pragma once

#include <Dottavel/Dottavel_export.h>

class DOTTAVEL_EXPORT CThresholdScaler {
public:
    // A from (to) below 1 takes the other side's value, or 1. With noise the shared random
    // generator is reset and the scaler draws from seed 1234.
    CThresholdScaler(int from, int to, int noise);

    // v unchanged for equal sides; to for v >= from; else trunc(ratio * (v [+ noise])) at most
    // to - 1.
    int ScaleWithLimits(int value);
    unsigned ScaleThreshold2Data(int threshold);
    unsigned ScaleMultiThreshold2Data(int threshold);
    int ScaleData2Threshold(unsigned data);
    int ScaleData2MultiThreshold(unsigned data);

    int from() const { return m_from; }
    int to() const { return m_to; }
    bool isIdentity() const { return m_identity; }

private:
    int m_from;
    int m_to;
    double m_ratio;
    bool m_identity;
    int m_seed;
    int m_noise;
};
