// Small value types of the measuring interface: a patch position in a chart grid, a CIELAB
// value, an 8-bit screen colour and the base of the library's iterators.
#pragma once

#include <memory>

#include <Ivrolek/Ivrolek_export.h>

class QColor;

namespace Measure {

class IVROLEK_EXPORT Position {
public:
    Position() = default;
    Position(unsigned int x, unsigned int y) : m_x(x), m_y(y), m_valid(true) {}
    void set(unsigned int x, unsigned int y)
    {
        m_x = x;
        m_y = y;
        m_valid = true;
    }
    unsigned int x() const { return m_x; }
    unsigned int y() const { return m_y; }
    bool valid() const { return m_valid; }
    Position(const Position&) = default;
    Position& operator=(const Position&) = default;
    // 1 when validity and both coordinates are equal, else 0.
    int operator==(const Position& other) const
    {
        return m_valid == other.m_valid && m_x == other.m_x && m_y == other.m_y ? 1 : 0;
    }
    static const Position& invalid();

    static const Position sInvalid;

private:
    unsigned int m_x = 0;
    unsigned int m_y = 0;
    bool m_valid = false;
};

class IVROLEK_EXPORT LabValue {
public:
    LabValue() = default;
    LabValue(double L, double a, double b) : m_L(L), m_a(a), m_b(b), m_empty(false) {}
    void set(double L, double a, double b)
    {
        m_L = L;
        m_a = a;
        m_b = b;
        m_empty = false;
    }
    void set(const double* Lab) { set(Lab[0], Lab[1], Lab[2]); }
    double L() const { return m_L; }
    double a() const { return m_a; }
    double b() const { return m_b; }
    bool empty() const { return m_empty; }
    static const LabValue& emptyValue();

    static const LabValue sEmptyValue;

private:
    double m_L = 0.0;
    double m_a = 0.0;
    double m_b = 0.0;
    bool m_empty = true;
};

class IVROLEK_EXPORT RGBValue {
public:
    RGBValue() = default;
    RGBValue(unsigned char R, unsigned char G, unsigned char B) : m_R(R), m_G(G), m_B(B), m_empty(false) {}
    void set(unsigned char R, unsigned char G, unsigned char B)
    {
        m_R = R;
        m_G = G;
        m_B = B;
        m_empty = false;
    }
    // Fractions 0 to 1: each channel becomes trunc(value * 255 + 0.5); nothing clamps them.
    void set(double r, double g, double b);
    void set(double* rgb) { set(rgb[0], rgb[1], rgb[2]); }
    unsigned char R() const { return m_R; }
    unsigned char G() const { return m_G; }
    unsigned char B() const { return m_B; }
    bool empty() const { return m_empty; }
    static const RGBValue& emptyValue();

    // A new opaque Qt colour of these channels, also for an empty value.
    std::shared_ptr<QColor> color() const;
    // The colour screened to `percent` (0 to 100) of its strength against white.
    RGBValue percentage(double percent) const;
    // Overprints `other` onto this colour; with a background, a colour equal to the background
    // is neutral. Nothing changes when either colour is empty.
    void blendWith(const RGBValue& other, const RGBValue& background);

    static const RGBValue sEmptyValue;

private:
    unsigned char m_R = 0;
    unsigned char m_G = 0;
    unsigned char m_B = 0;
    bool m_empty = true;
};

// The base of the library's iterators; deleted through the derived type only.
class IVROLEK_EXPORT Iterator {
public:
    Iterator& operator=(const Iterator& other)
    {
        m_valid = other.m_valid;
        return *this;
    }
    bool valid() const { return m_valid; }
    virtual bool end() const = 0;

protected:
    explicit Iterator(bool valid) : m_valid(valid) {}
    Iterator(const Iterator& other) = default;
    ~Iterator() = default;

private:
    bool m_valid;
};

} // namespace Measure
