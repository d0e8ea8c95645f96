// Reader of the ink database files.
//
// Folder "inkdb" of the data root (and of the writable area) holds one resource file per ink
// book ("<book>.res") and the ink sets ("inksets.res"). A book file:
//
//   [Book]
//   name = process            database name (default: the file name)
//   display = Process Colors  display name (default: the name)
//   type = 1                  book type (default 0)
//
//   [cyan]                    one topic per ink, named by its database name
//   display = Cyan            display name (default: the ink name)
//   short = C                 short name
//   lab = 55, -37, -50        solid, D50 Lab (default: the last ramp step)
//   rgb = 0, 0.63, 0.89       display colour 0..1 (default: from Lab through the monitor profile)
//   spectrum = ...            36 reflectance values 380..730 nm of the solid
//   ramp = 0, 10, ..., 100    tint ramp coverages in percent, ascending, from 0 to 100
//   ramplab = L a b, ...      one Lab per ramp step
//   rampspectra = ...         optional, 36 values per ramp step
//   real = 1                  the ink is profiled (default: it has a ramp)
//
// inksets.res holds one topic per ink set, named by its number 0 to 24:
//
//   [0]
//   name = CMYK
//   inks = process/cyan; process/magenta; process/yellow; process/black
//   abbreviations = CMYK      optional (default: the inks' short names)
//   standard = 0              optional: the set this one stands for
//
// Numbers are read in the "C" locale whatever the process locale is.
#include <cmath>
#include <algorithm>
#include <system_error>

#include <NumberText/NumberText.h>

#include "InkDatabaseData.h"
#include "ResourceFile.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace Colvarin {

const InkBook* InkDatabase::findBook(const std::string& name) const
{
    for (const auto& b : books) {
        if (b.name == name)
            return &b;
    }
    for (const auto& b : books) {
        if (equalsIgnoreCase(b.name, name))
            return &b;
    }
    return nullptr;
}

std::shared_ptr<TInk> InkDatabase::findInk(const std::string& book, const std::string& name) const
{
    const InkBook* b = findBook(book);
    if (!b)
        return nullptr;
    for (const auto& ink : b->inks) {
        if (ink->name == name)
            return ink;
    }
    for (const auto& ink : b->inks) {
        if (equalsIgnoreCase(ink->name, name))
            return ink;
    }
    return nullptr;
}

const InkSetEntry* InkDatabase::findSet(int number) const
{
    for (const auto& s : sets) {
        if (s.number == number)
            return &s;
    }
    return nullptr;
}

bool parseInkList(const std::string& text, std::vector<TCMS::InkInfo>& inks)
{
    inks.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = trim(std::string_view(text).substr(start, end - start));
        if (!entry.empty()) {
            const auto slash = entry.find('/');
            if (slash == std::string::npos || slash == 0 || slash + 1 == entry.size())
                return false;
            inks.emplace_back(trim(entry.substr(0, slash)), trim(entry.substr(slash + 1)));
        }
        start = end + 1;
    }
    return true;
}

