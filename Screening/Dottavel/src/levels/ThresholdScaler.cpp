// CThresholdScaler: thresholds to data values and back, with optional noise.
#include <Dottavel/Random.h>
#include <Dottavel/ThresholdScaler.h>

#include <cmath>

CThresholdScaler::CThresholdScaler(int from, int to, int noise)
{
    m_from = from >= 1 ? from : (to > 0 ? to : 1);
    m_to = to >= 1 ? to : (from > 0 ? from : 1);
    m_ratio = static_cast<double>(m_to) / static_cast<double>(m_from);
    m_identity = m_to == m_from;
    m_noise = noise != 0 ? 1 : 0;
    m_seed = m_noise ? 1234 : 0;
    if (m_noise)
        rnd_init();
}

int CThresholdScaler::ScaleWithLimits(int value)
{
    if (m_identity)
        return value;
    if (value >= m_from)
        return m_to;
    const double x = m_noise ? m_ratio * (rnd(&m_seed) + value) : m_ratio * value;
    const double truncated = std::trunc(x);
    if (truncated >= m_to)
        return m_to - 1;
    return static_cast<int>(truncated);
}

unsigned CThresholdScaler::ScaleThreshold2Data(int threshold)
{
    return static_cast<unsigned>(ScaleWithLimits(threshold) + 1);
}

unsigned CThresholdScaler::ScaleMultiThreshold2Data(int threshold)
{
    return ScaleThreshold2Data(threshold);
}

int CThresholdScaler::ScaleData2Threshold(unsigned data)
{
    return ScaleWithLimits(static_cast<int>(data - 1));
}

int CThresholdScaler::ScaleData2MultiThreshold(unsigned data)
{
    return ScaleData2Threshold(data);
}
