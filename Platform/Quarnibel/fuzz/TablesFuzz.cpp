// Fuzz entry over the three screen tables: the input is cut at its first two NUL bytes into the
// condition, screen-set and calibration-job tables. A selector that is built is asked every
// query with every cell text and number of the input as argument; the only failure allowed is
// ScreenSelectionException.
#include <Quarnibel/HVNScreenSelector.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> cells(const std::string& text)
{
    std::set<std::string> found;
    std::string cell;
    for (char c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            found.insert(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    found.insert(cell);
    if (found.size() > 12)  // keep one input quick: the first cells in byte order
        found.erase(std::next(found.begin(), 12), found.end());
    return {found.begin(), found.end()};
}

template <class F>
void guarded(F query)
{
    try {
        query();
    } catch (const Halvic::ScreenSelectionException& e) {
        if (e.GetMessage().empty())
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile conditions("HalvicTable.tsv");
    static const TestSupport::FuzzInputFile screens("ScreenSetTable.tsv");
    static const TestSupport::FuzzInputFile patches("CalibrationJobsTable.tsv");

    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? input.find('\0', start) : std::string::npos;
        parts[i] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? input.size() : end + 1;
    }
    const TestSupport::FuzzInputFile* files[] = {&conditions, &screens, &patches};
    for (int i = 0; i < 3; ++i)
        files[i]->write(reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size());

    std::unique_ptr<Halvic::HVNScreenSelector> selector;
    try {
        selector = std::make_unique<Halvic::HVNScreenSelector>(conditions.path().string(), screens.path().string(),
                                                               patches.path().string());
    } catch (const Halvic::ScreenSelectionException& e) {
        if (e.GetMessage().empty() || e.GetDescriptionString().empty())
            std::abort();
        return 0;
    }
    const Halvic::HVNScreenSelector& s = *selector;

    const std::vector<std::string> texts = cells(input);
    std::vector<unsigned> numbers = {0, 1};
    for (const std::string& t : texts)
        if (numbers.size() < 8 && !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos)
            numbers.push_back(static_cast<unsigned>(std::stoul(t)));

    std::vector<Halvic::PrintingConditionFilterItem> filters;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        filters.push_back({texts[i], texts[i + 1]});
    guarded([&] { s.getMatchingCondition(filters); });
    guarded([&] { s.getAllAvailableScreenTechnologies(); });
    for (const std::string& a : texts) {
        guarded([&] { s.getMatchingCondition({{a, a}}); });
        guarded([&] { s.getAvailableScreenTechnologies(a); });
        guarded([&] { s.hasCalibrationJob(a); });
        guarded([&] {
            for (const std::string& type : s.getPatchTypes(a))
                for (const Halvic::PatchPosition& p : s.getPatchPositions(a, type)) {
                    s.getLabel(a, p);
                    s.getMindotValue(a, p);
                    s.getDotPopulation(a, p);
                }
        });
        for (unsigned n : numbers) {
            guarded([&] { s.getScreenGenerationParams(a, n); });
            guarded([&] { s.getLabel(a, {n, n}); });
        }
        for (const std::string& b : texts) {
            guarded([&] { s.getAvailableMinDots(a, b); });
            guarded([&] { s.getPatchPositions(a, b); });
            guarded([&] { s.getDotTechnology(a, b); });
            guarded([&] {
                for (float population : s.getDotPopulationTypes(a, b)) {
                    s.hasProtection(a, b, population);
                    Halvic::HVNScreenSelector::to_string(population);
                }
            });
            guarded([&] { s.getMindotValues(a, b); });
            for (unsigned n : numbers)
                guarded([&] { s.getScreenIDs(a, n, b); });
        }
    }
    return 0;
}
