// The exported QNB_* functions: each handle-taking one writes its call trace, checks the handle,
// forwards to the instance's press factory and judges the result; an exception on the way is
// logged, all instances are cleaned up in an emergency, and the exception goes on to the caller.
#include <Quentaro/Quentaro.h>

#include "InstanceTable.h"
#include "JSONTicket.h"
#include "Press.h"
#include "Session.h"
#include "Tickets.h"

#include <NumberText/NumberText.h>
#include <Nucleorin/TCgats.h>

#include <cmath>
#include <exception>

using namespace Quentic;

namespace {

const char kApi[] = "API";

// One call of a framed export: its trace line, written when the call is made, is also the text
// of its error line.
class Call {
public:
    Call(void* handle, const char* name, std::string text)
        : m_handle(handle), m_name(name), m_text(std::move(text)), m_key(SessionKeyOf(handle))
    {
        LogLine(m_key, 1, kApi, "%s", m_text.c_str());
    }

    void Error() const { ErrorLine(SessionKeyOf(m_handle), kApi, "%s", m_text.c_str()); }
    void Error(const char* suffix) const { ErrorLine(SessionKeyOf(m_handle), kApi, "%s%s", m_text.c_str(), suffix); }
    const std::string& Text() const { return m_text; }

    // body(factory) for a known handle, unknown otherwise.
    template <class Result, class Body>
    Result Run(Result unknown, Body body) const
    {
        PressFactory* factory = CheckHandle(m_handle);
        if (factory == nullptr)
            return unknown;
        return Guarded([&] { return body(*factory); });
    }

    // body() inside the frame's exception handler.
    template <class Body>
    auto Guarded(Body body) const -> decltype(body())
    {
        try {
            CallForwardHook(m_name);
            return body();
        } catch (...) {
            ErrorLine(SessionKeyOf(m_handle), kApi, "Exception in %s()", m_name);
            EmergencyCleanupAll();
            throw;
        }
    }

    // A status export: -1 for an unknown handle; a nonzero result gives the error line and -1.
    template <class Body>
    int Status(Body body) const
    {
        return Run(-1, [&](PressFactory& factory) {
            if (body(factory) != 0) {
                Error();
                return -1;
            }
            return 0;
        });
    }

private:
    void* m_handle;
    const char* m_name;
    std::string m_text;
    int m_key;
};

int H(void* handle) { return HandleNumber(handle); }

} // namespace

// ---- Instances ----

void* QNB_Init(const std::shared_ptr<TCMSLibrary>& library, TDM::IOMode ioMode)
{
    return OpenInstance(library, ioMode);
}

void QNB_End(void* handle) { CloseInstance(handle); }

// ---- Press database ----

int QNB_LockForWriting(void* handle)
{
    const Call call(handle, "QNB_LockForWriting", NumberText::format("QNB_LockForWriting(%d)", H(handle)));
    return call.Status([](PressFactory& f) { return f.LockForWriting(); });
}

int QNB_ReloadFromFile(void* handle)
{
    const Call call(handle, "QNB_ReloadFromFile", NumberText::format("QNB_ReloadFromFile(%d)", H(handle)));
    return call.Status([](PressFactory& f) { return f.ReadFromFile(); });
}

int QNB_Save(void* handle)
{
    const Call call(handle, "QNB_Save", NumberText::format("QNB_Save(%d)", H(handle)));
    return call.Status([](PressFactory& f) { return f.Save(); });
}

// ---- Presses ----

std::vector<std::string> QNB_GetListOfPresses(void* handle)
{
    const Call call(handle, "QNB_GetListOfPresses", NumberText::format("QNB_GetListOfPresses(%d)", H(handle)));
    return call.Run(std::vector<std::string>(), [](PressFactory& f) { return f.GetListOfPresses(); });
}

