// Links planted at the names a writer's temporary creator takes next.
#include "TestSupport/PlantedNames.h"

#include "TestSupport/ChildProcess.h"
#include "TestSupport/CreatorSeams.h"
#include "TestSupport/Files.h"

#include <Tollomir/StaleTempFiles.h>

#include <set>
#include <vector>
#include <system_error>
#include <unistd.h>

namespace TestSupport {

namespace fs = std::filesystem;

std::string TemporaryNameAfter(const std::string& name, int step)
{
    // <target>.tmp<pid>-<serial>-...: the last ".tmp" followed by digits and '-' begins it.
    for (size_t at = name.rfind(".tmp"); at != std::string::npos && at > 0; at = name.rfind(".tmp", at - 1)) {
        size_t position = at + 4;
        const size_t pidStart = position;
        while (position < name.size() && name[position] >= '0' && name[position] <= '9')
            ++position;
        if (position == pidStart || position >= name.size() || name[position] != '-')
            continue;
        const size_t serialStart = ++position;
        while (position < name.size() && name[position] >= '0' && name[position] <= '9')
            ++position;
        if (position == serialStart || position - serialStart > 9 || position >= name.size() || name[position] != '-')
            continue;
        const long serial = std::stol(name.substr(serialStart, position - serialStart));
        return name.substr(0, serialStart) + std::to_string(serial + step) + name.substr(position);
    }
    return std::string();
}

std::string PlantedNamesLeaveTheSaveWhole(const fs::path& target, const std::function<bool()>& save,
                                          const std::function<bool(const std::string& bytes)>& whole,
                                          const fs::path& temporariesOf)
{
    // The links go beside the entry the temporaries are named for; they lead beside its folder.
    const fs::path named = temporariesOf.empty() ? target : temporariesOf;
    const fs::path folder = named.parent_path();
    const fs::path beside = folder.parent_path();
    const fs::path outside = beside / (folder.filename().string() + "-planted.outside");
    writeFile(outside, "outside\n");
    const std::set<std::string> before = namesIn(folder);
    const std::set<std::string> beforeOutside = namesIn(beside);
    int gate[2];
    if (::pipe(gate) != 0)
        return "no pipe";
    // The writer's names carry a fresh random number each: fixed here, its next names are known.
    constexpr unsigned long long kFixedRandom = 0x5EED5EED5EED5EEDULL;
    ChildProcess child = ChildProcess::fork([&](int reportFd) {
        ::close(gate[1]);
        FixRandomSource(kFixedRandom);
        {
            const Tollomir::TemporaryEntry probe = Tollomir::CreateTemporaryFile(named.string());
            ChildProcess::report(reportFd, probe.Path());
        }
        char c;
        if (::read(gate[0], &c, 1) != 1)
            return 2;
        ChildProcess::report(reportFd, save() ? "saved" : "failed");
        return 0;
    });
    ::close(gate[0]);
    std::string seen, failures;
    std::vector<fs::path> planted, dangling;
    if (!child.readLine(seen) || seen.empty()) {
        failures = "the creator gave no temporary; ";
    } else if (RandomPartOf(fs::path(seen).filename().string()) != std::to_string(kFixedRandom)) {
        failures = "the writer's random source was not the test program's (" + seen + "); ";
    } else {
        const std::string name = fs::path(seen).filename().string();
        for (int step = 1; step <= kPlantedNames && failures.empty(); ++step) {
            const std::string next = TemporaryNameAfter(name, step);
            if (next.empty()) {
                failures = "the temporary " + name + " has no temporary suffix; ";
                break;
            }
            const fs::path link = folder / next;
            const fs::path pointsTo =
                step % 2 ? outside : beside / (folder.filename().string() + "-planted-" + std::to_string(step) + ".outside");
            std::error_code error;
            fs::create_symlink(pointsTo, link, error);
            if (error)
                failures = "cannot plant " + link.string() + ": " + error.message() + "; ";
            planted.push_back(link);
            if (step % 2 == 0)
                dangling.push_back(pointsTo);
        }
    }
    if (::write(gate[1], "g", 1) != 1)
        failures += "cannot release the writer; ";
    ::close(gate[1]);
    std::string result;
    if (failures.empty() && (!child.readLine(result) || result != "saved"))
        failures += "the save did not succeed (" + result + "); ";
    child.wait();
    if (readFile(outside) != "outside\n")
        failures += "the file outside was changed; ";
    for (const fs::path& gone : dangling)
        if (fs::exists(fs::symlink_status(gone)))
            failures += gone.string() + " was created outside; ";
    const std::string targetName = target.filename().string();
    // What a writer could create beside the folder through a planted link: only its targets.
    const std::string plantedPrefix = folder.filename().string() + "-planted";
    for (const std::string& entry : namesIn(beside))
        if (beforeOutside.count(entry) == 0 && entry.rfind(plantedPrefix, 0) == 0)
            failures += entry + " was created beside the folder; ";
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(target, error)) || !whole(readFile(target)))
        failures += targetName + " is not the whole save; ";
    for (const fs::path& link : planted) {
        if (!fs::is_symlink(fs::symlink_status(link, error)))
            failures += link.filename().string() + " is no longer the planted link; ";
        fs::remove(link, error);
    }
    for (const std::string& entry : namesIn(folder))
        if (before.count(entry) == 0 && !(target.parent_path() == folder && entry == targetName))
            failures += entry + " was left in the folder; ";
    fs::remove(outside, error);
    return failures;
}

} // namespace TestSupport
