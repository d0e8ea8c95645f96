// Screen resource files: the reader of one row, the loaders of the whole file and of one
// screen, the writer and the deleting operations.
#include "ScrResMgr_Priv.h"

#include "OperationSupport.h"
#include "Paths.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>
#include <Nestovar/Nestovar.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <sys/stat.h>
#include <stdexcept>
#include <vector>

using namespace Kovaterm;

namespace {

constexpr int kMaxRowFields = 29;
constexpr int kMaxNameLength = 79;

// A resource file lists at most 30 angles of rows of about 80 characters; a larger file is not
// one, and would be held whole in memory several times over by the resource database.
constexpr long long kMaxResourceFileBytes = 4LL << 20;

// Pushes the resource file onto the database; an error text when it is refused or unreadable.
std::string PushResourceFile(rdb_db* db, const char* path)
{
    struct stat info {};
    if (::stat(path, &info) == 0 && (!S_ISREG(info.st_mode) || info.st_size > kMaxResourceFileBytes))
        return NumberText::format(S_ISREG(info.st_mode) ? "Resource file %s is larger than %lld bytes"
                                                        : "Resource file %s is not a regular file",
                                  path, kMaxResourceFileBytes);
    rdb_push_rfile(db, path);
    if (rdb_err != 0)
        return NumberText::format("Error %d in rdb_push_rfile(%s)", rdb_err, path);
    return std::string();
}

void CopyText(char* target, const std::string& text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), kMaxNameLength);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// Whole decimal integer text; false for anything else.
bool ParseInt(const char* text, int* value)
{
    if (text == nullptr || *text == '\0')
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// The integer a field begins with, as the rows have always been read ("12x" is 12, a field
// without digits 0); false when that integer does not fit an int, which the field is refused for
// rather than taken modulo 2^32.
bool IntOf(const char* text, int& value)
{
    if (ParseInt(text, &value))
        return true;
    errno = 0;
    const long v = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The integer fields first .. first + count - 1 of a row into values; false at the first that
// does not fit an int, its index then in bad.
bool IntsOf(const std::vector<std::string>& fields, int first, std::initializer_list<int*> values, int& bad)
{
    int index = first;
    for (int* value : values) {
        if (!IntOf(fields[static_cast<std::size_t>(index)].c_str(), *value)) {
            bad = index;
            return false;
        }
        ++index;
    }
    return true;
}

// Splits text at blanks, tabs and commas (at most maximum fields).
std::vector<std::string> Split(const char* text, int maximum)
{
    std::vector<char> buffer(text, text + std::strlen(text) + 1);
    std::vector<char*> fields(static_cast<std::size_t>(maximum), nullptr);
    const int n = sepstr(buffer.data(), 0, fields.data(), maximum);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(fields[static_cast<std::size_t>(i)]);
    return out;
}

std::string AngleTopic(int angle)
{
    return NumberText::format("lin_%d", angle);
}

// The row key k of a topic; null when absent.
const char* RowOf(rdb_db* db, const std::string& topic, int k)
{
    char* value = nullptr;
    const std::string key = NumberText::format("%d", k);
    return rdb_search(db, topic.c_str(), key.c_str(), &value) ? value : nullptr;
}

// A, B, M, N of a dynamic row: none negative, a side vector and a dot vector, and no more pixels
// than a tile can hold.
bool TileWithinLimits(const screntry& e)
{
    if (e.A < 0 || e.B < 0 || e.M < 0 || e.N < 0 || (e.A == 0 && e.B == 0) || (e.M == 0 && e.N == 0))
        return false;
    const int64_t area = int64_t{e.A} * e.A + int64_t{e.B} * e.B;
    const int64_t dots = int64_t{e.M} * e.M + int64_t{e.N} * e.N;
    return area <= Ssb::kMaxMaxlevel && dots <= area;
}

} // namespace

int ScrResMgr::FillScrEntry(screntry& entry, const char* row, double angle)
{
    static const char* const where = "ScrResMgr::FillScrEntry";
    ResetScrEntry(entry);
    const std::vector<std::string> f = Split(row != nullptr ? row : "", kMaxRowFields);
    const int n = static_cast<int>(f.size());
    const double resolution = m_priv->resolution > 0 ? m_priv->resolution : 4000;
    const double ruling = n > 0 ? NumberText::strtod(f[0].c_str(), nullptr) : 0.0;
    if (!std::isfinite(ruling) || !(ruling > 0))
        return m_errorHandler.SetError(where, -1, "Invalid ruling in row [%s]", row != nullptr ? row : "");
    entry.nominalRuling = ruling * 4000.0 / resolution;
    entry.nominalAngle = angle;
    const std::string tile = n > 1 ? f[1] : std::string();
    if (!IsSingleName(tile))
        return m_errorHandler.SetError(where, -1, "Invalid tile file name [%s]", tile.c_str());
    CopyText(entry.tileFileName, tile);
    entry.levels = -1;
    int bad = -1;
    auto refuseField = [&] {
        return m_errorHandler.SetError(where, -1, "Integer field %d [%s] out of range in row [%s]", bad + 1,
                                       f[static_cast<std::size_t>(bad)].c_str(), row);
    };
    if (n >= 5) {
        if (!IntsOf(f, 2, {&entry.reverse, &entry.shift, &entry.swap}, bad))
            return refuseField();
        int current = 5;
        if (n >= 6 && StartsWithNoCase(f[5], "CRC0X")) {
            errno = 0;
            const unsigned long long checksum = std::strtoull(f[5].c_str() + 5, nullptr, 16);
            if (errno == ERANGE || checksum > UINT32_MAX) {
                bad = 5;
                return refuseField();
            }
            entry.dataChecksum = static_cast<std::uint32_t>(checksum);
            current = 6;
        }
        bool done = false;
        if (current < n && f[current] == "1702" && n >= current + 4) {
            int K = 0, L = 0, Mk = 0;
            if (!IntsOf(f, current + 1, {&K, &L, &Mk}, bad))
                return refuseField();
            if (K < 0 || L < 0 || KLM_to_ABMN(K, L, Mk, &entry.A, &entry.B, &entry.M, &entry.N) < 0)
                return m_errorHandler.SetError(where, -1, "Invalid K,L,M values (%d, %d, %d)\n", K, L, Mk);
            entry.klmTile = 1;
            entry.dynamic = 1;
            entry.levels = 4095;
            done = true;
        } else if (current < n && f[current] == "1701" && n >= current + 8) {
            if (!IntsOf(f, current + 1,
                        {&entry.A, &entry.B, &entry.M, &entry.N, &entry.spotFunction, &entry.centreScheme,
                         &entry.fillMethod},
                        bad) ||
                (n >= current + 9 && !IntsOf(f, current + 8, {&entry.extra}, bad)))
                return refuseField();
            entry.klmTile = 0;
            entry.dynamic = 1;
            entry.levels = 4095;
            done = true;
        }
        if (done && !TileWithinLimits(entry))
            return m_errorHandler.SetError(where, -1, "Invalid tile A=%d, B=%d, M=%d, N=%d in row [%s]", entry.A,
                                           entry.B, entry.M, entry.N, row);
        if (!done && current < n) {
            std::string text;
            for (int i = current; i < n; ++i)
                text += (i > current ? "," : "") + f[i];
            CopyText(entry.parameterText, text);
        }
    }
    if (entry.dynamic > 0)
        CopyText(entry.tileFileName, tile.substr(0, kMaxNameLength) + "Dyn");
    m_errorHandler.ShowInfo(2, "%s screen [%s] with Ang=%.1f, Rule=%.1f\n", entry.dynamic > 0 ? "Dynamic" : "Static",
                            entry.tileFileName, entry.nominalAngle, entry.nominalRuling);
    return 0;
}

int ScrResMgr::Load_ClassicScreenSpecs_FromDatabase(const char* dot, int resolution, const char* optics,
                                                    const char* databaseFolder, const char* screenFolder, int tolerant)
{
    static const char* const where = "ScrResMgr::Load_ClassicScreenSpecs_FromDatabase";
    m_errorHandler.ClearErrors();
    m_errorHandler.ClearWarnings();
    if (m_priv->SetAndVerifyResfile(m_errorHandler, dot, resolution, optics, databaseFolder, screenFolder) != 0)
        return m_errorHandler.AppendError(where, -1, "Error in SetAndVerifyResfile()");
    if (m_priv->state >= kStateLoaded)
        return 0;
    m_priv->FreeTable();
    ScrResMgr_Priv& p = *m_priv;
    const std::string& path = p.resFilePath;
    RdbHandle db(rdb_open());
    if (!db)
        return m_errorHandler.SetError(where, -1, "Error in rdb_open()");
    try {
        const std::string refused = PushResourceFile(db.get(), path.c_str());
        if (!refused.empty())
            throw Stop(refused);
        char* value = nullptr;
        if (!rdb_search(db.get(), "angles", "modulo", &value))
            throw Stop("Error in rdb_search('angles' 'module')");
        if (!IntOf(value, p.angleModulo) || p.angleModulo <= 0)
            throw Stop(NumberText::format("Invalid angle modulo [%s] in %s", value, path.c_str()));
        if (!rdb_search(db.get(), "angles", "ang", &value))
            throw Stop("Error in rdb_search('angles' 'ang')");
        const std::vector<std::string> list = Split(value, ScrResMgr_Priv::kMaxAngles);
        if (list.empty())
            throw Stop("Number of angles=0!");
        for (const std::string& text : list) {
            int angle = 0;
            if (!ParseInt(text.c_str(), &angle) || angle < 0 || (!p.angles.empty() && angle < p.angles.back()))
                throw Stop(NumberText::format("error in screen res file %s: angles not sorted", path.c_str()));
            p.angles.push_back(angle);
        }
        p.entries.assign(p.angles.size(), std::vector<screntry>());
        int total = 0;
        for (int slot = 0; slot < p.AngleCount(); ++slot) {
            const int angle = static_cast<int>(p.angles[slot]);
            const std::string topic = AngleTopic(angle);
            if (rdb_search(db.get(), topic.c_str(), "idem", &value)) {
                int source = -1;
                if (!ParseInt(value, &source) || source < 0 || source >= p.AngleCount() || source == slot)
                    throw Stop(NumberText::format("Invalid idem entry [%s] for angle %d in %s", value, angle,
                                                  path.c_str()));
                p.sourceAngle[slot] = source;
                continue;
            }
            p.sourceAngle[slot] = -1;
            int count = 0;
            if (!rdb_search(db.get(), topic.c_str(), "num", &value) || !ParseInt(value, &count) || count <= 0)
                continue;
            std::vector<screntry>& kept = p.entries[slot];
            for (int k = 1; k <= count; ++k) {
                const char* row = RowOf(db.get(), topic, k);
                if (row == nullptr)
                    throw Stop("resource script numbering not consistent");
                screntry entry;
                if (FillScrEntry(entry, row, angle) != 0) {
                    if (!tolerant)
                        throw Stop(NumberText::format("Error in screen entry parameters for Angle %.1fo and Ruling "
                                                      "index %d",
                                                      static_cast<double>(angle), k));
                    m_errorHandler.DumpErrorBufferToConsole(true);
                    m_errorHandler.ClearErrors();
                    continue;
                }
                if (entry.dynamic > 0) {
                    kept.push_back(entry);
                    continue;
                }
                bool found = false;
                if (p.LoadCSBFileParameters(m_errorHandler, entry, found) != 0) {
                    if (!tolerant)
                        throw Stop(NumberText::format("Error in loading screen file [%s] for Angle %.1fo and Ruling "
                                                      "%.1fLPI",
                                                      entry.tileFileName, entry.nominalAngle, entry.nominalRuling));
                    m_errorHandler.DumpErrorBufferToConsole(true);
                    m_errorHandler.ClearErrors();
                    continue;
                }
                if (found)
                    kept.push_back(entry);
            }
            total += static_cast<int>(kept.size());
        }
        // An "idem" angle takes rows of an angle that has rows of its own.
        for (int slot = 0; slot < p.AngleCount(); ++slot) {
            const int source = p.sourceAngle[slot];
            if (source >= 0 && p.sourceAngle[source] >= 0)
                throw Stop(NumberText::format("Invalid idem entry [%d] for angle %d in %s: names another idem angle",
                                              source, static_cast<int>(p.angles[slot]), path.c_str()));
        }
        if (total <= 0 && !tolerant)
            throw Stop(NumberText::format("No screen tiles found for %s: not installed properly", p.originalDot.c_str()));
        p.SetState(kStateLoaded);
        return 0;
    } catch (const std::bad_alloc&) {
        p.SetState(kStateFileChosen);
        return m_errorHandler.AppendError(where, 0, "Memory error: m_screntries");
    } catch (const Stop& stop) {
        p.SetState(kStateFileChosen);
        return AppendStop(m_errorHandler, where, stop);
    }
}

int ScrResMgr::Load_ClassicScreenSpecs_FromDatabase_singlescreen(screntry& entry, const char* dot, int resolution,
                                                                 const char* optics, double angle, double ruling,
                                                                 const char* databaseFolder, const char* screenFolder)
{
    static const char* const where = "ScrResMgr::Load_ClassicScreenSpecs_FromDatabase_singlescreen";
    m_errorHandler.ClearErrors();
    m_errorHandler.ClearWarnings();
    ScrResMgr_Priv& p = *m_priv;
    p.resolution = resolution < 1 ? 4000 : resolution;
    if (IsMorvilex()) {
        // The screen comes from the dynamic cell; the tile only carries it while it is built.
        ResetScrEntry(entry);
        Vindral tile(&m_errorHandler);
        const CMorvilex* cell = &p.morvilex;
        int status = 0;
        if (cell->GetCSBFileName()[0] != '\0') {
            if (GetOriginalScreen_CreateOriginalDotFromMorvilex_Static(&entry, &tile, cell) != 0)
                status = m_errorHandler.AppendError(where, 0,
                                                    "Error in GetOriginalScreen_CreateOriginalDotFromMorvilex_Static()");
        } else if (GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic(&entry, &tile, cell) != 0) {
            status = m_errorHandler.AppendError(where, 0,
                                                "Error in GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic()");
        }
        p.SetState(kStateFileChosen);
        return status;
    }
    const std::string context =
        NumberText::format("Dot=%s, Angle=%.1fo, Ruling=%.1fLPI", dot != nullptr ? dot : "", angle, ruling);
    if (p.SetAndVerifyResfile(m_errorHandler, dot, resolution, optics, databaseFolder, screenFolder) != 0)
        return m_errorHandler.AppendError(where, 0, ("Error in SetAndVerifyResfile() - [" + context + "]").c_str());
    p.SetState(kStateFileChosen);
    const std::string path = p.resFilePath;
    RdbHandle db(rdb_open());
    if (!db)
        return m_errorHandler.SetError(where, -1, "Error in rdb_open() - [%s]", context.c_str());
    const char* file = path.c_str();
    const char* ctx = context.c_str();
    try {
        const std::string refused = PushResourceFile(db.get(), file);
        if (!refused.empty())
            throw Stop(refused + " - [" + context + "]");
        char* value = nullptr;
        if (!rdb_search(db.get(), "angles", "ang", &value))
            throw Stop(NumberText::format("Error in rdb_search('angles' 'ang') in %s - [%s]", file, ctx));
        const std::vector<std::string> list = Split(value, ScrResMgr_Priv::kMaxAngles);
        if (list.empty())
            throw Stop(NumberText::format("Number of angles=0! in %s - [%s]", file, ctx));
        std::vector<int> angles;
        for (const std::string& text : list) {
            int number = 0;
            if (!IntOf(text.c_str(), number))
                throw Stop(NumberText::format("Invalid angle [%s] in %s - [%s]", text.c_str(), file, ctx));
            angles.push_back(number);
        }
        int chosen = -1;
        double bestDiff = 1000;
        for (int i = 0; i < static_cast<int>(angles.size()); ++i) {
            const double diff = std::fabs(angles[i] - angle);
            if (diff < bestDiff) {
                bestDiff = diff;
                chosen = i;
            }
        }
        if (chosen < 0)
            throw Stop(NumberText::format("No valid angle found in %s! - [%s]", file, ctx));
        const int chosenAngle = angles[chosen];
        int rowsAngle = chosenAngle;
        if (rdb_search(db.get(), AngleTopic(chosenAngle).c_str(), "idem", &value)) {
            int source = -1;
            if (!ParseInt(value, &source) || source < 0 || source >= static_cast<int>(angles.size()) ||
                rdb_search(db.get(), AngleTopic(angles[source]).c_str(), "idem", &value))
                throw Stop(NumberText::format("Invalid idem entry in %s! - [%s]", file, ctx));
            rowsAngle = angles[source];
        }
        const std::string topic = AngleTopic(rowsAngle);
        int count = 0;
        if (!rdb_search(db.get(), topic.c_str(), "num", &value) || !ParseInt(value, &count) || count <= 0)
            throw Stop(NumberText::format("No rulings for angle %d in %s - [%s]", rowsAngle, file, ctx));
        const char* bestRow = nullptr;
        int bestDistance = 1000;
        for (int k = 1; k <= count; ++k) {
            const char* row = RowOf(db.get(), topic, k);
            if (row == nullptr)
                throw Stop(NumberText::format("resource script numbering not consistent in %s - [%s]", file, ctx));
            const double nominal = NumberText::strtod(row, nullptr) * 4000.0 / p.resolution;
            const double gap = std::fabs(nominal - ruling);
            const int distance = gap < 1e9 ? static_cast<int>(gap) : INT_MAX; // NaN and huge gaps never win
            if (distance < bestDistance) {
                bestDistance = distance;
                bestRow = row;
            }
        }
        if (bestRow == nullptr)
            throw Stop(NumberText::format("Ruling %.1f for angle %d not found in %s - [%s]", ruling, rowsAngle, file, ctx));
        const std::string row = bestRow;
        if (FillScrEntry(entry, row.c_str(), chosenAngle) != 0)
            throw Stop(NumberText::format("Error in loading screen entry for Ruling %.1f and angle %d in %s - [%s]",
                                          ruling, chosenAngle, file, ctx));
        if (entry.dynamic <= 0) {
            bool found = false;
            if (p.LoadCSBFileParameters(m_errorHandler, entry, found) != 0)
                throw Stop(NumberText::format("Error in loading screen tile for Ruling %.1f and angle %d in %s - [%s]",
                                              ruling, chosenAngle, file, ctx));
            if (!found)
                throw Stop(NumberText::format("Screen tile [%s] does not exist for Ruling %.1f and angle %d in %s - [%s]",
                                              entry.tileFileName, ruling, chosenAngle, file, ctx));
        }
        return 0;
    } catch (const Stop& stop) {
        p.SetState(kStateFileChosen);
        return AppendStop(m_errorHandler, where, stop);
    }
}

int ScrResMgr::Write_Resfile(const char* outputDot, const char* tileExtension, const char* outputDatabaseFolder,
                             const char* outputScreenFolder)
{
    static const char* const where = "ScrResMgr::Write_Resfile";
    ScrResMgr_Priv& p = *m_priv;
    if (p.state < kStateFiltered)
        return m_errorHandler.SetError(where, -1, "No RES file loaded");
    if (outputDot == nullptr || outputDot[0] == '\0')
        return m_errorHandler.SetError(where, -1, "No output dot specified");
    if (!IsSingleName(outputDot))
        return m_errorHandler.SetError(where, -1, "Invalid output dot [%s]", outputDot);
    const std::string folder = (outputDatabaseFolder != nullptr && outputDatabaseFolder[0] != '\0')
                                   ? NormaliseFolder(outputDatabaseFolder)
                                   : p.databasePath;
    (void)NormaliseFolder(outputScreenFolder);
    const std::string path = folder + MakeResFileName(p.resolution, outputDot, p.optics.c_str());
    int file = 0;
    RdbHandle db(rdb_open_create(path.c_str(), &file));
    if (!db || rdb_err != 0)
        return m_errorHandler.SetError(where, -1, "Error %d in rdb_open_create(%s)", rdb_err, path.c_str());
    const int filteredCount = GetNumFilteredAngles();
    try {
        if (filteredCount == 0)
            throw Stop(NumberText::format("All angles filtered out for %s", path.c_str()));
        // Which filtered angles are written with rows of their own: those without a source angle,
        // and "idem" angles whose source angle is not written (they take its kept rows).
        std::vector<int> ownRows(static_cast<std::size_t>(filteredCount), 0);
        std::vector<int> rowsOf(static_cast<std::size_t>(filteredCount), -1); // slot whose entries are written
        for (int f = 0; f < filteredCount; ++f) {
            const int slot = p.filteredAngles[f];
            if (p.sourceAngle[slot] < 0) {
                rowsOf[f] = slot;
                ownRows[f] = 1;
            }
        }
        auto ownRowsIndex = [&](int slot) {
            for (int f = 0; f < filteredCount; ++f) {
                if (p.filteredAngles[f] == slot && ownRows[f] != 0)
                    return f;
            }
            return -1;
        };
        for (int f = 0; f < filteredCount; ++f) {
            const int source = p.sourceAngle[p.filteredAngles[f]];
            if (source >= 0 && ownRowsIndex(source) < 0)
                rowsOf[f] = source;
        }
        // The kept rows of a source angle for an "idem" angle that writes them itself.
        auto keptOf = [&](int source) {
            std::vector<const screntry*> rows;
            for (const screntry& e : p.entries[source]) {
                if (!p.outputFilter.IsFilteredOut(e.nominalAngle, e.nominalRuling))
                    rows.push_back(&e);
            }
            return rows;
        };
        std::vector<bool> angleWritten(static_cast<std::size_t>(filteredCount), true);
        for (int f = 0; f < filteredCount; ++f) {
            if (ownRows[f] == 0 && rowsOf[f] >= 0 && keptOf(rowsOf[f]).empty())
                angleWritten[f] = false;
        }
        auto writtenPosition = [&](int slot) {
            const int own = ownRowsIndex(slot);
            int position = 0;
            for (int f = 0; f < own; ++f)
                position += angleWritten[f] ? 1 : 0;
            return position;
        };
        std::string angleList;
        for (int f = 0; f < filteredCount; ++f) {
            const int slot = p.filteredAngles[f];
            const std::string angleText = NumberText::format("%.0f", p.angles[slot]);
            const std::string topic = "lin_" + angleText;
            const int source = p.sourceAngle[slot];
            if (source >= 0 && rowsOf[f] < 0) {
                const std::string index = NumberText::format("%d", writtenPosition(source));
                if (!rdb_add_topic(db.get(), file, topic.c_str(), nullptr))
                    throw Stop(NumberText::format("Error %d in rdb_add_topic('%s')", rdb_err, topic.c_str()));
                if (!rdb_add_item(db.get(), topic.c_str(), "idem", index.c_str(), nullptr))
                    throw Stop(NumberText::format("Error %d in rdb_add_item('idem' '%s')", rdb_err, index.c_str()));
                angleList += angleText + ",";
                continue;
            }
            // The entries to write: the filtered list of the slot, or the kept rows of the source.
            std::vector<const screntry*> rows;
            if (source < 0) {
                for (int index : p.filteredRulings[f])
                    rows.push_back(&p.entries[slot][index]);
            } else {
                rows = keptOf(source);
            }
            if (rows.empty())
                continue;
            const std::string announced = NumberText::format("%d", static_cast<int>(rows.size()));
            if (!rdb_add_topic(db.get(), file, topic.c_str(), nullptr))
                throw Stop(NumberText::format("Error %d in rdb_add_topic('%s')", rdb_err, topic.c_str()));
            if (!rdb_add_item(db.get(), topic.c_str(), "num", announced.c_str(), nullptr))
                throw Stop(NumberText::format("Error %d in rdb_add_item('num' '%s')", rdb_err, announced.c_str()));
            int written = 0;
            for (const screntry* e : rows) {
                if (e->flagged && !p.writeFlaggedScreens) {
                    m_errorHandler.ShowInfo(0, "WARNING! Effect could not be applied for screen %.0fo %.0fLPI\n",
                                            e->nominalAngle, e->nominalRuling);
                    continue;
                }
                const std::string tile = CustomizedScreenFileName(outputDot, *e, tileExtension);
                if (tile.size() > static_cast<std::size_t>(kMaxNameLength))
                    throw Stop(NumberText::format("CSB file for output more than 80 chars (%s)", tile.c_str()));
                std::string row = NumberText::format("%.0f,%s,%d,%d,%d", p.resolution * e->nominalRuling / 4000.0,
                                                     tile.c_str(), e->reverse, e->shift, e->swap);
                row += ",";
                row += e->parameterText[0] != '\0' ? std::string(e->parameterText)
                                                   : NumberText::format("CRC0X%X", e->dataChecksum);
                const std::string key = NumberText::format("%d", ++written);
                if (!rdb_add_item(db.get(), topic.c_str(), key.c_str(), row.c_str(), nullptr))
                    throw Stop(NumberText::format("Error %d in rdb_add_item('%s' '%s')", rdb_err, key.c_str(),
                                                  row.c_str()));
            }
            if (written == 0)
                throw Stop("No rulings available with valid effects");
            if (written < static_cast<int>(rows.size())) {
                const std::string number = NumberText::format("%d", written);
                if (!rdb_modify(db.get(), topic.c_str(), "num", number.c_str()))
                    throw Stop(NumberText::format("Error %d in rdb_add_item('num' '%s')", rdb_err, number.c_str()));
            }
            angleList += angleText + ",";
        }
        if (angleList.empty())
            throw Stop(NumberText::format("All angles filtered out (2) for %s", path.c_str()));
        angleList.pop_back();
        rdb_set_insertmode(db.get(), 0);
        if (!rdb_insert_topic(db.get(), file, 0, "angles", nullptr))
            throw Stop(NumberText::format("Error %d in rdb_add_topic('angles')", rdb_err));
        rdb_set_insertmode(db.get(), 1);
        const std::string modulo = NumberText::format("%d", p.angleModulo);
        if (!rdb_add_item(db.get(), "angles", "modulo", modulo.c_str(), nullptr))
            throw Stop(NumberText::format("Error %d in rdb_add_item('modulo' '%s')", rdb_err, modulo.c_str()));
        if (!rdb_add_item(db.get(), "angles", "ang", angleList.c_str(), nullptr))
            throw Stop(NumberText::format("Error %d in rdb_add_item('ang' '%s')", rdb_err, angleList.c_str()));
        // Only a complete table is written; the flush replaces the file in one step.
        if (!rdb_flush(db.get()))
            throw Stop(NumberText::format("Error %d in rdb_flush(%s)", rdb_err, path.c_str()));
        return 0;
    } catch (const Stop& stop) {
        return AppendStop(m_errorHandler, where, stop);
    }
}

int ScrResMgr::Delete_ResFile()
{
    ScrResMgr_Priv& p = *m_priv;
    if (p.state < kStateLoaded)
        return m_errorHandler.SetError("ScrResMgr::Delete_ResFile", -1, "No RES file loaded");
    auto remove = [&](const std::string& path) {
        if (fdelete(path.c_str()) != 0 && m_errorHandler.GetDebugLevel() > 1)
            std::printf("Error in fdelete(%s)\n", path.c_str());
    };
    for (const std::vector<screntry>& list : p.entries) {
        for (const screntry& e : list) {
            if (IsSingleName(e.tileFileName))
                remove(p.screenPath + e.tileFileName);
        }
    }
    remove(p.resFilePath);
    return 0;
}

int ScrResMgr::Delete_AllScreensFromDot(const char* dot, bool verbose, const char* databaseFolder,
                                        const char* screenFolder)
{
    static const char* const where = "ScrResMgr::Delete_AllScreensFromDot";
    const int logging = verbose ? 0 : m_errorHandler.SetLogging(0);
    const std::string dbPath = NormaliseFolder(databaseFolder);
    (void)NormaliseFolder(screenFolder);
    const std::string code = dot != nullptr ? dot : "";
    const std::string infoFile = "scrinfo_" + LowerCase(code) + ".dat";
    scrinfo_handle* info = nullptr;
    try {
        if (!IsSingleName(code))
            throw Stop("Invalid dot code [" + code + "]");
        info = scrinfo_open(dbPath.c_str());
        if (info == nullptr)
            throw Stop("Error in scrinfo_open(" + dbPath + ")");
        std::vector<_scrinfo_list> types(256);
        std::vector<int> resolutions(16);
        char name[201] = {0};
        int typeCount = 0;
        if (scrinfo_dotname(info, code.c_str(), name, 200) &&
            scrinfo_list_types(info, code.c_str(), types.data(), 256, &typeCount)) {
            for (int t = 0; t < std::min(typeCount, 256); ++t) {
                int resCount = 0;
                if (!scrinfo_list_resolutions(info, code.c_str(), types[t].name, resolutions.data(), 16, &resCount))
                    continue;
                for (int r = 0; r < std::min(resCount, 16); ++r) {
                    Load_ClassicScreenSpecs_FromDatabase(code.c_str(), resolutions[r], types[t].name, databaseFolder,
                                                         screenFolder, 1);
                    Delete_ResFile();
                    if (m_errorHandler.InError()) {
                        const int number = m_errorHandler.GetErrorNr();
                        const std::string text = m_errorHandler.GetErrorBuffer(true);
                        m_errorHandler.SetWarning(where, number, "%s", text.c_str());
                        m_errorHandler.ClearErrors();
                    }
                }
            }
        }
        const std::string found = FindFile(dbPath, infoFile);
        if (found.empty())
            throw Stop("scrinfo file " + infoFile + " not found in " + dbPath);
        if (fdelete(found.c_str()) != 0)
            throw Stop("Error in fdelete(" + found + ")");
    } catch (const Stop& stop) {
        AppendStop(m_errorHandler, where, stop);
    }
    if (info != nullptr)
        scrinfo_close(info);
    m_priv->SetState(kStateFileChosen);
    if (!verbose && m_errorHandler.InError()) {
        if (m_errorHandler.GetDebugLevel() > 0)
            m_errorHandler.DumpErrorBufferToConsole(true);
        m_errorHandler.ClearErrors();
    }
    m_errorHandler.ClearWarnings();
    if (!verbose)
        m_errorHandler.SetLogging(logging);
    return m_errorHandler.GetErrorNr();
}