int QNB_SetPress(void* handle, const std::string& pressId, QNBPressInfo info)
{
    const Call call(handle, "QNB_SetPress", NumberText::format("QNB_SetPress(%d,%s)", H(handle), pressId.c_str()));
    return call.Status([&](PressFactory& f) { return f.SetPress(pressId, info); });
}

int QNB_RemovePress(void* handle, const std::string& pressId)
{
    const Call call(handle, "QNB_RemovePress", NumberText::format("QNB_RemovePress(%d,%s)", H(handle), pressId.c_str()));
    return call.Status([&](PressFactory& f) { return f.RemovePress(pressId); });
}

int QNB_ConnectPress(void* handle, const std::string& pressId)
{
    const Call call(handle, "QNB_ConnectPress",
                    NumberText::format("QNB_ConnectPress(%d,%s)", H(handle), pressId.c_str()));
    return call.Status([&](PressFactory& f) { return f.SetPressIsConnected(pressId, true); });
}

int QNB_DisconnectPress(void* handle, const std::string& pressId)
{
    const Call call(handle, "QNB_DisconnectPress",
                    NumberText::format("QNB_DisconnectPress(%d,%s)", H(handle), pressId.c_str()));
    return call.Status([&](PressFactory& f) { return f.SetPressIsConnected(pressId, false); });
}

bool QNB_GetIsConnected(void* handle, const std::string& pressId)
{
    const Call call(handle, "QNB_GetIsConnected",
                    NumberText::format("QNB_GetIsConnected(%d,%s)", H(handle), pressId.c_str()));
    return call.Run(false, [&](PressFactory& f) { return f.GetIsConnected(pressId); });
}

std::string QNB_GetPressId(void* handle, const std::string& pressName, const std::string& dfeName)
{
    const Call call(handle, "QNB_GetPressId",
                    NumberText::format("QNB_GetPressId(%d,%s,%s)", H(handle), pressName.c_str(), dfeName.c_str()));
    return call.Run(std::string(), [&](PressFactory& f) {
        std::string id = f.GetPressId(pressName, dfeName);
        if (id.empty())
            call.Error();
        return id;
    });
}

int QNB_GetPressInfo(void* handle, const std::string& pressId, QNBPressInfo* info)
{
    const Call call(handle, "QNB_GetPressInfo",
                    NumberText::format("QNB_GetPressInfo(%d,%s)", H(handle), pressId.c_str()));
    return call.Status([&](PressFactory& f) { return f.GetPressInfo(pressId, info); });
}

std::vector<std::string> QNB_GetListOfFullPressNames(void* handle, bool includeDisconnected)
{
    const Call call(handle, "QNB_GetListOfFullPressNames",
                    NumberText::format("QNB_GetListOfFullPressNames(%d,%d)", H(handle), includeDisconnected ? 1 : 0));
    return call.Run(std::vector<std::string>(),
                    [&](PressFactory& f) { return f.GetListOfFullPressNames(includeDisconnected); });
}

std::string QNB_GetFullPressName(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_GetFullPressName",
                    NumberText::format("QNB_GetFullPressName(%d,%s,%d)", H(handle), pressId.c_str(), cmsId));
    return call.Run(std::string(), [&](PressFactory& f) {
        std::string name = f.GetFullPressName(pressId, cmsId);
        if (name.empty())
            call.Error();
        return name;
    });
}

int QNB_GetPressIdAndCMSID(void* handle, const std::string& fullPressName, std::string* pressId, int* cmsId)
{
    const Call call(handle, "QNB_GetPressIdAndCMSID",
                    NumberText::format("QNB_GetPressIdAndCMSID(%d,%s)", H(handle), fullPressName.c_str()));
    return call.Status([&](PressFactory& f) { return f.GetPressIdAndCMSID(fullPressName, pressId, cmsId); });
}

// ---- CMS IDs ----

