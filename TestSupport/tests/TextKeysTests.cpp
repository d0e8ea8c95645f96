// Every key that a library's source looks up as a literal in the text files of Babblor (JSON
// objects data/babblor/<domain>.json) or Pendra (string tables
// data/resources/localized/en/<table>.res) has an English text there.
#include <TestSupport/Files.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// A lookup form: the call with its literal key, and the text file it reads (fixed for the
// wrappers, taken from the call otherwise).
struct LookupForm {
    const char* name;
    const char* function; // looked for first: the expression runs only on files that call it
    std::regex call;      // group 1 the key, group 2 (when the file is not fixed) the domain or table
    const char* fixed;    // the domain or table of a wrapper, else null
    bool pendra;
};

// Source files of the libraries and programs: not tests, fuzzers, benchmarks or data.
bool isLibrarySource(const fs::path& path)
{
    const std::string text = path.generic_string();
    for (const char* skipped : {"/tests/", "/fuzz/", "/bench/", "/data/"})
        if (text.find(skipped) != std::string::npos)
            return false;
    const std::string extension = path.extension().string();
    return extension == ".cpp" || extension == ".h";
}

std::set<std::string> babblorKeys(const fs::path& file)
{
    std::set<std::string> keys;
    const QByteArray bytes = QByteArray::fromStdString(TestSupport::readFile(file));
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().toString().isEmpty())
            keys.insert(it.key().toStdString());
    return keys;
}

std::set<std::string> pendraKeys(const fs::path& file)
{
    std::set<std::string> keys;
    const std::string table = TestSupport::readFile(file);
    const std::regex entry("^\"([^\"]+)\"\\s*=\\s*\"([^\"]+)\"", std::regex::multiline);
    for (std::sregex_iterator it(table.begin(), table.end(), entry), end; it != end; ++it)
        keys.insert((*it)[1]);
    return keys;
}

} // namespace

TEST(LocalizedTextKeys, EveryLiteralKeyOfEveryLibraryHasAnEnglishText)
{
    const fs::path source(HALVORN_SOURCE_DIR);
    // A literal that is only the start of a key ("hvn.field." + name) is no key.
    const LookupForm forms[] = {
        {"Pellix GetLocalizedString", "GetLocalizedString(",
         std::regex("\\bGetLocalizedString\\(\\s*\"([^\"]+)\"\\s*\\)"), "Tessary", false},
        {"Babblor::GetString", "Babblor::GetString(",
         std::regex("Babblor::GetString\\(\\s*\"([^\"]+)\"\\s*,\\s*\"([^\"]+)\""), nullptr, false},
        {"Halvorn translateKey", "translateKey(", std::regex("\\btranslateKey\\(\\s*\"([^\"]+)\"\\s*\\)"),
         "HVNLocalizable", true},
        {"Pendra::GetString", "Pendra::GetString(",
         std::regex("Pendra::GetString\\(\\s*\"([^\"]+)\"\\s*,\\s*\"([^\"]+)\""), nullptr, true},
        {"Ubrisset localText", "localText(", std::regex("\\blocalText\\(\\s*\"([^\"]+)\"\\s*\\)"),
         "UbrissetLocalizable", true},
    };
    // (Pendra?, domain or table) -> keys looked up, each with the file that looks it up.
    std::map<std::pair<bool, std::string>, std::map<std::string, std::string>> used;
    std::size_t files = 0;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        const std::string relative = "/" + fs::relative(entry.path(), source).generic_string();
        if (entry.is_directory() && (relative.rfind("/build", 0) == 0 || relative == "/.git")) {
            it.disable_recursion_pending();
            continue;
        }
        if (!entry.is_regular_file() || !isLibrarySource(relative))
            continue;
        ++files;
        const std::string text = TestSupport::readFile(entry.path());
        for (const LookupForm& form : forms) {
            if (text.find(form.function) == std::string::npos)
                continue;
            for (std::sregex_iterator m(text.begin(), text.end(), form.call), end; m != end; ++m) {
                const std::string file = form.fixed ? form.fixed : (*m)[2].str();
                used[{form.pendra, file}][(*m)[1]] = relative.substr(1) + " (" + form.name + ")";
            }
        }
    }
    EXPECT_GT(files, 500u);
    ASSERT_TRUE(used.count({false, "Tessary"}));
    ASSERT_TRUE(used.count({true, "HVNLocalizable"}));
    ASSERT_TRUE(used.count({true, "UbrissetLocalizable"}));
    std::size_t keys = 0;
    for (const auto& [where, looked] : used) {
        const fs::path file = where.first ? source / "data/resources/localized/en" / (where.second + ".res")
                                          : source / "data/babblor" / (where.second + ".json");
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::set<std::string> english = where.first ? pendraKeys(file) : babblorKeys(file);
        for (const auto& [key, user] : looked) {
            ++keys;
            EXPECT_TRUE(english.count(key)) << "\"" << key << "\" of " << user << " has no text in " << file;
        }
    }
    EXPECT_GT(keys, 30u);
}
