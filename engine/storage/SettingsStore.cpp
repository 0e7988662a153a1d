/*
 * Keeps every value in a hash map that answers all reads, while the database is read once, by
 * Load, before the store exists. A write changes the map and lists the key in _dirty; Commit, run
 * by Save and by the destructor, replays that list in one transaction and empties it only after
 * COMMIT succeeded. Open moves a damaged file aside and loads once more. Failures travel as
 * strings, an empty one meaning success, so that they are reported after the store's mutex is
 * released.
 */
#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <bit>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "engine/storage/Files.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The mutex guards Target, which one thread may replace while another is copying it in Report.
struct Sink {
    std::mutex Mutex;
    SettingsStore::ErrorSink Target;
};

// Built on first use, so that a sink set from another file's static initializer is not lost.
Sink& ErrorSinkState() {
    static Sink sink;
    return sink;
}

// An empty string means there is nothing to tell, so callers hand over the result of Commit
// without testing it.
void Report(const std::string& error) {
    if (error.empty()) return;
    SettingsStore::ErrorSink target;
    {
        // The target is copied under the lock and called after it, so a sink may itself call
        // SetErrorSink or ReportError without a deadlock on this non-recursive mutex.
        std::lock_guard lock(ErrorSinkState().Mutex);
        target = ErrorSinkState().Target;
    }
    if (target) {
        target(error);
    } else {
        std::fprintf(stderr, "SettingsStore: %s\n", error.c_str());
    }
}

// Value kinds as stored in the "kind" column.
constexpr int64_t KindInt = 0;
// These numbers sit in every saved row, so changing one makes existing files read as another type
// or as damaged.
constexpr int64_t KindFloat = 1;
constexpr int64_t KindString = 2;

// With sqlite3_close_v2, a connection that still has unfinalized statements closes when the last
// of them goes, instead of refusing to close.
struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

// Owns one prepared statement. The constructor does not throw when SQL fails to compile, so
// callers test Prepared before stepping; finalizing the null statement of a failed prepare does
// nothing.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepared() const { return _rc; }
    sqlite3_stmt* Get() const { return _stmt; }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the step. A null
    // data pointer would bind NULL, which the table's NOT NULL columns refuse; the callers pass
    // std::string contents, which are non-null even when empty.
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text64(_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    // The view points into SQLite's own memory and ends with the next step, reset or finalize, so
    // a value that must last is copied. The text is asked for before its size, so that the size
    // counts UTF-8 bytes.
    std::string_view Text(int column) const {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(_stmt, column)))
                 : std::string_view{};
    }
    // Runs to completion; SQLITE_DONE when all went well.
    int Finish() {
        int rc;
        while ((rc = sqlite3_step(_stmt)) == SQLITE_ROW) {
        }
        // The reset lets Commit use the statement again for the next key. Bindings survive it, but
        // each use binds all the parameters its SQL names, so no old value leaks into a later row.
        sqlite3_reset(_stmt);
        return rc;
    }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc;
};

using StoredValue = std::variant<int32_t, float, std::string>;

// Floats are kept as their bit pattern: SQLite turns a NaN into NULL and may drop the sign of -0.
void BindValue(Statement& upsert, const StoredValue& value) {
    // Fills parameters 2 and 3 only; Commit has bound the key as parameter 1.
    sqlite3_stmt* s = upsert.Get();
    if (auto i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int64(s, 2, KindInt);
        sqlite3_bind_int64(s, 3, *i);
    } else if (auto f = std::get_if<float>(&value)) {
        sqlite3_bind_int64(s, 2, KindFloat);
        // 1.0f is stored as 1065353216 and -0.0f as 2147483648. Going through uint32_t keeps the
        // number from turning negative, which Load would reject.
        sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(*f));
    } else {
        sqlite3_bind_int64(s, 2, KindString);
        upsert.BindText(3, std::get<std::string>(value));
    }
}

// Describes the connection's latest error, so it has to run before any other call on that
// connection.
std::string SqlError(sqlite3* db, std::string_view step) {
    std::string message = std::string(step) + ": " + sqlite3_errmsg(db);
    std::string code = sqlite3_errstr(sqlite3_extended_errcode(db));
    // The general text is added only when it says more: "database is locked" stays as it is, while
    // "NOT NULL constraint failed: prefs.value" gains " (constraint failed)".
    return message.ends_with(code) ? message : message + " (" + code + ")";
}

// Connection and Rows are filled only for Ok, Reason only for the other two. On a problem Load's
// own handle closes as it returns, so the file is no longer open here when it gets moved.
struct Loaded {
    enum class State { Ok, Damaged, Failed } Outcome = State::Ok;
    std::string Reason;
    Db Connection;
    std::vector<std::pair<std::string, StoredValue>> Rows;
};