std::vector<int> QNB_GetListOfCMSIDs(void* handle, const std::string& pressId)
{
    const Call call(handle, "QNB_GetListOfCMSIDs",
                    NumberText::format("QNB_GetListOfCMSIDs(%d,%s)", H(handle), pressId.c_str()));
    return call.Run(std::vector<int>(), [&](PressFactory& f) {
        std::vector<int> ids = f.GetPressListOfCMSIDs(pressId);
        if (ids.empty())
            LogLine(SessionKeyOf(handle), 1, kApi, "%s returned empty list", call.Text().c_str());
        return ids;
    });
}

int QNB_GetCMSID(void* handle, const std::string& pressId, const QNBConfigSpec& spec)
{
    const Call call(handle, "QNB_GetCMSID",
                    NumberText::format("QNB_GetCMSID(%d,%s,%d,%s,%s)", H(handle), pressId.c_str(), spec.inkSetNumber,
                                       spec.substrate.c_str(), spec.screen.c_str()));
    return call.Run(-1, [&](PressFactory& f) { return f.GetPressCMSID(pressId, spec); });
}

int QNB_AddCMSID(void* handle, const std::string& pressId, const QNBConfigSpec& spec)
{
    const Call call(handle, "QNB_AddCMSID",
                    NumberText::format("QNB_AddCMSID(%d,%s,%d,%s,%s)", H(handle), pressId.c_str(), spec.inkSetNumber,
                                       spec.substrate.c_str(), spec.screen.c_str()));
    // 0 is a valid new CMS ID: an unknown handle answers -1.
    return call.Run(-1, [&](PressFactory& f) {
        const int id = f.AddPressCMSID(pressId, spec);
        if (id < 0)
            call.Error();
        return id;
    });
}

int QNB_ChangeCMSID(void* handle, const std::string& pressId, int oldCmsId, int newCmsId)
{
    const Call call(handle, "QNB_ChangeCMSID",
                    NumberText::format("QNB_ChangeCMSID(%d,%s,%d,%d)", H(handle), pressId.c_str(), oldCmsId, newCmsId));
    return call.Run(-1, [&](PressFactory& f) {
        const int result = f.ChangePressCMSID(pressId, oldCmsId, newCmsId);
        if (result != 0)
            call.Error();
        return result;
    });
}

int QNB_RemoveCMSID(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_RemoveCMSID",
                    NumberText::format("QNB_RemoveCMSID(%d,%s,%d)", H(handle), pressId.c_str(), cmsId));
    return call.Run(-1, [&](PressFactory& f) {
        const int result = f.RemovePressCMSID(pressId, cmsId);
        if (result != 0)
            call.Error();
        return result;
    });
}

int QNB_GetCurrentCMSID(void* handle, const std::string& pressId)
{
    const Call call(handle, "QNB_GetCurrentCMSID",
                    NumberText::format("QNB_GetCurrentCMSID(%d,%s)", H(handle), pressId.c_str()));
    return call.Run(-1, [&](PressFactory& f) { return f.GetCurrentCMSID(pressId); });
}

int QNB_SetCurrentCMSID(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_SetCurrentCMSID",
                    NumberText::format("QNB_SetCurrentCMSID(%d,%s,%d)", H(handle), pressId.c_str(), cmsId));
    return call.Status([&](PressFactory& f) { return f.SetCurrentCMSID(pressId, cmsId); });
}

QNBConfigSpec QNB_GetConfigSpec(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_GetConfigSpec",
                    NumberText::format("QNB_GetConfigSpec(%d,%s,%d)", H(handle), pressId.c_str(), cmsId));
    return call.Run(QNBConfigSpec(), [&](PressFactory& f) {
        QNBConfigSpec spec = f.GetPressConfigSpec(pressId, cmsId);
        if (spec.inkSetNumber == -1)
            call.Error();
        return spec;
    });
}

std::vector<std::pair<std::string, std::string>> QNB_GetInkSet(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_GetInkSet",
                    NumberText::format("QNB_GetInkSet(%d,%s,%d)", H(handle), pressId.c_str(), cmsId));
    return call.Run(QNBPressInfo::InkSet(), [&](PressFactory& f) {
        QNBPressInfo::InkSet inks = f.GetPressInkSet(pressId, cmsId);
        if (inks.empty())
            call.Error();
        return inks;
    });
}

