// The order for one print run or measurement run, built by the caller and passed by value.
#pragma once

#include <Quentaro/QNBConfigSpec.h>

#include <cstdint>
#include <string>

namespace Quentic {

struct TicketItems {
    std::string pressId; // the press the ticket is for
    std::string jobName; // base name of the ticket file
    std::string name;    // the run's name in the ticket
    std::string file;    // the file the front end is to print or produce
    bool extraMagenta = false;
    bool whiteLayer = false;
    bool mirror = false;
    int rotation = 0; // quarter turns
    QNBConfigSpec configSpec;
    double lengthInPrintDirection = 0.0;
    bool stepAndRepeat = false;
    double horizontalGap = 0.0;
    double verticalGap = 0.0;
    double reserved = 0.0; // part of the record's layout; never read
    std::string hotFolderOverride; // when not empty, replaces the press's hot folder verbatim
    std::uint32_t referenceId = 0;
    std::uint32_t amountOfPatches = 0;
    int fileType = -1; // 0 Pantone, 1 Substrate, anything else none
    bool measurement = false;
    std::string inkLimitationSet; // "None" is written as the empty text
    int inkSetOverride = -1;      // a TCMS::InkSet value that replaces the configuration's, or -1
    std::string pdlCreator;
    double repeatLength = -1.0; // set when the ticket is written; the caller's value is overwritten
    bool autoSubmit = false;
};

} // namespace Quentic
