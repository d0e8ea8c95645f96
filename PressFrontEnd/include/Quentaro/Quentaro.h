// The front end's exported functions: presses and their CMS IDs in the press database of one
// colour-management database, job tickets and replies through a press's hot folder, and
// measurement JSON files; reached through an opaque handle from QNB_Init.
//
// Results: status functions give 0 for success and -1 for failure, also for an unknown handle;
// the reasons are lines of the instance's session log ("pressinfo.log" in the work folder
// "w/dfe" of the database root), and an unknown handle is reported on standard output. An
// exception inside a handle-taking function is logged, every instance's press database lock
// is released and its session closed, and the exception is passed on to the caller.
// One thread at a time per process; processes share a database under its lock file.
#pragma once

#include <Kastrel/IOMode.h>
#include <Quentaro/ImportInfo.h>
#include <Quentaro/PrintingPreferences.h>
#include <Quentaro/QNBConfigSpec.h>
#include <Quentaro/QNBPressInfo.h>
#include <Quentaro/Quentaro_export.h>
#include <Quentaro/ReplyType.h>
#include <Quentaro/TerminationType.h>
#include <Quentaro/TicketItems.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TCMSLibrary;
class TCgats;
namespace TCMS {
enum InkSet : int; // the colour-management library's ink set numbers; -1 for none
}

// ---- Instances ----
// The handle of the database and storage mode (a second init of the same pair shares it, each
// matched by one QNB_End); null when the press database cannot be read.
QUENTARO_EXPORT void* QNB_Init(const std::shared_ptr<TCMSLibrary>& library, TDM::IOMode ioMode);
// Releases one reference; the last one ends the instance without saving.
QUENTARO_EXPORT void QNB_End(void* handle);

// ---- Press database ----
QUENTARO_EXPORT int QNB_LockForWriting(void* handle);
QUENTARO_EXPORT int QNB_ReloadFromFile(void* handle);
// Writes the presses into the press database and releases its lock.
QUENTARO_EXPORT int QNB_Save(void* handle);

// ---- Presses (by press ID) ----
QUENTARO_EXPORT std::vector<std::string> QNB_GetListOfPresses(void* handle);
QUENTARO_EXPORT int QNB_SetPress(void* handle, const std::string& pressId, QNBPressInfo info);
QUENTARO_EXPORT int QNB_RemovePress(void* handle, const std::string& pressId);
QUENTARO_EXPORT int QNB_ConnectPress(void* handle, const std::string& pressId);
QUENTARO_EXPORT int QNB_DisconnectPress(void* handle, const std::string& pressId);
QUENTARO_EXPORT bool QNB_GetIsConnected(void* handle, const std::string& pressId);
// The press ID of the press with this press name and front-end name; "" when none.
QUENTARO_EXPORT std::string QNB_GetPressId(void* handle, const std::string& pressName, const std::string& dfeName);
QUENTARO_EXPORT int QNB_GetPressInfo(void* handle, const std::string& pressId, QNBPressInfo* info);
QUENTARO_EXPORT std::vector<std::string> QNB_GetListOfFullPressNames(void* handle, bool includeDisconnected);
QUENTARO_EXPORT std::string QNB_GetFullPressName(void* handle, const std::string& pressId, int cmsId);
QUENTARO_EXPORT int QNB_GetPressIdAndCMSID(void* handle, const std::string& fullPressName, std::string* pressId,
                                           int* cmsId);

// ---- CMS IDs ----
QUENTARO_EXPORT std::vector<int> QNB_GetListOfCMSIDs(void* handle, const std::string& pressId);
// The CMS ID of the configuration, or -1.
QUENTARO_EXPORT int QNB_GetCMSID(void* handle, const std::string& pressId, const QNBConfigSpec& spec);
// The new CMS ID (0 or more), negative on failure.
QUENTARO_EXPORT int QNB_AddCMSID(void* handle, const std::string& pressId, const QNBConfigSpec& spec);
QUENTARO_EXPORT int QNB_ChangeCMSID(void* handle, const std::string& pressId, int oldCmsId, int newCmsId);
QUENTARO_EXPORT int QNB_RemoveCMSID(void* handle, const std::string& pressId, int cmsId);
QUENTARO_EXPORT int QNB_GetCurrentCMSID(void* handle, const std::string& pressId);
QUENTARO_EXPORT int QNB_SetCurrentCMSID(void* handle, const std::string& pressId, int cmsId);
// Ink set number -1 and empty texts when there is no such configuration.
QUENTARO_EXPORT QNBConfigSpec QNB_GetConfigSpec(void* handle, const std::string& pressId, int cmsId);
QUENTARO_EXPORT std::vector<std::pair<std::string, std::string>> QNB_GetInkSet(void* handle,
                                                                               const std::string& pressId, int cmsId);

