// Reader of the process catalogue.
//
// Folder "processes" of the data root (and of the writable area) holds one resource file per
// process:
//
//   [Process]
//   name = FOGRA39L coated       process name (default: the file name)
//   kind = icc                   icc, lab, monitor, inks or measured (data: its grid)
//   profile = FOGRA39L.icc       icc: the profile in folder "profiles"
//   class = print                print, proof, monitor, ...
//   subtype = print
//   inks = process/cyan; process/magenta; process/yellow; process/black
//   inkset = 0                   default: the ink set of the inks
//   black = 3                    inks: the channel of the black ink
//   illuminant, date, type, geometry, user, chart, spectrophotometer, proofer, epl = texts
//   data = FOGRA39L.proc         characterisation data, a file beside the description
//
// Every profile of folder "profiles" that no description names is a process too, named by
// its file name without extension, its class taken from the profile header.
#include "ProcessCatalogue.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <Fylgrin/RegularFileStream.h>
#include <NumberText/NumberText.h>

#include "ErrorChannel.h"
#include "InkDatabaseData.h"
#include "ResourceFile.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace Colvarin {

const ProcessDescription* ProcessCatalogue::find(const std::string& name) const
{
    for (const auto& p : processes) {
        if (p.name == name)
            return &p;
    }
    for (const auto& p : processes) {
        if (equalsIgnoreCase(p.name, name))
            return &p;
    }
    return nullptr;
}

namespace {

std::vector<fs::path> filesOf(const fs::path& folder, std::initializer_list<const char*> extensions)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        for (const char* ext : extensions) {
            if (equalsIgnoreCase(it->path().extension().string(), ext))
                files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return toLower(a.filename().string()) < toLower(b.filename().string());
    });
    return files;
}

int kindOf(const std::string& text)
{
    if (text.empty() || equalsIgnoreCase(text, "icc"))
        return kTCMS_ProcICC;
    if (equalsIgnoreCase(text, "lab"))
        return kTCMS_ProcLab;
    if (equalsIgnoreCase(text, "monitor"))
        return kTCMS_ProcMonitor;
    if (equalsIgnoreCase(text, "inks"))
        return kTCMS_ProcInks;
    if (equalsIgnoreCase(text, "measured"))
        return kTCMS_ProcMeasured;
    return -1;
}

int readDescription(const std::vector<fs::path>& roots, const fs::path& file, bool writable,
                    ProcessDescription& d, std::string& error)
{
    ResourceFile res;
    if (int status = readResourceFile(file, res, error))
        return status;
    const ResourceTopic* topic = res.find("Process");
    if (!topic) {
        error = file.string() + ": no [Process] topic";
        return TCMS::kErrData;
    }
    auto text = [topic](const char* item) {
        const std::string* v = topic->find(item);
        return v ? *v : std::string();
    };
    d = ProcessDescription{};
    d.name = text("name").empty() ? file.stem().string() : text("name");
    d.kind = kindOf(text("kind"));
    if (d.kind < 0) {
        error = file.string() + ": unknown process kind " + text("kind");
        return TCMS::kErrData;
    }
    if (d.kind == kTCMS_ProcICC && text("profile").empty()) {
        error = file.string() + ": an ICC process needs a profile";
        return TCMS::kErrData;
    }
    if (!text("profile").empty()) {
        d.profile = findProfile(roots, text("profile"));
        if (d.profile.empty())
            d.profile = roots.back() / "profiles" / text("profile"); // reported when opened
    }
    d.procClass = text("class");
    d.subType = text("subtype");
    if (!parseInkList(text("inks"), d.inks)) {
        error = file.string() + ": inks must be book/ink entries";
        return TCMS::kErrData;
    }
    for (const char* item : {"inkset", "black"}) {
        if (text(item).empty())
            continue;
        long value = 0;
        if (!NumberText::parseInt(text(item), value)) {
            error = file.string() + ": " + item + " is not a number";
            return TCMS::kErrData;
        }
        (item[0] == 'i' ? d.inkSet : d.black) = static_cast<int>(value);
    }
    d.illuminant = text("illuminant");
    d.date = text("date");
    d.type = text("type");
    d.geometry = text("geometry");
    d.user = text("user");
    d.chart = text("chart");
    d.spectrophotometer = text("spectrophotometer");
    d.proofer = text("proofer");
    d.epl = text("epl");
    d.writable = writable;
    d.descriptionFile = file;
    if (!text("data").empty())
        d.data = file.parent_path() / fs::path(text("data")).filename();
    return TCMS::kOk;
}

// A process for a profile without description, from its header.
bool describeProfile(const fs::path& file, bool writable, ProcessDescription& d)
{
    unsigned char header[128] = {};
    Fylgrin::RegularFileStream in(file.string());
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    if (header[36] != 'a' || header[37] != 'c' || header[38] != 's' || header[39] != 'p')
        return false;
    d = ProcessDescription{};
    d.name = file.stem().string();
    d.kind = kTCMS_ProcICC;
    d.profile = file;
    const std::string cls(reinterpret_cast<const char*>(header + 12), 4);
    const std::string space(reinterpret_cast<const char*>(header + 16), 4);
    d.procClass = cls == "prtr" ? "print" : cls == "mntr" ? "monitor" : cls == "scnr" ? "input" : "other";
    d.subType = d.procClass;
    if (space == "CMYK")
        d.inks = {{"process", "cyan"}, {"process", "magenta"}, {"process", "yellow"}, {"process", "black"}};
    d.writable = writable;
    return true;
}

} // namespace

fs::path findProfile(const std::vector<fs::path>& roots, const std::string& file)
{
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        const fs::path folder = *root / "profiles";
        std::error_code ec;
        if (fs::is_regular_file(folder / file, ec))
            return folder / file;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (equalsIgnoreCase(it->path().filename().string(), file))
                return it->path();
        }
    }
    return {};
}

int readProcessCatalogue(const std::vector<fs::path>& roots, ProcessCatalogue& catalogue, std::string& error)
{
    catalogue = ProcessCatalogue{};
    auto add = [&catalogue](ProcessDescription d) {
        auto same =
            std::find_if(catalogue.processes.begin(), catalogue.processes.end(),
                         [&](const ProcessDescription& p) { return equalsIgnoreCase(p.name, d.name); });
        if (same != catalogue.processes.end())
            *same = std::move(d);
        else
            catalogue.processes.push_back(std::move(d));
    };
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const bool writable = r + 1 == roots.size() && roots.size() > 1;
        for (const auto& file : filesOf(roots[r] / "processes", {".res"})) {
            ProcessDescription d;
            if (int status = readDescription(roots, file, writable || roots.size() == 1, d, error))
                return status;
            add(std::move(d));
        }
    }
    // Profiles that no description names.
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const bool writable = r + 1 == roots.size();
        for (const auto& file : filesOf(roots[r] / "profiles", {".icc", ".icm"})) {
            std::error_code ec;
            const bool described = std::any_of(
                catalogue.processes.begin(), catalogue.processes.end(), [&](const ProcessDescription& p) {
                    return !p.profile.empty() && fs::equivalent(p.profile, file, ec);
                });
            ProcessDescription d;
            if (!described && !catalogue.find(file.stem().string()) && describeProfile(file, writable, d))
                add(std::move(d));
        }
    }
    return TCMS::kOk;
}

} // namespace Colvarin
