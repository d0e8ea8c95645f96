// Making and removing a complete screen with effects without handling a screen resource manager.
// Both run on the caller's thread, catch every exception and report through the returned number
// (0 success) and the error text. The screen generation database is one per process: calls must
// not overlap.
#pragma once

#include <Kovaterm/Kovaterm_export.h>

#include <string>

// parameters: the "DB:[n;v1;...;vn;]" text of a screen generation record. Writes the tiles,
// resource files and the screen information file of dot into outputFolder. The progress lines
// ("Screens Generated: n/total", counting the screens written, so never past the total) go to the
// error handler's information output from debug level 1 and to its log file from level 2, and the
// catalogue's "ERROR ScreenGenDB: ..." line to the catalogue's information output, never to
// standard output.
KOVATERM_EXPORT int generateScreenWithEffects(const std::string& dot, const std::string& name,
                                              const std::string& originalDot, const std::string& parameters,
                                              bool offsetAngles, bool flexoAngles, double minimumRuling,
                                              double maximumRuling, const std::string& templateDat,
                                              const std::string& databaseFolder, const std::string& outputFolder,
                                              int debugLevel, std::string& errorText);

// Deletes every screen of dot (resource files, tiles, information file) in folder.
KOVATERM_EXPORT int removeScreenWithEffects(const std::string& folder, const std::string& dot, int debugLevel,
                                            std::string& errorText);
