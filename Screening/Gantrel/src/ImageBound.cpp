// The bound record of sample images.
#include "ImageBound.h"

#include <cmath>
#include <utility>

int CQN_Bound::Round(double value, int mode)
{
    // Values beyond the int range are held at its ends (NaN gives 0), never converted unchecked.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    switch (mode) {
    case 0: return static_cast<int>(std::floor(value));
    case 2: return static_cast<int>(std::ceil(value));
    default: return static_cast<int>(std::lround(value));
    }
}

void CQN_Bound::Set(int l, int r, int b, int t)
{
    left = l;
    right = r;
    bottom = b;
    top = t;
    IntsToDoubles();
}

void CQN_Bound::Set(double l, double r, double b, double t, int mode)
{
    dleft = l;
    dright = r;
    dbottom = b;
    dtop = t;
    left = Round(l, mode);
    right = Round(r, mode);
    bottom = Round(b, mode);
    top = Round(t, mode);
}

void CQN_Bound::SetX(int l, int r)
{
    left = l;
    right = r;
    dleft = l;
    dright = r;
    dbottom = bottom;
    dtop = top;
}

void CQN_Bound::SetY(int b, int t)
{
    bottom = b;
    top = t;
    dbottom = b;
    dtop = t;
    dleft = left;
    dright = right;
}

void CQN_Bound::IntsToDoubles()
{
    dleft = left;
    dright = right;
    dbottom = bottom;
    dtop = top;
}

void CQN_Bound::Scale(double factor, int mode)
{
    Set(dleft * factor, dright * factor, dbottom * factor, dtop * factor, mode);
}

void CQN_Bound::Normalise()
{
    if (dleft > dright) {
        std::swap(dleft, dright);
        std::swap(left, right);
    }
    if (dbottom > dtop) {
        std::swap(dbottom, dtop);
        std::swap(bottom, top);
    }
    auto zero = [](double& d, int& i) {
        if (d < 0.0) {
            d = 0.0;
            i = 0;
        }
    };
    zero(dleft, left);
    zero(dright, right);
    zero(dbottom, bottom);
    zero(dtop, top);
}

void CQN_Bound::Union(const CQN_Bound& other)
{
    Normalise();
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    if (other.dleft < dleft) {
        dleft = other.dleft;
        left = other.left;
    }
    if (other.dbottom < dbottom) {
        dbottom = other.dbottom;
        bottom = other.bottom;
    }
    if (other.dright > dright) {
        dright = other.dright;
        right = other.right;
    }
    if (other.dtop > dtop) {
        dtop = other.dtop;
        top = other.top;
    }
}
