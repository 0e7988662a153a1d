#pragma once
// Int, float and string values by key, held in memory and, for a store opened on a file, in
// an SQLite database. Changes reach the file only at Save, all in one transaction.
//
// Durability: the database runs in WAL mode with synchronous=FULL, so a commit returns only
// after the log is flushed to the device. NORMAL would already survive a killed process (the
// written log sits in the kernel's cache), but it can lose the last commits on power loss or
// an OS crash; Save is rare (explicit saves, pause, quit), so the one flush per commit is cheap.
//
// Thread-safety: meant for the main thread; a mutex keeps a stray call from another thread
// from corrupting the state. Errors go to the error sink, called outside every lock.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace Engine {

class SettingsStore {
public:
    using ErrorSink = std::function<void(const std::string&)>;

    // Where error lines go (stderr by default); an empty function restores stderr.
    static void SetErrorSink(ErrorSink sink);
    // Sends one line to the error sink.
    static void ReportError(const std::string& error);

    // A store that lives in memory only; Save persists nothing and answers false.
    SettingsStore();

    // Opens or creates the database file. A damaged file (not a database, failing its quick
    // check, or holding a table of the wrong shape or bad rows) is moved aside as
    // "<file>.corrupt-<UTC time as YYYYMMDDTHHMMSS>" (now names it), an error is logged and
    // the store starts empty. Answers null, with the reason logged, when the file cannot be
    // opened for another reason (a missing folder, no access, locked by another process);
    // such a file is left as it is.
    static std::unique_ptr<SettingsStore> Open(
        const std::filesystem::path& file,
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    // Commits what is pending.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A read answers the default when the key is absent or holds a value of another type.
    // Reading never writes.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    // A write replaces the key's value whatever its type was.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits the pending changes in one transaction. On failure the error is logged, the
    // file keeps its last commit and the changes stay pending for the next Save. False, without
    // a log, for the memory-only store.
    bool Save();

    // False for the memory-only store.
    bool IsPersistent() const { return _db != nullptr; }
    const std::filesystem::path& File() const { return _file; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // A deleted key of a store on a file stays, without a value, until the commit removes its row.
    // Dirty: changed since the last commit, and listed in _dirty.
    struct Entry {
        std::optional<Value> Current;
        bool Dirty = false;
    };
    using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    SettingsStore(sqlite3* db, std::filesystem::path file, std::vector<std::pair<std::string, Value>> rows);

    template <class T>
    T Get(std::string_view key, T defaultValue) const;
    void Put(std::string_view key, std::optional<Value> value);
    std::string Commit();

    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::filesystem::path _file;
    Values _values;
    // What the next commit writes, for a store on a file: DeleteAll first, then the changed keys
    // in the order they first changed. The entries stay put (a hash map moves no element), and
    // none is erased while listed (DeleteAll empties both at once).
    bool _clearAll = false;
    std::vector<Values::value_type*> _dirty;
};

}  // namespace Engine