// ---- Settings of one CMS ID ----

#define QNB_TRACE3(name) NumberText::format(name "(%d,%s,%d)", H(handle), pressId.c_str(), cmsId)
#define QNB_TRACE4(name, text) NumberText::format(name "(%d,%s,%d,%s)", H(handle), pressId.c_str(), cmsId, text)

std::string QNB_GetProfile(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_GetProfile", QNB_TRACE3("QNB_GetProfile"));
    return call.Run(std::string(), [&](PressFactory& f) { return f.GetPressProfile(pressId, cmsId); });
}

int QNB_SetProfile(void* handle, const std::string& pressId, int cmsId, const std::string& name)
{
    const Call call(handle, "QNB_SetProfile", QNB_TRACE4("QNB_SetProfile", name.c_str()));
    return call.Status([&](PressFactory& f) { return f.SetPressProfile(pressId, cmsId, name); });
}

std::string QNB_GetInkLimit(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_GetInkLimit", QNB_TRACE3("QNB_GetInkLimit"));
    return call.Run(std::string(), [&](PressFactory& f) { return f.GetPressInkLimit(pressId, cmsId); });
}

int QNB_SetInkLimit(void* handle, const std::string& pressId, int cmsId, const std::string& name)
{
    const Call call(handle, "QNB_SetInkLimit", QNB_TRACE4("QNB_SetInkLimit", name.c_str()));
    return call.Status([&](PressFactory& f) { return f.SetPressInkLimit(pressId, cmsId, name); });
}

std::string QNB_GetRefinement(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_GetRefinement", QNB_TRACE3("QNB_GetRefinement"));
    return call.Run(std::string(), [&](PressFactory& f) { return f.GetPressRefinement(pressId, cmsId); });
}

int QNB_SetRefinement(void* handle, const std::string& pressId, int cmsId, const std::string& name)
{
    const Call call(handle, "QNB_SetRefinement", QNB_TRACE4("QNB_SetRefinement", name.c_str()));
    return call.Status([&](PressFactory& f) { return f.SetPressRefinement(pressId, cmsId, name); });
}

bool QNB_GetHasUnfinishedWork(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_GetHasUnfinishedWork", QNB_TRACE3("QNB_GetHasUnfinishedWork"));
    return call.Run(false, [&](PressFactory& f) { return f.GetPressHasUnfinishedWork(pressId, cmsId); });
}

int QNB_SetHasUnfinishedWork(void* handle, const std::string& pressId, int cmsId, bool unfinished)
{
    const Call call(handle, "QNB_SetHasUnfinishedWork",
                    NumberText::format("QNB_SetHasUnfinishedWork(%d,%s,%d,%d)", H(handle), pressId.c_str(), cmsId,
                                       unfinished ? 1 : 0));
    return call.Status([&](PressFactory& f) { return f.SetPressHasUnfinishedWork(pressId, cmsId, unfinished); });
}

Quentic::PrintingPreferences QNB_GetPrintingPreferences(void* handle, const std::string& pressId, int cmsId)
{
    const Call call(handle, "QNB_GetPrintingPreferences", QNB_TRACE3("QNB_GetPrintingPreferences"));
    return call.Run(PrintingPreferences(),
                    [&](PressFactory& f) { return f.GetPressPrintingPreferences(pressId, cmsId); });
}

int QNB_SetPrintingPreferences(void* handle, const std::string& pressId, int cmsId,
                               Quentic::PrintingPreferences preferences)
{
    const Call call(handle, "QNB_SetPrintingPreferences", QNB_TRACE3("QNB_SetPrintingPreferences"));
    return call.Status([&](PressFactory& f) { return f.SetPressPrintingPreferences(pressId, cmsId, preferences); });
}

#undef QNB_TRACE3
#undef QNB_TRACE4

