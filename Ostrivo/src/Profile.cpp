#include "Profile.h"

#include <Colvarin/Processes.h>

#include "LayoutState.h"

namespace Ostrivo {

const char* const kProfileNameForbidden = "$% ./\\*[]@?:|#<>\";";

Profile::Profile() : library(LayoutStateLibrary()) {}

Profile::Profile(const char* name) : library(LayoutStateLibrary())
{
    inkSet = TCMSDB_ProcGetInkSetNumber(library, name);
}

std::unique_ptr<Profile> CreateProfile(const char* name)
{
    if (!name)
        return nullptr;
    std::unique_ptr<Profile> profile = std::make_unique<MeasProfile>(name);
    if (!profile->failed)
        return profile;
    profile = std::make_unique<ProcProfile>(name);
    if (!profile->failed)
        return profile;
    profile = std::make_unique<InkProfile>(name);
    if (!profile->failed)
        return profile;
    profile = std::make_unique<IccProfile>(name, false);
    if (!profile->failed)
        return profile;
    return nullptr;
}

} // namespace Ostrivo
