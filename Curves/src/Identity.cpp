// The identity curve and its registration as a curve kind.
#include "Identity.h"

#include <new>

#include "CurveRegistry.h"

namespace Sarnith {

namespace {

int EvenTable(int n, double* out)
{
    if (!out || n < 2)
        return -1;
    for (int i = 0; i < n; ++i)
        out[i] = i * 100.0 / (n - 1);
    // Exact end point whatever the rounding of the division.
    out[n - 1] = 100.0;
    return 0;
}

int CopyTable(int n, const double* in, double* out)
{
    if (!in || !out || n < 2)
        return -1;
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    return 0;
}

// The identity has no file: the bytes are not looked at.
TCurve* ReadIdentity(const char*, size_t, const std::string&, Sarnith_TResourceMgr*)
{
    return new (std::nothrow) Sarnith_TIdentity();
}

TCurve* CopyIdentity(const TCurve& source)
{
    return new (std::nothrow) Sarnith_TIdentity(static_cast<const Sarnith_TIdentity&>(source));
}

const CurveKindRegistrar identityKind(SARNITH_TYPE_IDENTITY, &ReadIdentity, &CopyIdentity);

} // namespace

_dgc_tcurve_segment* Sarnith_TIdentity::GetCompensationCurve(double, const Sarnith_TContext&)
{
    return nullptr;
}

double Sarnith_TIdentity::GetCompensationValue(double x, const Sarnith_TContext&)
{
    return x;
}

double Sarnith_TIdentity::GetCompensationValueInverted(double y, const Sarnith_TContext&)
{
    return y;
}

int Sarnith_TIdentity::GetCompensationTable(int n, double* out, const Sarnith_TContext&)
{
    return EvenTable(n, out);
}

int Sarnith_TIdentity::GetCompensationTableAdvanced(int n, const double* in, double* out,
                                                    const Sarnith_TContext&)
{
    return CopyTable(n, in, out);
}

double Sarnith_TIdentity::GetDotGainValue(double x, const Sarnith_TContext&)
{
    return x;
}

int Sarnith_TIdentity::GetDotGainTable(int n, double* out, const Sarnith_TContext&)
{
    return EvenTable(n, out);
}

int Sarnith_TIdentity::GetDotGainTableAdvanced(int n, const double* in, double* out, const Sarnith_TContext&)
{
    return CopyTable(n, in, out);
}

int Sarnith_TIdentity::GetCurveType() const
{
    return SARNITH_TYPE_IDENTITY;
}

void Sarnith_TIdentity::GetVersion(int* major, int* minor) const
{
    if (major)
        *major = 0;
    if (minor)
        *minor = 0;
}

} // namespace Sarnith
