#include "Store.h"

#include <Bellimont/ServerProxy.h>
#include <Fylgrin/Fylgrin.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace Halvic {

// One prepared statement; values are bound, never written into the text.
class Store::Statement {
public:
    Statement(Store& store, const char* sql) : m_store(store)
    {
        if (sqlite3_prepare_v2(store.m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            store.fail();
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text)
    {
        if (sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            m_store.fail();
        return *this;
    }
    Statement& bind(int index, int value)
    {
        if (sqlite3_bind_int(m_statement, index, value) != SQLITE_OK)
            m_store.fail();
        return *this;
    }
    // True while a row is there; a constraint failure throws with the given text.
    bool step(const char* constraintMessage = "the record conflicts with a stored one")
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        if ((rc & 0xFF) == SQLITE_CONSTRAINT)
            throw HVN_ServerProxyException(m_store.withFile(constraintMessage));
        m_store.fail();
    }
    std::string text(int column) const
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }
    int integer(int column) const { return sqlite3_column_int(m_statement, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    // Ends the statement's run so that the transaction can commit.
    void finish() { sqlite3_reset(m_statement); }

private:
    Store& m_store;
    sqlite3_stmt* m_statement = nullptr;
};

// BEGIN on construction, ROLLBACK unless committed. Writers begin IMMEDIATE, taking the write
// lock at once (waiting through the busy timeout); readers begin DEFERRED and read a snapshot
// without blocking the writer.
class Store::Transaction {
public:
    enum Kind { Read, Write };
    explicit Transaction(Store& store, Kind kind = Write) : m_store(store)
    {
        store.execute(kind == Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
    }
    ~Transaction()
    {
        if (!m_done)
            sqlite3_exec(m_store.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        m_store.execute("COMMIT");
        m_done = true;
    }

private:
    Store& m_store;
    bool m_done = false;
};

// How long a call waits for another process's write lock: 30 s, or BELLIMONT_BUSY_TIMEOUT
// milliseconds (0 to 600000) where that is set.
static int busyTimeoutMilliseconds()
{
    const char* text = std::getenv("BELLIMONT_BUSY_TIMEOUT");
    if (!text || !*text)
        return 30000;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 600000)
        return 30000;
    return static_cast<int>(value);
}

Store::Store(const std::filesystem::path& file) : m_file(file)
{
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw HVN_ServerProxyException("cannot open the printing-condition store " + file.string() + ": " +
                                       message);
    }
    try {
        const int timeout = busyTimeoutMilliseconds();
        m_busyTimeout = timeout;
        sqlite3_busy_handler(m_db, &Store::waitForLock, this);
        // Two processes opening a new store at once can meet SQLITE_BUSY where SQLite calls no
        // busy handler (switching the new file to WAL); the set-up is tried again until the busy
        // timeout has passed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
        for (int attempt = 0;; ++attempt) {
            try {
                prepareSchema(file);
                break;
            } catch (const HVN_ServerProxyException&) {
                if ((m_failedCode & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(1 << std::min(attempt, 5)));
            }
        }
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

int Store::waitForLock(void* self, int calls)
{
    // SQLite's own steps of waiting, in milliseconds; the last one repeats.
    static const int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static const int kSteps = static_cast<int>(sizeof kDelays / sizeof kDelays[0]);
    auto& store = *static_cast<Store*>(self);
    if (calls == 0 && store.m_waitNotice)
        store.m_waitNotice(store.m_file.string());
    int waited = 0;
    for (int i = 0; i < calls; ++i)
        waited += kDelays[i < kSteps ? i : kSteps - 1];
    const int remaining = store.m_busyTimeout - waited;
    if (remaining <= 0)
        return 0;
    const int delay = kDelays[calls < kSteps ? calls : kSteps - 1];
    sqlite3_sleep(delay < remaining ? delay : remaining);
    return 1;
}

void Store::prepareSchema(const std::filesystem::path& file)
{
    m_failedCode = 0;
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    Transaction transaction(*this);
    Statement version(*this, "PRAGMA user_version");
    const int found = version.step() ? version.integer(0) : 0;
    version.finish();
    if (found > kSchemaVersion)
        throw HVN_ServerProxyException("the printing-condition store " + file.string() +
                                       " has schema version " + std::to_string(found) +
                                       ", newer than this program's " + std::to_string(kSchemaVersion));
    if (found < 1) {
        // Version 0: a new file.
        execute("CREATE TABLE IF NOT EXISTS records ("
                " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                " key TEXT NOT NULL UNIQUE,"
                " name TEXT NOT NULL UNIQUE,"
                " file_name TEXT NOT NULL UNIQUE,"
                " body TEXT NOT NULL)");
        execute("PRAGMA user_version=1");
    }
    transaction.commit();
}

Store::~Store()
{
    sqlite3_close(m_db);
}

void Store::execute(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

std::string Store::withFile(const std::string& reason) const
{
    return reason + " (printing-condition store " + m_file.string() + ")";
}

void Store::fail()
{
    m_failedCode = sqlite3_extended_errcode(m_db);
    throw HVN_ServerProxyException(withFile(sqlite3_errmsg(m_db)));
}

void Store::add(const std::string& key, const std::string& name, const std::string& fileName,
                const std::string& body)
{
    Transaction transaction(*this);
    Statement insert(*this, "INSERT INTO records (key, name, file_name, body) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, key).bind(2, name).bind(3, fileName).bind(4, body);
    insert.step("the printing-condition name is taken");
    insert.finish();
    transaction.commit();
}

std::optional<std::string> Store::get(const std::string& key)
{
    Transaction transaction(*this, Transaction::Read);
    Statement select(*this, "SELECT body FROM records WHERE key = ?1");
    select.bind(1, key);
    std::optional<std::string> body;
    if (select.step())
        body = select.text(0);
    select.finish();
    transaction.commit();
    return body;
}

bool Store::update(const std::string& key, const std::string& name, const std::string& fileName,
                   const std::string& body)
{
    Transaction transaction(*this);
    Statement change(*this, "UPDATE records SET name = ?2, file_name = ?3, body = ?4 WHERE key = ?1");
    change.bind(1, key).bind(2, name).bind(3, fileName).bind(4, body);
    change.step("the printing-condition name is taken");
    const bool found = sqlite3_changes(m_db) > 0;
    change.finish();
    transaction.commit();
    return found;
}

bool Store::remove(const std::string& key)
{
    Transaction transaction(*this);
    Statement erase(*this, "DELETE FROM records WHERE key = ?1");
    erase.bind(1, key);
    erase.step();
    const bool found = sqlite3_changes(m_db) > 0;
    erase.finish();
    transaction.commit();
    return found;
}

void Store::addAll(const std::vector<Row>& rows)
{
    Transaction transaction(*this);
    Statement insert(*this, "INSERT INTO records (key, name, file_name, body) VALUES (?1, ?2, ?3, ?4)");
    for (const Row& row : rows) {
        insert.bind(1, row.key).bind(2, row.name).bind(3, row.fileName).bind(4, row.body);
        insert.step(("the printing-condition name \"" + row.name + "\" or its key is taken").c_str());
        insert.finish();
    }
    transaction.commit();
}

std::vector<Store::Row> Store::allRows()
{
    Transaction transaction(*this, Transaction::Read);
    Statement select(*this, "SELECT key, name, file_name, body FROM records ORDER BY seq");
    std::vector<Row> result;
    while (select.step())
        result.push_back({select.text(0), select.text(1), select.text(2), select.text(3)});
    select.finish();
    transaction.commit();
    return result;
}

std::vector<std::string> Store::integrityCheck()
{
    Statement check(*this, "PRAGMA integrity_check");
    std::vector<std::string> lines;
    while (check.step())
        lines.push_back(check.text(0));
    check.finish();
    return lines;
}

std::vector<std::pair<std::string, std::string>> Store::rows(int first, int count)
{
    Transaction transaction(*this, Transaction::Read);
    Statement select(*this, "SELECT key, body FROM records ORDER BY seq LIMIT ?2 OFFSET ?1");
    select.bind(1, first < 0 ? 0 : first).bind(2, count < 0 ? -1 : count);
    std::vector<std::pair<std::string, std::string>> result;
    while (select.step())
        result.emplace_back(select.text(0), select.text(1));
    select.finish();
    transaction.commit();
    return result;
}

namespace {

// The texts of a JSON array that holds only strings, as SQLite's json_extract writes one (no
// blanks); false for anything else (a null of a missing member, a number), which the caller
// reads from the whole body instead. Faster than a general parser for the many short arrays of
// an overview.
bool textsOfArray(const char* json, std::size_t size, std::size_t expected, std::vector<std::string>& texts)
{
    texts.clear();
    std::size_t at = 0;
    auto hex4 = [&](std::uint32_t& value) {
        if (at + 4 > size)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = json[at++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    };
    if (at >= size || json[at++] != '[')
        return false;
    while (at < size && json[at] != ']') {
        if (!texts.empty() && json[at++] != ',')
            return false;
        if (at >= size || json[at++] != '"')
            return false;
        std::string text;
        for (;;) {
            if (at >= size)
                return false;
            const char c = json[at++];
            if (c == '"')
                break;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (at >= size)
                return false;
            const char e = json[at++];
            std::uint32_t unit = 0;
            std::u16string units;
            switch (e) {
            case '"': text += '"'; break;
            case '\\': text += '\\'; break;
            case '/': text += '/'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u':
                if (!hex4(unit))
                    return false;
                units += static_cast<char16_t>(unit);
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (at + 2 > size || json[at] != '\\' || json[at + 1] != 'u')
                        return false;
                    at += 2;
                    if (!hex4(low))
                        return false;
                    units += static_cast<char16_t>(low);
                }
                {
                    bool ok = false;
                    text += Fylgrin::toUtf8(units, &ok);
                    if (!ok)
                        return false;  // an unpaired surrogate
                }
                break;
            default: return false;
            }
        }
        texts.push_back(std::move(text));
    }
    return at + 1 == size && json[at] == ']' && texts.size() == expected;
}

}  // namespace

std::vector<Store::MemberRow> Store::memberRows(const std::vector<std::string>& members, int first, int count)
{
    // One JSON call per row: json_extract with every member's path gives a JSON array of their
    // values (json_array around a single one). Parameters 1 and 2 are the offset and limit, 3
    // onwards the paths. A body that is no JSON fails the statement.
    std::string paths;
    for (std::size_t i = 0; i < members.size(); ++i)
        paths += ", ?" + std::to_string(i + 3);
    const std::string values = members.size() == 1 ? "json_array(json_extract(body" + paths + "))"
                                                   : "json_extract(body" + paths + ")";
    const std::string sql = "SELECT key, " + (members.empty() ? std::string("'[]'") : values) +
                            " FROM records ORDER BY seq LIMIT ?2 OFFSET ?1";
    Transaction transaction(*this, Transaction::Read);
    Statement select(*this, sql.c_str());
    select.bind(1, first < 0 ? 0 : first).bind(2, count < 0 ? -1 : count);
    for (std::size_t i = 0; i < members.size(); ++i) {
        // A quoted label: the member name is taken as it stands.
        std::string quoted;
        for (const char c : members[i])
            quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        select.bind(static_cast<int>(i + 3), "$.\"" + quoted + "\"");
    }
    Statement body(*this, "SELECT body FROM records WHERE key = ?1");
    std::vector<MemberRow> result;
    while (select.step()) {
        MemberRow row;
        row.key = select.text(0);
        const std::string values = select.text(1);
        if (!textsOfArray(values.data(), values.size(), members.size(), row.texts)) {
            // A member missing or no text: the whole body, from the same snapshot.
            row.texts.clear();
            body.bind(1, row.key);
            if (body.step())
                row.body = body.text(0);
            body.finish();
            if (!row.body)
                continue;
        }
        result.push_back(std::move(row));
    }
    select.finish();
    transaction.commit();
    return result;
}

int Store::count()
{
    Transaction transaction(*this, Transaction::Read);
    Statement select(*this, "SELECT COUNT(*) FROM records");
    const int result = select.step() ? select.integer(0) : 0;
    select.finish();
    transaction.commit();
    return result;
}

bool Store::isTaken(const std::string& name, const std::string& fileName)
{
    Transaction transaction(*this, Transaction::Read);
    Statement select(*this, "SELECT 1 FROM records WHERE name = ?1 OR file_name = ?2 LIMIT 1");
    select.bind(1, name).bind(2, fileName);
    const bool taken = select.step();
    select.finish();
    transaction.commit();
    return taken;
}

} // namespace Halvic
