// String tables by key and language, read through the resource database, and UTF-16 to UTF-8.
#include "Pendra/Localization.h"

#include "Pendra/Packages.h"

#include "Generation.h"

#include <Fylgrin/Fylgrin.h>
#include <Rodaven/Rodaven.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Pendra {
namespace {

const char* const kTopic = "Strings";

std::mutex languageMutex;
std::string chosenLanguage; // empty: from the environment

// "de_DE.UTF-8@euro" -> "de"; "C", "POSIX" and "" -> "".
std::string languageOf(const std::string& locale)
{
    const std::string::size_type end = locale.find_first_of("_.@");
    std::string language = locale.substr(0, end);
    for (char& c : language)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (language == "c" || language == "posix")
        return {};
    return language;
}

std::string environmentLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return languageOf(value);
    }
    return {};
}

using Table = std::unordered_map<std::string, std::u16string>;

// Every table read, by file; a table that cannot be read is kept as empty, so that a missing
// translation costs one look at the disk.
std::mutex tableMutex;
std::map<std::filesystem::path, std::shared_ptr<const Table>> tables;

std::shared_ptr<const Table> tableAt(const std::filesystem::path& file)
{
    std::lock_guard<std::mutex> lock(tableMutex);
    auto& entry = tables[file];
    if (entry)
        return entry;
    auto table = std::make_shared<Table>();
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        int status = 0;
        if (rdb_db* db = rdb_open_push(file.c_str(), &status)) {
            char* item = nullptr;
            char* value = nullptr;
            for (int i = 0; rdb_list_item(db, kTopic, i, &item, &value); ++i) {
                bool ok = false;
                std::u16string text = Fylgrin::toUtf16(value, &ok);
                // The first of a key that occurs twice wins, as the resource look-ups do.
                if (ok)
                    table->emplace(item, std::move(text));
            }
            rdb_close(db);
        }
    }
    entry = std::move(table);
    return entry;
}

bool lookUp(const std::vector<FileSpec>& folders, const std::string& language, const std::string& key,
            const std::string& table, std::u16string& text)
{
    for (const FileSpec& folder : folders) {
        const auto strings = tableAt(folder.GetPath() / "localized" / language / (table + ".res"));
        const auto it = strings->find(key);
        if (it != strings->end()) {
            text = it->second;
            return true;
        }
    }
    return false;
}

}  // namespace

void SetLanguage(const std::string& language)
{
    {
        std::lock_guard<std::mutex> lock(languageMutex);
        chosenLanguage = languageOf(language);
    }
    NoteInstallationChange();
}

std::string GetLanguage()
{
    std::string language;
    {
        std::lock_guard<std::mutex> lock(languageMutex);
        language = chosenLanguage;
    }
    if (language.empty())
        language = environmentLanguage();
    return language.empty() ? "en" : language;
}

std::u16string GetString(const char* key, const char* table, const char* /*comment*/)
{
    const std::string keyText = key ? key : "";
    const std::string tableText = table ? table : "";
    const std::vector<FileSpec> folders = Packages::GetInstance().GetResourceFolders();
    const std::string language = GetLanguage();
    std::u16string text;
    // A table name is a plain file name; anything else finds nothing.
    if (!tableText.empty() && tableText.find('/') == std::string::npos && tableText != "." && tableText != "..") {
        if (lookUp(folders, language, keyText, tableText, text))
            return text;
        if (language != "en" && lookUp(folders, "en", keyText, tableText, text))
            return text;
    }
    return Fylgrin::toUtf16(keyText);
}

int Uni16CharToUTF8(const char16_t* text, std::size_t units, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return -1;
    std::size_t used = 0;
    auto put = [&](char32_t c) {
        char bytes[4];
        std::size_t n = 0;
        if (c < 0x80) {
            bytes[n++] = static_cast<char>(c);
        } else if (c < 0x800) {
            bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
            bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
            bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes[n++] = static_cast<char>(0xF0 | (c >> 18));
            bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        if (used + n + 1 > size)
            return false;
        for (std::size_t i = 0; i < n; ++i)
            buffer[used++] = bytes[i];
        return true;
    };
    bool fits = true;
    for (std::size_t i = 0; text && i < units && text[i] != 0 && fits; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        fits = put(c);
    }
    buffer[used] = '\0';
    return fits ? static_cast<int>(used) : -1;
}

}  // namespace Pendra
