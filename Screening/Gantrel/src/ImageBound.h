// CQN_Bound: an image's rectangle on the sheet, as int pixels and the same four values as
// doubles. It covers columns left ... right - 1 and rows bottom ... top - 1; empty when
// left equals right or bottom equals top.
#pragma once

#include <cstdint>

struct CQN_Bound {
    int left = 0, right = 0, bottom = 0, top = 0;
    double dleft = 0.0, dright = 0.0, dbottom = 0.0, dtop = 0.0;

    // Rounding modes of the double setters: 0 down, 1 half away from zero, 2 up.
    static int Round(double value, int mode);

    void Set(int l, int r, int b, int t);
    void Set(double l, double r, double b, double t, int mode);
    void SetX(int l, int r);
    void SetY(int b, int t);
    void IntsToDoubles();
    void Scale(double factor, int mode);
    void Normalise();
    void Union(const CQN_Bound& other);
    bool IsEmpty() const { return left == right || bottom == top; }
    bool Contains(int x, int y) const { return ContainsX(x) && ContainsY(y); }
    bool ContainsX(int x) const { return left <= x && x < right; }
    bool ContainsY(int y) const { return bottom <= y && y < top; }
    int Width() const { return right > left ? right - left : left - right; }
    int Height() const { return top > bottom ? top - bottom : bottom - top; }
    double WidthD() const { return dright > dleft ? dright - dleft : dleft - dright; }
    double HeightD() const { return dtop > dbottom ? dtop - dbottom : dbottom - dtop; }
    double AreaD() const { return IsEmpty() ? 0.0 : WidthD() * HeightD(); }
    std::int64_t PixelArea() const
    {
        return IsEmpty() ? 0 : static_cast<std::int64_t>(Width()) * static_cast<std::int64_t>(Height());
    }
};
