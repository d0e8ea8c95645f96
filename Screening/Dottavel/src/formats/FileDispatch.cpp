// Ssb: choosing the tile file format by the extension of the file name.
#include <Dottavel/Ssb.h>

#include "TileFiles.h"

using TileFiles::SameText;

int Ssb::isPSScreen(const char* name)
{
    return SameText(TileFiles::Extension(name, ".SSB"), ".psc") ? 1 : 0;
}

int Ssb::LoadFile(const char* name, int maxlevelIn, int factor)
{
    if (status >= kStatusAllocated)
        return SetError("Ssb::LoadFile", 115, "Ssb in wrong status");
    // A tile counts at most kMaxMaxlevel levels, as Init takes them.
    if (maxlevelIn > kMaxMaxlevel)
        return SetError("Ssb::LoadFile", -1, "maxlevel %d above %d", maxlevelIn, kMaxMaxlevel);
    const std::string type = TileFiles::Extension(name, ".SSB");
    csbheader header{};
    if (SameText(type, ".ISB"))
        return LoadIsb(name, maxlevelIn, factor);
    if (SameText(type, ".CSB"))
        return LoadCsb(name, header, maxlevelIn, factor, nullptr);
    if (SameText(type, ".PSC"))
        return LoadPSTirrano(name, header, maxlevelIn, factor);
    if (SameText(type, ".SSB"))
        return LoadSsb(name, maxlevelIn, factor);
    return LoadTil(name, header, maxlevelIn, factor);
}

int Ssb::LoadScreenDataHeader(const char* name)
{
    if (status >= kStatusAllocated)
        return SetError("Ssb::LoadScreenDataHeader", 115, "Ssb in wrong status");
    const std::string type = TileFiles::Extension(name, nullptr);
    csbheader header{};
    if (SameText(type, ".ISB"))
        return LoadIsbHeader(name, nullptr, nullptr);
    if (SameText(type, ".CSB"))
        return LoadCsbHeader(name, header);
    if (SameText(type, ".PSC"))
        return ConvertPSTirranoHeaderToCSBHeader(name, header);
    if (SameText(type, ".SSB"))
        return LoadSsbHeader(name);
    return ConvertTilHeaderToCSBHeader(name, header, nullptr);
}

int Ssb::OutFile(const char* name, const char* description, int maxlevelIn, int periMode)
{
    const std::string type = TileFiles::Extension(name, ".SSB");
    if (SameText(type, ".csb"))
        return OutCsb(name, description, maxlevelIn, periMode);
    if (SameText(type, ".psc"))
        return OutPSTirrano(name, description, maxlevelIn);
    if (SameText(type, ".til"))
        return OutTil(name, description, maxlevelIn);
    return OutSsb(name, maxlevelIn);
}
