// The print-run and measurement ticket: its "Command" attributes from the ticket record and the
// press's capabilities, and the ink set names that tickets use.
#include "Tickets.h"

#include "FileFunctions.h"
#include "HotFolder.h"

#include <Colvarin/InkSets.h>
#include <NumberText/NumberText.h>
#include <Pofrendel/Pofrendel.h>

#include <xercesc/dom/DOMElement.hpp>

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace Quentic {

namespace {

const char* TicketFlag(bool value) { return value ? "true" : "false"; }

struct TicketInkSet {
    const char* name;
    int number;
};

// The nine names with their ink set numbers.
const TicketInkSet kTicketInkSets[] = {{"CMYK", 0},   {"CMY", 1},     {"CMYKO", 3},   {"CMYKG", 4},     {"CMYKV", 6},
                                       {"CMYKOG", 10}, {"CMYKOV", 12}, {"CMYKVG", 14}, {"CMYKOVG", 18}};

int WriteTicket(const QNBPressInfo& press, const TicketItems& ticket)
{
    std::string folder = ticket.hotFolderOverride;
    if (folder.empty()) {
        char unc[POFRENDEL_UNC_SIZE];
        if (FileNameToUNC(unc, press.hotFolder.c_str()) != 0)
            return -1;
        folder = unc;
    }
    if (EnsureFolder(folder) != 0)
        return -1;

    TicketDocument document("DFETestScript");
    xercesc::DOMElement* server = document.Append(document.Root(), "ServerInfo");
    TicketDocument::Set(server, "PressID", ticket.pressId);
    xercesc::DOMElement* command = document.Append(document.Root(), "Command");
    const auto set = [command](const char* name, const std::string& value) { TicketDocument::Set(command, name, value); };

    set("cmdName", ticket.measurement ? "CreateMeasurement" : "createPrintRun");
    set("name", ticket.name);
    set("author", "Orbanel");
    set("file", ticket.file);
    set("editable", "false");
    set("autoStartPrepress", "true");
    set("useLucentar", "true");
    set("useCMS", "keepAllChannels");
    if (ticket.repeatLength > 0 && !ticket.stepAndRepeat)
        set("repeatLength", NumberText::format("%g", ticket.repeatLength));
    if (ticket.measurement) {
        set("SPM", "true");
        set("amount_of_patches", std::to_string(ticket.amountOfPatches));
        set("reference_ID", std::to_string(ticket.referenceId));
        set("file_type", ticket.fileType == 0 ? "Pantone" : ticket.fileType == 1 ? "Substrate" : "");
    }
    if (press.magenta1)
        set("generateExtraMagenta", TicketFlag(ticket.extraMagenta));
    if (press.mirroring)
        set("mirror", TicketFlag(ticket.mirror));
    if (press.white)
        set("whiteLayerForColorCharts", TicketFlag(ticket.whiteLayer));
    if (press.rotate) {
        if (ticket.stepAndRepeat)
            set("repeatCellOrientation", NumberText::format("%d", ticket.rotation * 90));
        else
            set("rotation", NumberText::format("%d", ticket.rotation));
    }

    std::string inkSetName = InkSetToTicketName(ticket.configSpec.inkSetNumber);
    if (ticket.inkSetOverride != -1)
        inkSetName = InkSetToTicketName(ticket.inkSetOverride);
    if (inkSetName.empty())
        return -1;
    set("inkSet", inkSetName);
    if (!ticket.configSpec.substrate.empty())
        set("substrate", ticket.configSpec.substrate);
    if (!ticket.configSpec.screen.empty())
        set("screen", ticket.configSpec.screen);
    if (press.inkLimitation && !ticket.inkLimitationSet.empty())
        set("inkLimitationSet", ticket.inkLimitationSet);
    if (!ticket.configSpec.inkType.empty())
        set("inkGroupType", ticket.configSpec.inkType);
    if (ticket.stepAndRepeat) {
        set("stepAndRepeatActive", "true");
        set("gapVertical", NumberText::format("%3.5f", ticket.verticalGap));
        set("gapHorizontal", NumberText::format("%3.5f", ticket.horizontalGap));
    }
    if (ticket.measurement)
        set("version", "1.0");
    if (!ticket.pdlCreator.empty())
        set("PDL_creator", ticket.pdlCreator);
    if (ticket.autoSubmit)
        set("autoSubmitToPress", "true");

    return DeliverToHotFolder(document.Implementation(), document.Document(), folder, ticket.jobName);
}


} // namespace

std::string InkSetToTicketName(int inkSet)
{
    std::string letters = TIDB_GetInkAbbreviationsInInkSet(inkSet);
    if (letters.empty())
        return std::string();
    for (char& c : letters)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The colour library's letter orders; two of them are named with green and violet swapped.
    for (const char* name : {"CMYK", "CMY", "CMYKO", "CMYKV", "CMYKG", "CMYKOV", "CMYKGV", "CMYKOG", "CMYKOGV"}) {
        if (letters == name) {
            if (letters == "CMYKOGV")
                return "CMYKOVG";
            if (letters == "CMYKGV")
                return "CMYKVG";
            return letters;
        }
    }
    return std::string();
}

int TicketNameToInkSet(const std::string& name)
{
    for (const TicketInkSet& set : kTicketInkSets) {
        if (name == set.name)
            return set.number;
    }
    return -1;
}

int WritePrintRunTicket(const QNBPressInfo& press, const TicketItems& ticket)
{
    if (!IsDeliverableName(ticket.jobName) || !std::isfinite(ticket.repeatLength) ||
        (ticket.stepAndRepeat && (!std::isfinite(ticket.horizontalGap) || !std::isfinite(ticket.verticalGap))))
        return -1;
    XmlPlatformUse xml;
    if (!xml.ok())
        return -1;
    try {
        return WriteTicket(press, ticket);
    } catch (...) {
        // Text the XML library refuses (not UTF-8, characters XML cannot hold) fails the write.
    }
    return -1;
}

} // namespace Quentic
