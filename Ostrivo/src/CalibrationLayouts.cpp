// Reading "calib.res": one topic per layout, one key per property, in the order the layout
// needs them. Every count read from the file is bounded before it sizes a look-up or a list.
#include <Ostrivo/CalibrationLayouts.h>

#include <functional>
#include <string>

#include <Colvarin/Paths.h>
#include <Nucleorin/TCacheFile.h>
#include <NumberText/NumberText.h>

namespace Ostrivo {

namespace {

constexpr int kMaxInks = 15;
constexpr int kMaxCount = 65536;
// Values one series may hold in all its steps.
constexpr long kMaxSeriesValues = 1L << 20;
// Characters a file name in the colour-management areas may not hold.
const char kSearchCharacters[] = "$% ./\\*[]@?:|#<>\";";

class TopicReader {
public:
    TopicReader(TCacheFile& file, const char* topic) : m_file(file), m_topic(topic) {}

    bool ints(const std::string& key, int* out, int count)
    {
        return count > 0 && m_file.Search(m_topic, key.c_str(), out, count, false, false) == 0;
    }
    bool doubles(const std::string& key, double* out, int count)
    {
        return count > 0 && m_file.Search(m_topic, key.c_str(), out, count, false, false) == 0;
    }
    bool text(const std::string& key, std::string& out, int size)
    {
        std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
        if (m_file.Search(m_topic, key.c_str(), buffer.data(), size, false, false) != 0)
            return false;
        out.assign(buffer.data());
        return true;
    }
    int intOr(const std::string& key, int fallback)
    {
        int v = fallback;
        return ints(key, &v, 1) ? v : fallback;
    }
    double doubleOr(const std::string& key, double fallback)
    {
        double v = fallback;
        return doubles(key, &v, 1) ? v : fallback;
    }

private:
    TCacheFile& m_file;
    const char* m_topic;
};

std::string numbered(const char* key, int n)
{
    return key + std::to_string(n);
}

double fraction(double percent)
{
    return (100.0 - percent) / 100.0;
}

// Percent values of a key into fractions, appended to out; false when the key is missing.
bool readFractions(TopicReader& r, const std::string& key, int count, std::vector<double>& out)
{
    if (count == 0)
        return true;
    std::vector<double> values(static_cast<std::size_t>(count));
    if (!r.doubles(key, values.data(), count))
        return false;
    for (double v : values)
        out.push_back(fraction(v));
    return true;
}

// The series' streams for the layout constructor.
struct Series {
    int count = 0;
    std::vector<int> keys, nrSteps, nrResol;
    std::vector<double> values;
};

// r to the power v, capped just above kMaxCount.
long cappedPower(long r, int v)
{
    long p = 1;
    for (int i = 0; i < v && p <= kMaxCount; ++i)
        p *= r;
    return p;
}

// One series: its key array, K step count and the keys of its counts and values. False (and
// nothing appended) when a key is missing or a count is out of bounds.
bool readSeries(TopicReader& r, const std::vector<int>& key, int nrSteps, const std::string& resolKey,
                const std::string& stepsKKey, const std::function<std::string(int)>& stepsKey, Series& series)
{
    if (nrSteps < 0 || nrSteps > kMaxCount)
        return false;
    std::vector<int> counts(static_cast<std::size_t>(nrSteps));
    if (nrSteps > 0 && !r.ints(resolKey, counts.data(), nrSteps))
        return false;
    int varying = 0;
    for (int k : key)
        varying += k > 0 ? 1 : 0;
    long patches = 0, values = 0;
    for (int c : counts) {
        if (c < 0 || c > kMaxCount)
            return false;
        patches += cappedPower(c, varying);
        values += c;
        if (patches > kMaxCount || values > kMaxSeriesValues)
            return false;
    }
    std::vector<double> stream;
    if (!readFractions(r, stepsKKey, nrSteps, stream))
        return false;
    for (int k = 0; k < nrSteps; ++k)
        if (!readFractions(r, stepsKey(k), counts[static_cast<std::size_t>(k)], stream))
            return false;
    series.count += 1;
    series.keys.insert(series.keys.end(), key.begin(), key.end());
    series.nrSteps.push_back(nrSteps);
    series.nrResol.insert(series.nrResol.end(), counts.begin(), counts.end());
    series.values.insert(series.values.end(), stream.begin(), stream.end());
    return true;
}

} // namespace

std::shared_ptr<TLayout> ReadResourceLayout(TCacheFile& file, int first, const std::string& pdfFolder,
                                            int* versionFound)
{
    const char* scanned = file.ScanTopics(nullptr, first);
    if (!scanned)
        return nullptr;
    const std::string topic = scanned; // the scan's text lives only until the next scan
    TopicReader r(file, topic.c_str());

    int version[2] = {0, -1};
    if (r.ints("VERSION", version, 2) && versionFound)
        *versionFound = 1;
    std::string guiName = topic;
    r.text("GUINAME", guiName, 1024);

    std::unique_ptr<TCMS::TLayoutInfo> info;
    int autogenerate = 0;
    if (r.ints("AUTOGENERATE", &autogenerate, 1) && autogenerate != 0) {
        info = std::make_unique<TCMS::TLayoutInfo>(0, 0, 0, 0, 0.0, 0.0, -1.0, -1.0, 0, -1, -1, 0, nullptr);
        info->rows = r.intOr("NRROWS", 0);
        info->columns = r.intOr("NRCOLS", 0);
        info->pages = r.intOr("NRPAGES", 0);
        info->patchWidth = r.doubleOr("PATCHWIDTH", 0.0);
        info->patchHeight = r.doubleOr("PATCHHEIGHT", 0.0);
        info->gapWidth = r.doubleOr("PATCHGAPWIDTH", -1.0);
        info->gapHeight = r.doubleOr("PATCHGAPHEIGHT", -1.0);
    }
    const int automatic = r.intOr("AUTO", 0);
    int nrSpa = r.intOr("NRSPA", -1);
    if (nrSpa > kMaxCount)
        nrSpa = -1;
    const int colorModel = r.intOr("COLMOD", -1);
    int nrDev = r.intOr("NRDEV", -1);
    if (nrDev < 1 || nrDev > kMaxInks)
        nrDev = -1;
    const int inkSet = r.intOr("INKSET", -1);

    std::vector<std::string> pdfFiles;
    for (int i = 1;; ++i) {
        std::string name;
        if (!r.text(numbered("PDFFILE", i), name, 512))
            break;
        pdfFiles.push_back(name);
    }
    std::set<LayoutType> types;
    for (int i = 1;; ++i) {
        std::string text;
        if (!r.text(numbered("TYPE", i), text, 512))
            break;
        const LayoutType type = LayoutTypeFromText(text.c_str());
        if (type != LayoutTypeNone)
            types.insert(type);
    }
    const int height = r.intOr("HEIGHT", -1);
    const int width = r.intOr("WIDTH", -1);
    const int hires = r.intOr("HIRES", -1);
    std::string spectro, measMode;
    const bool hasSpectro = r.text("SPECTRO", spectro, 512);
    const bool hasMeasMode = r.text("MEASMODE", measMode, 512);

    // Explicit patches: all of them or none.
    int nrPatches = 0;
    std::vector<double> patches;
    if (r.ints("NRPATCHES", &nrPatches, 1)) {
        bool complete = nrPatches > 0 && nrPatches <= kMaxCount && nrDev > 0;
        for (int i = 0; complete && i < nrPatches; ++i)
            complete = readFractions(r, numbered("COORD", i), nrDev, patches);
        if (!complete) {
            patches.clear();
            nrPatches = 0;
        }
    } else {
        nrPatches = 0;
    }

    // Gradation steps: all inks or none.
    std::vector<double> gradSteps;
    if (nrSpa > 0 && nrDev > 0) {
        bool complete = true;
        for (int c = 0; complete && c < nrDev; ++c)
            complete = readFractions(r, numbered("GRADSTEPS", c), nrSpa, gradSteps);
        if (!complete)
            gradSteps.clear();
    }

    Series series;
    int nrStepsOne = 0;
    if (nrDev > 0 && r.ints("NRSTEPS", &nrStepsOne, 1)) {
        std::vector<int> key(static_cast<std::size_t>(nrDev), 0);
        for (int c = 0; c + 1 < nrDev; ++c)
            key[static_cast<std::size_t>(c)] = c + 1;
        readSeries(r, key, nrStepsOne, "NRRESOL", "STEPSK", [](int k) { return numbered("STEPS", k); }, series);
    } else if (nrDev > 0) {
        const int nrSeries = r.intOr("NRSERIES", -1);
        for (int s = 1; s <= nrSeries && s <= kMaxCount; ++s) {
            std::vector<int> key(static_cast<std::size_t>(nrDev));
            int steps = 0;
            // A series whose keys are missing ends the list: the later ones cannot be told apart
            // from a count that runs past the file.
            if (!r.ints(numbered("KEY", s), key.data(), nrDev) || !r.ints(numbered("NRSTEPS", s), &steps, 1))
                break;
            if (!readSeries(r, key, steps, numbered("NRRESOL", s), numbered("STEPSK", s),
                            [s](int k) { return "STEPS" + std::to_string(k) + "NR" + std::to_string(s); },
                            series))
                break;
        }
    }

    return std::make_shared<TLayout>(
        topic, guiName, nrDev, colorModel, nrSpa, true, 0, automatic, pdfFiles, pdfFolder, types,
        hasSpectro ? spectro.c_str() : nullptr, hasMeasMode ? measMode.c_str() : nullptr, height, width,
        std::make_pair(version[0], version[1]), hires, series.count > 0 ? series.count : -1, series.keys,
        series.nrSteps, series.nrResol, series.values, gradSteps, inkSet, nrPatches, patches,
        std::vector<double>(), nullptr, info.get());
}

int ReadCalibrationLayouts(const char* path, const std::string& pdfFolder,
                           std::vector<std::shared_ptr<TLayout>>& layouts, int* calibResVersion)
{
    if (!path)
        return -1;
    TCacheFile file(path, 0, true);
    if (file.GetError() != 0)
        return -1;
    for (int first = 1;; first = 0) {
        std::shared_ptr<TLayout> layout = ReadResourceLayout(file, first, pdfFolder, calibResVersion);
        if (!layout)
            break;
        layouts.push_back(std::move(layout));
    }
    return 0;
}

int ReadCalibrationLayouts(const TCMSLibraryPtr& library, std::vector<std::shared_ptr<TLayout>>& layouts,
                           int* calibResVersion)
{
    char path[256] = {0};
    if (TCMS_SearchFile(library, path, sizeof path, "cmn", "calib", "res", false, kSearchCharacters) != 0)
        return -1;
    char folder[256] = {0};
    if (TCMS_GetPath(library, folder, sizeof folder, "tim", "", "", "r", false, kSearchCharacters) != 0)
        folder[0] = '\0';
    return ReadCalibrationLayouts(path, folder, layouts, calibResVersion);
}

} // namespace Ostrivo