namespace {

bool readNumbers(const ResourceTopic& topic, const char* item, std::vector<double>& values, std::string& why)
{
    values.clear();
    const std::string* text = topic.find(item);
    if (!text)
        return true;
    if (!parseNumberList(*text, values)) {
        why = std::string("item ") + item + " holds a text that is not a number list";
        return false;
    }
    // NaN and infinity never reach an ink's colour values.
    for (double v : values) {
        if (!std::isfinite(v)) {
            why = std::string("item ") + item + " holds a number that is not finite";
            return false;
        }
    }
    return true;
}

bool readFixed(const ResourceTopic& topic, const char* item, std::size_t count, std::vector<double>& values,
               std::string& why)
{
    if (!readNumbers(topic, item, values, why))
        return false;
    if (!values.empty() && values.size() != count) {
        why = std::string("item ") + item + " needs " + std::to_string(count) + " numbers";
        return false;
    }
    return true;
}

bool readInk(const ResourceTopic& topic, const InkBook& book, TInk& ink, std::string& why)
{
    ink.book = book.name;
    ink.bookType = book.type;
    ink.name = topic.name;
    const std::string* display = topic.find("display");
    ink.displayName = display && !display->empty() ? *display : ink.name;
    if (const std::string* s = topic.find("short"))
        ink.shortName = *s;

    std::vector<double> v;
    if (!readFixed(topic, "lab", 3, v, why))
        return false;
    if (!v.empty()) {
        ink.hasLab = true;
        std::copy(v.begin(), v.end(), ink.lab.begin());
    }
    if (!readFixed(topic, "rgb", 3, v, why))
        return false;
    if (!v.empty()) {
        for (double c : v) {
            if (c < 0.0 || c > 1.0) {
                why = "rgb values lie outside 0 to 1";
                return false;
            }
        }
        ink.hasRgb = true;
        std::copy(v.begin(), v.end(), ink.rgb.begin());
    }
    if (!readFixed(topic, "spectrum", kSpectrumCount, ink.spectrum, why))
        return false;

    std::vector<double> coverage;
    if (!readNumbers(topic, "ramp", coverage, why))
        return false;
    if (!coverage.empty()) {
        if (coverage.size() < 2 || coverage.front() != 0.0 || coverage.back() != 100.0) {
            why = "the tint ramp must run from 0 to 100";
            return false;
        }
        for (std::size_t i = 1; i < coverage.size(); ++i) {
            if (!(coverage[i] > coverage[i - 1])) {
                why = "the tint ramp must ascend";
                return false;
            }
        }
        std::vector<double> labs;
        if (!readFixed(topic, "ramplab", 3 * coverage.size(), labs, why))
            return false;
        if (labs.empty()) {
            why = "the tint ramp has no ramplab";
            return false;
        }
        std::vector<double> spectra;
        if (!readFixed(topic, "rampspectra", kSpectrumCount * coverage.size(), spectra, why))
            return false;
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            ink.rampCoverage.push_back(coverage[i] / 100.0);
            ink.rampLab.push_back({labs[3 * i], labs[3 * i + 1], labs[3 * i + 2]});
            if (!spectra.empty())
                ink.rampSpectra.emplace_back(spectra.begin() + static_cast<long>(kSpectrumCount * i),
                                             spectra.begin() + static_cast<long>(kSpectrumCount * (i + 1)));
        }
        if (!ink.hasLab) {
            ink.hasLab = true;
            ink.lab = ink.rampLab.back();
        }
        if (ink.spectrum.empty() && !ink.rampSpectra.empty())
            ink.spectrum = ink.rampSpectra.back();
    }

    ink.real = ink.hasRamp();
    if (const std::string* r = topic.find("real")) {
        long flag = 0;
        if (!NumberText::parseInt(*r, flag) || (flag != 0 && flag != 1)) {
            why = "real must be 0 or 1";
            return false;
        }
        ink.real = flag == 1;
    }
    return true;
}

int readBook(const fs::path& path, const std::string& monitorProfile, InkBook& book, std::string& error)
{
    ResourceFile file;
    if (int status = readResourceFile(path, file, error))
        return status;
    book = InkBook{};
    book.name = path.stem().string();
    if (const ResourceTopic* header = file.find("Book")) {
        if (const std::string* n = header->find("name"); n && !n->empty())
            book.name = *n;
        if (const std::string* d = header->find("display"))
            book.displayName = *d;
        if (const std::string* t = header->find("type")) {
            long type = 0;
            if (!NumberText::parseInt(*t, type)) {
                error = path.string() + ": book type is not a number";
                return TCMS::kErrData;
            }
            book.type = static_cast<int>(type);
        }
    }
    if (book.displayName.empty())
        book.displayName = book.name;
    for (const auto& topic : file.topics) {
        if (equalsIgnoreCase(topic.name, "Book"))
            continue;
        auto ink = std::make_shared<TInk>();
        std::string why;
        if (!readInk(topic, book, *ink, why)) {
            error = path.string() + ": ink " + topic.name + ": " + why;
            return TCMS::kErrData;
        }
        ink->monitorProfile = monitorProfile;
        book.inks.push_back(std::move(ink));
    }
    return TCMS::kOk;
}

