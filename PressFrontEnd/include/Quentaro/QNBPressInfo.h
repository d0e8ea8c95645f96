// The description of one press as its caller gives it; the press database keeps each field
// under its own item ("PressName", "hotfolder", "maxwidth", "resolution" groups, ...).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct QNBPressInfo {
    using Resolution = std::pair<double, double>; // horizontal, vertical
    using Ink = std::pair<std::string, std::string>; // colour book name, ink name
    using InkSet = std::vector<Ink>;                  // in ink order
    using Size = std::pair<double, double>;           // width, height

    std::string pressName;
    std::string pressType;
    std::string pressSubType;
    std::string pressPC;
    std::string oemType;
    std::string dfeName;
    std::string hotFolder; // where tickets for this press are delivered
    std::string dfeVersion;
    // Printable sizes, in the callers' unit; the heights bound the repeat length.
    double maxWidth = 0.0;
    double maxHeight = 0.0;
    double minWidth = 0.0;
    double minHeight = 0.0;
    bool white = false;
    bool doubleStrike = false;
    bool magenta1 = false;
    bool inkLimitation = false;
    bool inlineSpectro = false;
    bool rotate = false;
    bool epm = false;
    bool mirroring = false;
    std::vector<Resolution> resolutions; // in the caller's order
    std::vector<InkSet> inkSets;
    std::vector<std::string> substrates;
    std::vector<std::string> screens;
    std::vector<std::string> inkTypes;
    std::map<std::string, Size> substrateDimensions; // substrate -> size
    std::map<std::string, std::string> substrateNames; // substrate identifier -> display name
};
