// The text tables the demo installation ships in more than one language: a table shipped in
// another language than English is complete, holding exactly the keys of the English table of
// that name, each with the same placeholders, markup and blanks at its ends. Pendra's string
// tables (data/resources/localized/<language>/<table>.res) and Babblor's domains
// (data/babblor/<domain>.<language>.json beside the English <domain>.json).
#include <Rodaven/Rodaven.h>

#include <TestSupport/Files.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Table = std::map<std::string, std::string>;

// The items of the topic "Strings" as the resource reader gives them (the first of a key that
// occurs twice wins, as the look-ups do). Fails when the file does not read or when the reader
// finds fewer entries than the file has lines of the form "key" = "text".
Table readTable(const fs::path& file)
{
    Table table;
    int status = 0;
    rdb_db* db = rdb_open_push(file.c_str(), &status);
    if (!db) {
        ADD_FAILURE() << file << " does not read (" << status << ")";
        return table;
    }
    char* item = nullptr;
    char* value = nullptr;
    int items = 0;
    for (int i = 0; rdb_list_item(db, "Strings", i, &item, &value); ++i, ++items)
        table.emplace(item, value);
    rdb_close(db);
    EXPECT_EQ(static_cast<std::size_t>(items), table.size()) << file << ": a key occurs twice";
    const std::string text = TestSupport::readFile(file);
    const std::regex entry("^\"[^\"]+\"\\s*=\\s*\"", std::regex::multiline);
    const auto lines = static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), entry), std::sregex_iterator()));
    EXPECT_EQ(items, lines) << file << ": entries the reader does not read";
    return table;
}

// The members of a domain's JSON object; fails when the file is no JSON object.
Table readDomain(const fs::path& file)
{
    Table table;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(TestSupport::readFile(file)), &error);
    if (!document.isObject()) {
        ADD_FAILURE() << file << " is no JSON object: " << error.errorString().toStdString();
        return table;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        table.emplace(it.key().toStdString(), it.value().toString().toStdString());
    return table;
}

// What a text must keep when it is translated: its printf and Qt placeholders ("%s", "%1"),
// its markup tags and the blanks at its ends (the program joins some texts to others).
std::vector<std::string> fixedParts(const std::string& text)
{
    std::vector<std::string> parts;
    static const std::regex placeholder("%(%|[-+#0]*[0-9]*(\\.[0-9]+)?(l|ll|z)?[sdiufxXeEgGcp]|L?[0-9]+)|<[^>]*>");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        parts.push_back(it->str());
    std::sort(parts.begin(), parts.end());
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    parts.push_back("leading blanks " + std::to_string(first == std::string::npos ? text.size() : first));
    parts.push_back("trailing blanks " +
                    std::to_string(last == std::string::npos ? text.size() : text.size() - 1 - last));
    return parts;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A translated table against its English one: the same keys, each with the same fixed parts.
void expectSameKeysAndParts(const Table& english, const Table& translated)
{
    for (const auto& [key, text] : english) {
        const auto it = translated.find(key);
        if (it == translated.end()) {
            ADD_FAILURE() << "missing \"" << key << "\"";
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << "\"" << key << "\" is empty";
        EXPECT_EQ(joined(fixedParts(it->second)), joined(fixedParts(text)))
            << "\"" << key << "\": \"" << it->second << "\" against \"" << text << "\"";
    }
    for (const auto& entry : translated)
        EXPECT_TRUE(english.count(entry.first)) << "\"" << entry.first << "\" is not in the English table";
}

}  // namespace

TEST(ShippedTranslations, EveryStringTableOfEveryLanguageHasTheEnglishKeysAndPlaceholders)
{
    const fs::path localized = TestSupport::dataDir() / "resources" / "localized";
    ASSERT_TRUE(fs::is_regular_file(localized / "en" / "HVNLocalizable.res"));
    std::size_t tables = 0;
    for (const auto& language : fs::directory_iterator(localized)) {
        if (!language.is_directory() || language.path().filename() == "en")
            continue;
        for (const auto& file : fs::directory_iterator(language.path())) {
            if (file.path().extension() != ".res")
                continue;
            SCOPED_TRACE(file.path().string());
            ++tables;
            const fs::path englishFile = localized / "en" / file.path().filename();
            ASSERT_TRUE(fs::is_regular_file(englishFile)) << "no English table of that name";
            expectSameKeysAndParts(readTable(englishFile), readTable(file.path()));
        }
    }
    // The demo ships German.
    EXPECT_GE(tables, 1u);
}

// A language that ships any string table ships every table the English installation has: the
// program's own and those of the libraries whose windows it shows (the measuring frames').
TEST(ShippedTranslations, EveryLanguageShipsEveryStringTable)
{
    const fs::path localized = TestSupport::dataDir() / "resources" / "localized";
    std::vector<std::string> englishTables;
    for (const auto& file : fs::directory_iterator(localized / "en"))
        if (file.path().extension() == ".res")
            englishTables.push_back(file.path().filename().string());
    EXPECT_NE(std::find(englishTables.begin(), englishTables.end(), "UbrissetLocalizable.res"), englishTables.end());
    std::size_t languages = 0;
    for (const auto& language : fs::directory_iterator(localized)) {
        if (!language.is_directory() || language.path().filename() == "en")
            continue;
        ++languages;
        for (const std::string& table : englishTables)
            EXPECT_TRUE(fs::is_regular_file(language.path() / table))
                << language.path().filename() << " lacks " << table;
    }
    EXPECT_GE(languages, 1u);
}

TEST(ShippedTranslations, EveryDomainOfEveryLanguageHasTheEnglishKeysAndPlaceholders)
{
    const fs::path folder = TestSupport::dataDir() / "babblor";
    for (const auto& file : fs::directory_iterator(folder)) {
        // "<domain>.<language>.json"; "<domain>.json" is the English one.
        const fs::path name = file.path().filename();
        if (name.extension() != ".json" || fs::path(name.stem()).extension().empty())
            continue;
        SCOPED_TRACE(file.path().string());
        const fs::path englishFile = folder / (fs::path(name.stem()).stem().string() + ".json");
        ASSERT_TRUE(fs::is_regular_file(englishFile)) << "no English domain of that name";
        expectSameKeysAndParts(readDomain(englishFile), readDomain(file.path()));
    }
    // Only English domains ship today; they read.
    EXPECT_FALSE(readDomain(folder / "Tessary.json").empty());
}

// The parts a translation keeps, on texts worked by hand.
TEST(ShippedTranslations, FixedPartsOfAText)
{
    EXPECT_EQ(joined(fixedParts("Version %s")), "%s, leading blanks 0, trailing blanks 0");
    EXPECT_EQ(joined(fixedParts(" from ")), "leading blanks 1, trailing blanks 1");
    EXPECT_EQ(joined(fixedParts("%2 of %1 at 100 %% <b>x</b>")),
              "%%, %1, %2, </b>, <b>, leading blanks 0, trailing blanks 0");
    EXPECT_EQ(joined(fixedParts("%5.1f mm, %d")), "%5.1f, %d, leading blanks 0, trailing blanks 0");
    EXPECT_NE(joined(fixedParts("Version %s")), joined(fixedParts("Version")));
}