Loaded Problem(Loaded::State outcome, std::string reason) {
    Loaded r;
    r.Outcome = outcome;
    r.Reason = std::move(reason);
    return r;
}

// Only a file SQLite itself calls damaged is moved aside; a busy, unreadable or missing file
// may be healthy and is left alone.
Loaded SqlProblem(int rc, sqlite3* db, std::string_view step) {
    // The low byte of an extended code is its primary code: 779, a corrupt index, gives 11, which
    // is SQLITE_CORRUPT.
    int primary = rc & 0xff;
    bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return Problem(damaged ? Loaded::State::Damaged : Loaded::State::Failed, SqlError(db, step));
}

Loaded Damaged(std::string reason) {
    return Problem(Loaded::State::Damaged, std::move(reason));
}

// Answers an SQLite result code; problem is set (empty when all is well) when prefs is not the
// table this code writes: these columns, key the primary key, and a plain table, because a view
// or a trigger would turn every commit into a failure or into writes nobody asked for.
int CheckShape(sqlite3* db, std::string& problem) {
    // Key is the column's position in the primary key counted from 1, or 0 when it is not part of
    // it.
    struct Column {
        std::string_view Name, Type;
        int64_t Key;
    };
    static const std::vector<Column> columns = {{"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "", 0}};
    Statement info(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (info.Prepared() != SQLITE_OK) return info.Prepared();
    size_t i = 0;
    bool matches = true;
    int rc;
    while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW) {
        // The bound on i comes before the indexing, as a foreign table may have more columns than
        // expected. One with fewer passes every round and is caught by the count after the loop.
        matches = matches && i < columns.size() && info.Text(0) == columns[i].Name && info.Text(1) == columns[i].Type &&
                  sqlite3_column_int64(info.Get(), 2) == columns[i].Key;
        ++i;
    }
    if (rc != SQLITE_DONE) return rc;
    if (!matches || i != columns.size()) {
        problem = "table prefs has the wrong columns";
        // SQLITE_OK with a problem set tells Load that the query worked but the table is wrong,
        // which makes the file damaged rather than merely failed.
        return SQLITE_OK;
    }
    // CREATE TABLE IF NOT EXISTS also succeeds when a view has the name, so views are looked for
    // here. The comparison ignores case as SQLite's names do, and the ordering puts a view before
    // its triggers, so the view is what gets reported.
    Statement others(db,
                     "SELECT type FROM sqlite_master WHERE tbl_name = 'prefs' COLLATE NOCASE AND type IN "
                     "('view', 'trigger') ORDER BY type = 'trigger' LIMIT 1");
    if (others.Prepared() != SQLITE_OK) return others.Prepared();
    rc = sqlite3_step(others.Get());
    if (rc == SQLITE_ROW) problem = others.Text(0) == "view" ? "prefs is a view" : "table prefs has triggers";
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens, checks and reads the whole file. The order matters: the quick check precedes the first
// write to the table's schema, and the table's shape is known before its rows are read.
Loaded Load(const fs::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Ownership is taken before rc is tested, because SQLite usually hands out a handle even when
    // opening fails; it holds the error text and must be closed.
    Db db(raw);
    if (rc != SQLITE_OK) return SqlProblem(rc, db.get(), "cannot open");
    sqlite3_extended_result_codes(db.get(), 1);
    // A second process on the same file gets a moment to finish its commit before ours fails.
    sqlite3_busy_timeout(db.get(), 1000);

    if ((rc = sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return SqlProblem(rc, db.get(), "cannot switch to WAL mode");
    // Unlike WAL mode, which the file remembers, this setting belongs to the connection and is
    // needed at every open.
    if ((rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return SqlProblem(rc, db.get(), "cannot set synchronous mode");

    {
        // The statement is stepped only once, so it would keep its read transaction open; the
        // block finalizes it before the table is created.
        Statement check(db.get(), "PRAGMA quick_check");
        if ((rc = check.Prepared()) != SQLITE_OK) return SqlProblem(rc, db.get(), "quick check");
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return SqlProblem(rc, db.get(), "quick check");
        if (check.Text(0) != "ok") return Damaged("quick check: " + std::string(check.Text(0)));
    }

    // The value column has no declared type on purpose of storage: SQLite then converts nothing,
    // so the string "12" stays text and an integer stays an integer, which the typeof tests below
    // depend on.
    rc = sqlite3_exec(
        db.get(),
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value "
        "NOT NULL) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return SqlProblem(rc, db.get(), "cannot create the table");
    std::string shapeProblem;
    if ((rc = CheckShape(db.get(), shapeProblem)) != SQLITE_OK) return SqlProblem(rc, db.get(), "table shape");
    if (!shapeProblem.empty()) return Damaged(shapeProblem);

    Loaded r;
    Statement rows(db.get(), "SELECT key, kind, value, typeof(key), typeof(value) FROM prefs");
    if ((rc = rows.Prepared()) != SQLITE_OK) return SqlProblem(rc, db.get(), "cannot read");
    while ((rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
        std::string key(rows.Text(0));
        int64_t kind = sqlite3_column_int64(rows.Get(), 1);
        int64_t number = sqlite3_column_int64(rows.Get(), 2);
        // SQLite would quietly convert on reading, text "12ab" giving the number 12, so the stored
        // type is asked for and number counts only when it is an integer.
        bool isInteger = rows.Text(4) == "integer";
        if (rows.Text(3) != "text") return Damaged("a key is not text");
        // The range is tested before the cast: 3000000000 is refused instead of wrapping to
        // -1294967296.
        if (kind == KindInt && isInteger && number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max()) {
            r.Rows.emplace_back(std::move(key), static_cast<int32_t>(number));
        } else if (kind == KindFloat && isInteger && number >= 0 &&
                   number <= std::numeric_limits<uint32_t>::max()) {
            r.Rows.emplace_back(std::move(key), std::bit_cast<float>(static_cast<uint32_t>(number)));
        } else if (kind == KindString && rows.Text(4) == "text") {
            r.Rows.emplace_back(std::move(key), std::string(rows.Text(2)));
        } else {
            // One bad row condemns the whole file; skipping it would let the value silently fall
            // back to its default.
            return Damaged("bad value for key '" + key + "'");
        }
    }
    // The loop also ends on an error, and a partly read table must not pass for a complete one.
    if (rc != SQLITE_DONE) return SqlProblem(rc, db.get(), "cannot read");
    r.Connection = std::move(db);
    return r;
}

// The += of a path appends without a separator, giving "playerprefs.db-wal" rather than a file in
// a folder.
fs::path WithSuffix(fs::path path, std::string_view suffix) {
    return path += suffix;
}

// Keeps the damaged file for inspection; its log goes along under the name SQLite would look for.
Files::Result MoveAside(const fs::path& file, std::chrono::system_clock::time_point now, fs::path& aside) {
    aside = Files::AsideName(file.native(), now, [](const std::string& name) { return Files::Exists(name); });
    Files::Result r = Files::Move(file, aside);
    // SQLite would take a log left behind as belonging to the new database of the same name. It
    // may be absent, since closing the last connection normally removes it.
    if (r && Files::Exists(WithSuffix(file, "-wal")))
        r = Files::Move(WithSuffix(file, "-wal"), WithSuffix(aside, "-wal"));
    // This file is only an index into the log, which SQLite can rebuild, so no data goes with it.
    if (r) r = Files::Delete(WithSuffix(file, "-shm"));
    return r;
}

}  // namespace

void SettingsStore::ReportError(const std::string& error) {
    Report(error);
}

void SettingsStore::SetErrorSink(ErrorSink target) {
    std::lock_guard lock(ErrorSinkState().Mutex);
    ErrorSinkState().Target = std::move(target);
}

SettingsStore::SettingsStore() = default;

// Takes over db, which the destructor closes. The loaded entries start with Dirty false, so a
// commit without changes has nothing to write.
SettingsStore::SettingsStore(sqlite3* db, fs::path file, std::vector<std::pair<std::string, Value>> rows)
    : _db(db), _file(std::move(file)) {
    _values.reserve(rows.size());
    for (auto& [key, value] : rows) _values.emplace(std::move(key), Entry{std::move(value)});
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file,
                                                   std::chrono::system_clock::time_point now) {
    Loaded loaded = Load(file);
    if (loaded.Outcome == Loaded::State::Damaged) {
        loaded.Connection.reset();
        fs::path aside;
        Files::Result moved = MoveAside(file, now, aside);
        if (!moved) {
            Report("settings file '" + file.string() + "' is damaged (" + loaded.Reason +
                   ") and cannot be moved aside: " + moved.Error);
            return nullptr;
        }
        Report("settings file '" + file.string() + "' is damaged (" + loaded.Reason + "); moved it to '" +
               aside.string() + "' and starting empty");
        // The second load is the last: if it reports damage again, the test below answers null
        // instead of looping.
        loaded = Load(file);
    }
    if (loaded.Outcome != Loaded::State::Ok) {
        Report("cannot open settings file '" + file.string() + "': " + loaded.Reason);
        return nullptr;
    }
    return std::unique_ptr<SettingsStore>(
        new SettingsStore(loaded.Connection.release(), file, std::move(loaded.Rows)));
}

SettingsStore::~SettingsStore() {
    // The commit must precede the close. A failure here can only be reported, as the pending
    // changes end with the store.
    Report(Commit());
    sqlite3_close_v2(_db);
}

template <class T>
T SettingsStore::Get(std::string_view key, T defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end() || !it->second.Current) return defaultValue;
    // get_if is null for another type and nothing is converted: after SetInt("volume", 3),
    // GetFloat("volume", 1.0f) answers 1.0f.
    const T* value = std::get_if<T>(&*it->second.Current);
    return value ? *value : defaultValue;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return Get(key, defaultValue);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return Get(key, defaultValue);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Get(key, std::string(defaultValue));
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    // An entry without a value is a deletion waiting for its commit and counts as absent.
    return it != _values.end() && it->second.Current;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    Put(key, Value(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    Put(key, Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::in_place_type<std::string>, value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    Put(key, std::nullopt);
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    // _dirty points into this map, so both are emptied under the same lock. A key set afterwards
    // is listed anew and written after the table is cleared: set a, DeleteAll, set b, Save leaves
    // only b.
    _values.clear();
    if (!_db) return;
    _dirty.clear();
    _clearAll = true;
}

// Shared by all writes; no value means delete. The key is marked here and written by the next
// commit.
void SettingsStore::Put(std::string_view key, std::optional<Value> value) {
    std::string error;
    {
        std::lock_guard lock(_mutex);
        auto text = value ? std::get_if<std::string>(&*value) : nullptr;
        // Only the key and a string's bytes are counted; the limit is lowered by 64 to leave room
        // for the rest of the row. Passing -1 to sqlite3_limit reads the limit without changing
        // it.
        size_t size = key.size() + (text ? text->size() : 0);
        // A row SQLite refuses would fail every later Save, so it is refused here instead.
        if (_db && size > static_cast<size_t>(sqlite3_limit(_db, SQLITE_LIMIT_LENGTH, -1)) - 64) {
            error = "value for key '" + std::string(key.substr(0, 64)) + "' is too large to store; not set";
        } else {
            auto it = _values.find(key);
            if (!_db) {
                if (value)
                    _values.insert_or_assign(std::string(key), Entry{std::move(value)});
                else if (it != _values.end())
                    _values.erase(it);
            } else if (value || it != _values.end()) {  // an absent key has no row to delete
                // Adding may rehash the map, which ends iterators but not the element pointers in
                // _dirty, so the iterator is taken from the result.
                if (it == _values.end()) it = _values.emplace(std::string(key), Entry{}).first;
                it->second.Current = std::move(value);
                // A key is listed once however often it changes, so five sets before a Save write
                // one row with the last value.
                if (!it->second.Dirty) {
                    it->second.Dirty = true;
                    _dirty.push_back(&*it);
                }
            }
        }
    }
    // Outside the lock, so a sink may call back into this store.
    Report(error);
}

bool SettingsStore::Save() {
    if (!IsPersistent()) return false;
    std::string error = Commit();
    Report(error);
    // With nothing pending Commit answers an empty string, so this is true without a transaction.
    return error.empty();
}

std::string SettingsStore::Commit() {
    std::lock_guard lock(_mutex);
    if (!_db || (_dirty.empty() && !_clearAll)) return {};

    std::string failure = "cannot save '" + _file.string() + "'";
    // All three are prepared before BEGIN, so a failure here leaves no transaction to roll back.
    Statement clear(_db, "DELETE FROM prefs");
    Statement upsert(_db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    Statement remove(_db, "DELETE FROM prefs WHERE key = ?1");
    for (const Statement* s : {&clear, &upsert, &remove})
        if (s->Prepared() != SQLITE_OK) return SqlError(_db, failure);
    // IMMEDIATE takes the write lock now, so waiting for another process happens here and not
    // halfway through the changes.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return SqlError(_db, failure);

    bool ok = !_clearAll || clear.Finish() == SQLITE_DONE;
    for (size_t i = 0; ok && i < _dirty.size(); ++i) {
        const auto& [key, entry] = *_dirty[i];
        // A key set and deleted between two commits gets here without a row in the table; deleting
        // nothing still ends in SQLITE_DONE.
        Statement& statement = entry.Current ? upsert : remove;
        statement.BindText(1, key);
        if (entry.Current) BindValue(upsert, *entry.Current);
        ok = statement.Finish() == SQLITE_DONE;
    }
    if (ok) ok = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // The text is fetched first because ROLLBACK would replace the connection's error. _dirty
        // and _clearAll stay untouched, so the next commit repeats everything.
        std::string error = SqlError(_db, failure);
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }
    // Only now is the file known to match the map, so marks are cleared and deleted entries
    // dropped. Their pointers dangle until _dirty is cleared below.
    for (Values::value_type* changed : _dirty) {
        changed->second.Dirty = false;
        if (!changed->second.Current) _values.erase(std::string(changed->first));  // a copy: the key goes with it
    }
    _dirty.clear();
    _clearAll = false;
    return {};
}

}  // namespace Engine