// ---- Settings of one CMS ID ----
QUENTARO_EXPORT std::string QNB_GetProfile(void* handle, const std::string& pressId, int cmsId);
QUENTARO_EXPORT int QNB_SetProfile(void* handle, const std::string& pressId, int cmsId, const std::string& name);
QUENTARO_EXPORT std::string QNB_GetInkLimit(void* handle, const std::string& pressId, int cmsId);
QUENTARO_EXPORT int QNB_SetInkLimit(void* handle, const std::string& pressId, int cmsId, const std::string& name);
QUENTARO_EXPORT std::string QNB_GetRefinement(void* handle, const std::string& pressId, int cmsId);
QUENTARO_EXPORT int QNB_SetRefinement(void* handle, const std::string& pressId, int cmsId, const std::string& name);
QUENTARO_EXPORT bool QNB_GetHasUnfinishedWork(void* handle, const std::string& pressId, int cmsId);
QUENTARO_EXPORT int QNB_SetHasUnfinishedWork(void* handle, const std::string& pressId, int cmsId, bool unfinished);
QUENTARO_EXPORT Quentic::PrintingPreferences QNB_GetPrintingPreferences(void* handle, const std::string& pressId,
                                                                        int cmsId);
QUENTARO_EXPORT int QNB_SetPrintingPreferences(void* handle, const std::string& pressId, int cmsId,
                                               Quentic::PrintingPreferences preferences);

// ---- Press archives ----
QUENTARO_EXPORT int QNB_Export(void* handle, const std::string& pressId, int cmsId, const std::string& archivePath);
QUENTARO_EXPORT int QNB_Import(void* handle, const std::string& archivePath, std::string* pressId, int* cmsId);
QUENTARO_EXPORT int QNB_GetImportInfo(void* handle, const std::string& archivePath, Quentic::ImportInfo* info);

// ---- Tickets ----
// Delivers the print-run or measurement ticket as "<job name>.xml" into the press's hot folder
// (or the ticket's override): written in its "cold" subfolder, then moved in whole. A job name
// that is empty, "." or "..", or holds "/", "\" or a control character fails and writes nothing.
QUENTARO_EXPORT int QNB_WriteXML(void* handle, Quentic::TicketItems ticket);
// A cancel or error order as "<reference id>.xml" in hotFolder (empty: the press's hot folder).
QUENTARO_EXPORT int QNB_WriteTerminationTicket(void* handle, const std::string& pressId,
                                               const Quentic::TerminationType& type, const std::string& referenceId,
                                               const std::string& hotFolder, const std::string& errorCode);
// Values of a ticket file; "", -1 or false when the file or the value is missing.
QUENTARO_EXPORT std::string QNB_GetDestinationFilePathFromXML(const std::string& path);
QUENTARO_EXPORT TCMS::InkSet QNB_GetInkSetFromXML(const std::string& path);
QUENTARO_EXPORT bool QNB_GetMOneFromXML(const std::string& path);
// The reference id of a cancel or error order; "" for any other ticket.
QUENTARO_EXPORT std::string QNB_GetIsTerminationOrderFromXML(const std::string& path);
QUENTARO_EXPORT std::string QNB_GetJobIdFromXML(const std::string& path);

// ---- Replies and measurement JSON files ----
// The outcome of a press's reply file. Success fills the reference id and the JSON path,
// Cancelled the reference id, Failed both (the error text); NoStatus leaves both as they were
// (also for a relative JSON path that leads out of the reply's folder).
QUENTARO_EXPORT Quentic::ReplyType QNB_ParseDFEReply(const std::string& path, std::string& referenceId,
                                                     std::string& detail);
// The chart of a measured-spectra file; null when the file reports an error or a cancellation
// (through errorText and cancelled, when given) or holds no usable patches.
QUENTARO_EXPORT std::shared_ptr<TCgats> QNB_ReadJSON(void* handle, const std::shared_ptr<TCMSLibrary>& library,
                                                     const std::string& path, std::string* sessionName,
                                                     bool* cancelled, std::string* errorText, bool channelFlag);
// Writes the chart's patches as a patch-definition file; true when it was written.
QUENTARO_EXPORT bool QNB_MakeJSONTicket(void* handle, const std::string& path,
                                        const std::shared_ptr<const TCgats>& chart, const std::string& stem,
                                        bool channelFlag);
// Answers a patch-definition ticket as a press would: a reply (cancelled, failed or, with the
// chart's spectra written to measurementPath, success) in replyFolder. True when the reply was
// written.
QUENTARO_EXPORT bool QNB_SimulateSPM(void* handle, const std::string& ticketPath, const std::string& replyFolder,
                                     const std::string& measurementPath, const std::shared_ptr<const TCgats>& chart,
                                     bool cancelled, const std::string& errorText);

// ---- Conversion ----
QUENTARO_EXPORT TCMS::InkSet QNB_InkSetToInkSetNumber(const std::shared_ptr<TCMSLibrary>& library,
                                                      std::vector<std::pair<std::string, std::string>> inks);