// ---- Press archives ----

int QNB_Export(void* handle, const std::string& pressId, int cmsId, const std::string& archivePath)
{
    const Call call(handle, "QNB_Export",
                    NumberText::format("QNB_Export(%d,%s,%d,%s)", H(handle), pressId.c_str(), cmsId,
                                       archivePath.c_str()));
    return call.Status([&](PressFactory& f) { return f.Export(pressId, cmsId, archivePath); });
}

int QNB_Import(void* handle, const std::string& archivePath, std::string* pressId, int* cmsId)
{
    const Call call(handle, "QNB_Import", NumberText::format("QNB_Import(%d,%s)", H(handle), archivePath.c_str()));
    return call.Status([&](PressFactory& f) { return f.Import(archivePath, pressId, cmsId); });
}

int QNB_GetImportInfo(void* handle, const std::string& archivePath, Quentic::ImportInfo* info)
{
    const Call call(handle, "QNB_GetImportInfo",
                    NumberText::format("QNB_GetImportInfo(%d,%s)", H(handle), archivePath.c_str()));
    return call.Status([&](PressFactory& f) { return f.GetImportInfo(archivePath, info); });
}

// ---- Tickets ----

int QNB_WriteXML(void* handle, Quentic::TicketItems ticket)
{
    const Call call(handle, "QNB_WriteXML",
                    NumberText::format("QNB_WriteXML(%d,%s)", H(handle), ticket.jobName.c_str()));
    return call.Guarded([&] {
        QNBPressInfo press;
        if (QNB_GetPressInfo(handle, ticket.pressId, &press) != 0) {
            call.Error(" - couldn't get press info");
            return -1;
        }
        // A length that is no number would pass both bounds unnoticed.
        if (!std::isfinite(ticket.lengthInPrintDirection)) {
            call.Error();
            return -1;
        }
        ticket.repeatLength = -1.0;
        if (press.minHeight > ticket.lengthInPrintDirection)
            ticket.repeatLength = press.minHeight;
        else if (ticket.lengthInPrintDirection > press.maxHeight)
            ticket.repeatLength = press.maxHeight;
        if (ticket.inkLimitationSet == "None")
            ticket.inkLimitationSet.clear();
        if (WritePrintRunTicket(press, ticket) != 0) {
            call.Error();
            return -1;
        }
        return 0;
    });
}

int QNB_WriteTerminationTicket(void* handle, const std::string& pressId, const Quentic::TerminationType& type,
                               const std::string& referenceId, const std::string& hotFolder,
                               const std::string& errorCode)
{
    const Call call(handle, "QNB_WriteTerminationTicket",
                    NumberText::format("QNB_WriteTerminationTicket(%d,%s)", H(handle), referenceId.c_str()));
    return call.Guarded([&] {
        std::string folder = hotFolder;
        if (folder.empty()) {
            QNBPressInfo press;
            if (QNB_GetPressInfo(handle, pressId, &press) != 0) {
                call.Error(" - couldn't get press info");
                return -1;
            }
            folder = press.hotFolder;
        }
        std::string failure;
        if (WriteTerminationTicketFile(pressId, folder, type, referenceId, errorCode, &failure) != 0) {
            // The call's own line, then which file failed and why.
            call.Error((" - " + failure).c_str());
            return -1;
        }
        return 0;
    });
}

std::string QNB_GetDestinationFilePathFromXML(const std::string& path) { return ReadDestinationFile(path); }

TCMS::InkSet QNB_GetInkSetFromXML(const std::string& path)
{
    return static_cast<TCMS::InkSet>(TicketNameToInkSet(ReadTicketAttribute(path, "inkSet", "Command")));
}

bool QNB_GetMOneFromXML(const std::string& path)
{
    return ReadTicketAttribute(path, "generateExtraMagenta", "Command") == "true";
}

std::string QNB_GetIsTerminationOrderFromXML(const std::string& path) { return ReadTerminationOrder(path); }

