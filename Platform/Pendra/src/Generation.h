// The change count behind InstallationGeneration, for the calls that change the installation.
#pragma once

namespace Pendra {

void NoteInstallationChange();

}  // namespace Pendra
