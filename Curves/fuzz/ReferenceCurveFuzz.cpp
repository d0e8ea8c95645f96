// Fuzz entry point of the advanced reference curve file (".dgcref"): arbitrary bytes read as the
// file, queried for dot gain and for the compensation it refuses, written and read back. What it
// writes must read back and write the same bytes again (the file keeps six significant figures of
// the transition point, so a point read with more is compared from its first writing on).
#include "FuzzSetup.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <Sarnith/Context.h>
#include <Sarnith/Curve.h>
#include <Sarnith/CurveFactory.h>
#include <Sarnith/Exception.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A curve root holding one base curve, "base.dgc" (a measured-value curve), that files may name.
Sarnith::Sarnith_TResourceMgr* Library()
{
    static const DgcFuzz::TempRoot root;
    static const bool written = [] {
        std::unique_ptr<Sarnith::DGC_TDGC> base(Sarnith::CreateFromValuePairText("0 0\n0.5 0.4\n1 1\n"));
        char* bytes = nullptr;
        const int length = base ? Sarnith::WriteBinary(*base, &bytes) : 0;
        std::ofstream out(root.Path() / "base.dgc", std::ios::binary);
        out.write(bytes, length > 0 ? length : 0);
        std::free(bytes);
        return length > 0 && static_cast<bool>(out.flush());
    }();
    if (!written)
        std::abort();
    return root.Lib();
}

std::string Written(Sarnith::TCurve& curve)
{
    char* buffer = nullptr;
    const int length = curve.WriteByteStream(&buffer);
    std::string bytes = buffer && length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
    std::free(buffer);
    return bytes;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "reference curve: %s\n", what);
    std::abort();
}

void Query(Sarnith::TCurve& curve)
{
    const Sarnith::Sarnith_TContext context{"Cyan", "process", "", 0, 0, SARNITH_CT, ""};
    for (double x : {0.0, 12.5, 50.0, 100.0, -1.0, 1e300})
        curve.GetDotGainValue(x, context);
    double table[5];
    curve.GetDotGainTable(5, table, context);
    try {
        curve.GetCompensationValue(50, context);
        Fail("a compensation value was answered");
    } catch (const Sarnith::Exception&) {
    }
}

// The curve of ".dgcref" bytes as the curve factory makes it (its only public way in).
std::unique_ptr<Sarnith::TCurve> Read(const char* bytes, size_t size, Sarnith::Sarnith_TResourceMgr* lib)
{
    std::unique_ptr<Sarnith::TCurve> curve(Sarnith::CreateCurve(bytes, size, "fuzz.dgcref", 0, lib));
    if (curve && curve->GetFileExtension() != ".dgcref")
        Fail("the factory made no reference curve of a .dgcref file");
    return curve;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Sarnith::Sarnith_TResourceMgr* lib = Library();
    lib->ClearLastError();
    const std::unique_ptr<Sarnith::TCurve> curve = Read(reinterpret_cast<const char*>(data), size, lib);
    if (!curve)
        return 0;
    Query(*curve);
    std::vector<std::string> files;
    curve->GetDependentResources(files);
    if (curve->GetStatus() < 0)
        return 0;
    const std::string first = Written(*curve);
    if (first.empty())
        return 0;
    const std::unique_ptr<Sarnith::TCurve> again = Read(first.data(), first.size(), lib);
    if (!again || again->GetStatus() < 0)
        Fail("the written file is not read back");
    if (Written(*again) != first)
        Fail("the written file does not write the same bytes after reading back");
    return 0;
}
