// Small CGATS charts for the tests of the CGATS file object.
#include "CgatsTestCharts.h"

#include <TestSupport/Files.h>

namespace BrimtalTest {

std::string chartText(const std::vector<std::pair<std::string, std::string>>& keywords,
                      const std::vector<std::string>& fields,
                      const std::vector<std::vector<std::string>>& rows)
{
    std::string text = "CGATS.17\n";
    for (const auto& [name, value] : keywords)
        text += "KEYWORD \"" + name + "\"\n" + name + " " + value + "\n";
    text += "NUMBER_OF_FIELDS " + std::to_string(fields.size()) + "\nBEGIN_DATA_FORMAT\n";
    for (const std::string& f : fields)
        text += f + " ";
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA\n";
    for (const auto& row : rows) {
        for (const std::string& v : row)
            text += v + " ";
        text += "\n";
    }
    return text + "END_DATA\n";
}

std::string writeChart(const std::filesystem::path& folder, const std::string& name, const std::string& text)
{
    const std::filesystem::path path = folder / name;
    TestSupport::writeFile(path, text);
    return path.string();
}

std::vector<std::vector<std::string>> numberedRows(int n, const std::vector<std::string>& rest)
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= n; ++i) {
        std::vector<std::string> row{std::to_string(i)};
        row.insert(row.end(), rest.begin(), rest.end());
        rows.push_back(row);
    }
    return rows;
}

std::string layoutFolder()
{
    return (TestSupport::dataDir() / "mondavel").string() + "/";
}

} // namespace BrimtalTest
