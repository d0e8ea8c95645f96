// ScreenSquare: the square tile of side vector (A, B). The tile is kept in a box of (A+B) x (A+B)
// positions (v, h) = (row, column); the square with corners (A, 0), (A+B, A), (B, A+B), (0, B)
// holds its A^2 + B^2 pixels, and the shifts by (B, A) and (-A, B) tile the plane.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <cstdint>

class DOTTAVEL_EXPORT ScreenSquare {
public:
    ScreenSquare() = default;
    ScreenSquare(int a, int b) : m_A(a), m_B(b) {}
    ScreenSquare(const ScreenSquare&) = default;
    ScreenSquare& operator=(const ScreenSquare&) = default;
    virtual ~ScreenSquare();

    int getA() const { return m_A; }
    int getB() const { return m_B; }
    void setAB(int a, int b)
    {
        m_A = a;
        m_B = b;
    }

    // A >= 0 and B >= 1.
    bool isValidSquare() const { return m_A >= 0 && m_B >= 1; }
    // Turns the side vector by a multiple of 90 degrees into the first quadrant.
    void normaliseAB();
    int sideLength() const { return m_A + m_B; }
    int64_t cellArea() const;
    double cellSideLength() const;

    // Whether (v, h) lies inside the tile square.
    bool Valid(int v, int h) const;
    // Replace a position by its representative inside the tile square (unchanged when A and B
    // are both 0).
    void Normalise(int& v, int& h) const;
    void Normalise(double& v, double& h) const;

protected:
    void setA(int a) { m_A = a; }
    void setB(int b) { m_B = b; }
    void swapAB();
    // The inside columns first..last of row v (last < first: none).
    void ValidBoundaries(int v, int& first, int& last) const;

    int m_A = 0;
    int m_B = 0;
};