std::string QNB_GetJobIdFromXML(const std::string& path) { return ReadJobId(path); }

// ---- Replies and measurement JSON files ----

Quentic::ReplyType QNB_ParseDFEReply(const std::string& path, std::string& referenceId, std::string& detail)
{
    return ParseDFEReply(path, referenceId, detail);
}

std::shared_ptr<TCgats> QNB_ReadJSON(void* handle, const std::shared_ptr<TCMSLibrary>& library,
                                     const std::string& path, std::string* sessionName, bool* cancelled,
                                     std::string* errorText, bool channelFlag)
{
    const int key = SessionKeyOf(handle);
    std::shared_ptr<TCgats> result;
    try {
        std::string cancellation;
        const JSONTicket ticket(key, path, sessionName, errorText, &cancellation, channelFlag);
        bool stop = false;
        if (cancelled != nullptr) {
            *cancelled = !cancellation.empty();
            stop = *cancelled;
        }
        if (!stop && !(errorText != nullptr && !errorText->empty()))
            result = ticket.GetCgats(library);
    } catch (const MeasurementValueError& e) {
        ErrorLine(key, kApi, "%s", e.what());
        result.reset();
    } catch (const std::exception&) {
        result.reset();
    }
    if (!result)
        ErrorLine(key, kApi, "Error getting data from JSON ticket");
    return result;
}

bool QNB_MakeJSONTicket(void* handle, const std::string& path, const std::shared_ptr<const TCgats>& chart,
                        const std::string& stem, bool channelFlag)
{
    const int key = SessionKeyOf(handle);
    if (!chart) {
        ErrorLine(key, kApi, "Empty Cgats passed");
        return false;
    }
    JSONTicket ticket(key, std::string(), nullptr, nullptr, nullptr, channelFlag);
    if (!ticket.LoadDeviceCoordinates(chart)) {
        ErrorLine(key, kApi, "Could not load device coordinates from CGats");
        return false;
    }
    if (!ticket.WriteFile(path)) {
        ErrorLine(key, kApi, "Could not write JSON ticket to file");
        return false;
    }
    return true;
}

bool QNB_SimulateSPM(void* handle, const std::string& ticketPath, const std::string& replyFolder,
                     const std::string& measurementPath, const std::shared_ptr<const TCgats>& chart, bool cancelled,
                     const std::string& errorText)
{
    const int key = SessionKeyOf(handle);
    if (!chart) {
        ErrorLine(key, kApi, "Empty Cgats passed");
        return false;
    }
    std::string sessionName;
    {
        const JSONTicket original(key, ticketPath, &sessionName, nullptr, nullptr, false);
    }
    if (sessionName.empty()) {
        ErrorLine(key, kApi, "Could not load sessin ID from original ticket");
        return false;
    }
    ReplyType type = Success;
    if (cancelled) {
        type = Cancelled;
    } else if (!errorText.empty()) {
        type = Failed;
    } else {
        JSONTicket measured(key, std::string(), nullptr, nullptr, nullptr, false);
        if (!measured.LoadMeasurements(chart)) {
            ErrorLine(key, kApi, "Could not load measurements from cgats");
            return false;
        }
        if (!measured.WriteFile(measurementPath)) {
            ErrorLine(key, kApi, "Could not write JSON ticket to file");
            return false;
        }
    }
    // A reply that was not delivered leaves the caller's press waiting: that is a failure.
    if (WriteReplyFile(replyFolder, type, sessionName, measurementPath, errorText, 0) != 0) {
        ErrorLine(key, kApi, "Could not write reply file");
        return false;
    }
    return true;
}

// ---- Conversion ----

TCMS::InkSet QNB_InkSetToInkSetNumber(const std::shared_ptr<TCMSLibrary>& library,
                                      std::vector<std::pair<std::string, std::string>> inks)
{
    return static_cast<TCMS::InkSet>(Press::InkSetToInkSetNumber(library, inks));
}