int readInkSets(const fs::path& path, InkDatabase& database, std::string& error)
{
    ResourceFile file;
    if (int status = readResourceFile(path, file, error))
        return status;
    for (const auto& topic : file.topics) {
        long number = -1;
        if (!NumberText::parseInt(topic.name, number) || number < TCMS::kInkSetFirst ||
            number > TCMS::kInkSetLast) {
            error = path.string() + ": ink set [" + topic.name + "] is not a number from 0 to 24";
            return TCMS::kErrData;
        }
        InkSetEntry set;
        set.number = static_cast<int>(number);
        if (const std::string* n = topic.find("name"))
            set.name = *n;
        if (const std::string* inks = topic.find("inks"); inks && !parseInkList(*inks, set.inks)) {
            error = path.string() + ": ink set " + topic.name + ": inks must be book/ink entries";
            return TCMS::kErrData;
        }
        if (const std::string* s = topic.find("standard")) {
            long standard = -1;
            if (!NumberText::parseInt(*s, standard) || standard < 0 || standard > TCMS::kInkSetLast) {
                error = path.string() + ": ink set " + topic.name + ": standard is not a set number";
                return TCMS::kErrData;
            }
            set.standard = static_cast<int>(standard);
        }
        if (const std::string* a = topic.find("abbreviations")) {
            set.abbreviations = *a;
        } else {
            for (const auto& info : set.inks) {
                auto ink = database.findInk(info.GetBookName(), info.GetInkName());
                set.abbreviations += ink && !ink->shortName.empty() ? ink->shortName : std::string("?");
            }
        }
        if (database.findSet(set.number)) {
            error = path.string() + ": ink set " + topic.name + " appears twice";
            return TCMS::kErrData;
        }
        database.sets.push_back(std::move(set));
    }
    std::sort(database.sets.begin(), database.sets.end(),
              [](const InkSetEntry& a, const InkSetEntry& b) { return a.number < b.number; });
    return TCMS::kOk;
}

std::vector<fs::path> bookFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_regular_file(ec) && equalsIgnoreCase(p.extension().string(), ".res") &&
            !equalsIgnoreCase(p.stem().string(), "inksets"))
            files.push_back(p);
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return toLower(a.filename().string()) < toLower(b.filename().string());
    });
    return files;
}

fs::path findInkSetsFile(const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_regular_file(folder / "inksets.res", ec))
        return folder / "inksets.res";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalsIgnoreCase(it->path().filename().string(), "inksets.res"))
            return it->path();
    }
    return {};
}

} // namespace

int readInkDatabase(const std::vector<fs::path>& roots, const std::string& monitorProfile,
                    InkDatabase& database, std::string& error)
{
    database = InkDatabase{};
    fs::path setsFile;
    for (const auto& root : roots) {
        const fs::path folder = root / "inkdb";
        for (const auto& file : bookFiles(folder)) {
            InkBook book;
            if (int status = readBook(file, monitorProfile, book, error))
                return status;
            auto same = std::find_if(database.books.begin(), database.books.end(),
                                     [&](const InkBook& b) { return equalsIgnoreCase(b.name, book.name); });
            if (same != database.books.end())
                *same = std::move(book);
            else
                database.books.push_back(std::move(book));
        }
        if (fs::path sets = findInkSetsFile(folder); !sets.empty())
            setsFile = sets;
    }
    if (!setsFile.empty())
        return readInkSets(setsFile, database, error);
    return TCMS::kOk;
}

} // namespace Colvarin
