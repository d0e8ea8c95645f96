// SuperCell: reference points and extra shifts of the four tile orientations.
#include <Dottavel/SuperCell.h>

#include <cmath>
#include <utility>

SuperCell::SuperCell(int a, int b, int m, int n) : ScreenSquare(a, b), m_M(m), m_N(n)
{
    calculateShifts();
}

SuperCell::~SuperCell() = default;

void SuperCell::setMN(int m, int n)
{
    m_M = m;
    m_N = n;
    calculateShifts();
}

void SuperCell::setABMN(int a, int b, int m, int n)
{
    setAB(a, b);
    setMN(m, n);
}

int64_t SuperCell::numScreenDots() const
{
    return int64_t{m_M} * m_M + int64_t{m_N} * m_N;
}

double SuperCell::dotsAcross() const
{
    return std::sqrt(static_cast<double>(numScreenDots()));
}

void SuperCell::calculateShifts()
{
    m_ref = VHCoord(0, 0);
    if (m_M < 0 || m_N <= 0)
        return;
    m_ref = VHCoord(m_A, 0);
    m_refRev = VHCoord(m_B, 0);
    m_refRot90 = VHCoord(0, m_B);
    m_refRot90Rev = VHCoord(m_A + m_B, m_B);
    if (m_M == 0) {
        m_extra = VHCoord((m_B - m_A) / (2 * m_N), (m_B + m_A) / (2 * m_N));
    } else {
        // Half differences and half sums of the dot cell's components, truncated.
        const double p = double(m_A) * m_N + double(m_B) * m_M;
        const double q = double(m_B) * m_N - double(m_A) * m_M;
        const double x = q > 0 ? p : -q;
        const double y = q > 0 ? q : p;
        const double twice = 2.0 * static_cast<double>(numScreenDots());
        m_extra = VHCoord(static_cast<int>(std::trunc((y - x) / twice)), static_cast<int>(std::trunc((y + x) / twice)));
    }
    m_extraRev = VHCoord(-m_extra.V, m_extra.H);
}

void SuperCell::normaliseMN()
{
    if (m_M < 0 || m_N < 0) {
        if ((m_M < 0) != (m_N < 0))
            std::swap(m_M, m_N);
        m_M = std::abs(m_M);
        m_N = std::abs(m_N);
    }
    calculateShifts();
}

void SuperCell::swapMN()
{
    std::swap(m_M, m_N);
    calculateShifts();
}

VHCoord SuperCell::getShift(bool addExtra, bool turned, bool reversed, bool mirrorH) const
{
    VHCoord shift = turned ? (reversed ? m_refRot90Rev : m_refRot90) : (reversed ? m_refRev : m_ref);
    if (addExtra)
        shift += reversed ? m_extraRev : m_extra;
    if (mirrorH)
        shift.H = m_A + m_B - shift.H;
    return shift;
}
