#pragma once
// The encrypted key-value store. A store is a map from keys to values held in memory, loaded
// once when opened and written back whole, encrypted (Encryptor) and serialized (HollinUtils),
// when saved: as Base64 text under its id in the settings store, or as raw bytes in
// "<persistent folder>/<id>.hollin".
//
// Values: bool, the integers of 8 to 64 bits, float, double, Engine::DateTime,
// Engine::TimeSpan, std::string, a raw Platform::Nrbf::Value, and module records. A module stores its own record type by
// specializing HollinValue (next to the type):
//   template <> struct HollinModule::HollinValue<MyRecord> {
//       static Platform::Nrbf::Value ToValue(const MyRecord& r);      // a Record::Make(...) with members
//       static MyRecord FromValue(const Platform::Nrbf::Value& v);   // throw NrbfError when it does not fit
//   };
// A value is read back with the type it was written with; another type throws
// HollinInvalidTypeError (the caller's error).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Value.h"
#include "publisher/framework/Encryptor.h"
#include "publisher/framework/HollinError.h"
#include "publisher/framework/HollinUtils.h"

namespace OrvendellGames::HollinModule {

// Conversion of one stored type; the primary template covers the types a value holds directly.
template <class T>
struct HollinValue {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> ||
                      std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
                      std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, double> ||
                      std::is_same_v<T, Engine::DateTime> || std::is_same_v<T, Engine::TimeSpan> ||
                      std::is_same_v<T, std::string>,
                  "specialize HollinValue<T> to store this type");
    static Platform::Nrbf::Value ToValue(const T& value) { return Platform::Nrbf::Value(value); }
    static T FromValue(const Platform::Nrbf::Value& value) {
        if constexpr (std::is_same_v<T, std::string>)
            if (value.IsNull()) return {};
        return value.Get<T>();
    }
};

template <>
struct HollinValue<Platform::Nrbf::Value> {
    static Platform::Nrbf::Value ToValue(const Platform::Nrbf::Value& value) { return value; }
    static Platform::Nrbf::Value FromValue(const Platform::Nrbf::Value& value) { return value; }
};

class Hollin {
public:
    using StoredValues = HollinModule::StoredValues;
    using Ptr = std::shared_ptr<Hollin>;

    virtual ~Hollin() = default;
    Hollin(const Hollin&) = delete;
    Hollin& operator=(const Hollin&) = delete;

    // Settings-store backing, loaded before it returns.
    static Ptr SettingsStore(std::string id, HollinErrorHandler onError = {}, bool autosave = false);
    // The same, decoded, decrypted and deserialized on a worker thread (a BackgroundWork job that
    // the world's end waits for); the task completes on the main thread with the store. Do not
    // touch the store before then. A world that ends first never completes the task.
    static Engine::Task<Ptr> SettingsStoreAsync(std::string id, HollinErrorHandler onError = {},
                                                bool autosave = false);
    // File backing, loaded before it returns.
    static Ptr PersistentPath(std::string id, HollinErrorHandler onError = {}, bool autosave = false);

    // The names the service modules open their stores by.
    static Ptr Prefs(std::string id, HollinErrorHandler onError = {}, bool autoSave = false) {
        return SettingsStore(std::move(id), std::move(onError), autoSave);
    }
    static Engine::Task<Ptr> PrefsAsync(std::string id, HollinErrorHandler onError = {}, bool autoSave = false) {
        return SettingsStoreAsync(std::move(id), std::move(onError), autoSave);
    }

    bool Has(const std::string& key) const { return storedValues.ContainsKey(key); }

    template <class T>
    T Get(const std::string& key, T defaultValue) const {
        const Platform::Nrbf::Value* value = storedValues.Find(key);
        if (value == nullptr) return defaultValue;
        try {
            return HollinValue<T>::FromValue(*value);
        } catch (const Platform::Nrbf::NrbfError& e) {
            throw HollinInvalidTypeError("Hollin: key " + key + " holds " + Platform::Nrbf::KindName(value->Kind()) +
                                         ", not the type asked for: " + e.what());
        }
    }
    template <class T>
    T Get(const std::string& key) const {
        return Get<T>(key, T{});
    }
    std::string Get(const std::string& key, const char* defaultValue) const {
        return Get<std::string>(key, std::string(defaultValue));
    }

    template <class T>
    void Set(const std::string& key, const T& value) {
        storedValues[key] = HollinValue<T>::ToValue(value);
        if (autoSave) Save();
    }
    void Set(const std::string& key, const char* value) { Set<std::string>(key, std::string(value)); }

    // Encrypts the whole map and writes it to the backing.
    virtual void Save() = 0;

    std::string id;
    StoredValues storedValues;
    bool autoSave = false;
    HollinErrorHandler ErrorCallback;

protected:
    // Where a load reports its lines: at once, or through the main-thread dispatcher.
    enum class LogRoute { Direct, MainThread };

    Hollin(std::string id, HollinErrorHandler onError, bool autoSave);

    // Serialized and encrypted contents; no bytes (logged, CorruptedFile reported) on failure,
    // also for contents too large to read back (over HollinUtils::MaxPlaintextBytes).
    Bytes ToEncryptedBytes();
    // Replaces the map with the decrypted contents, or with an empty map (logged, CorruptedFile
    // reported, and the unreadable record marked to be kept aside before the next save). A
    // record over HollinUtils::MaxRecordBytes is refused undecrypted.
    void FromDecryptedBytes(std::span<const uint8_t> stored, LogRoute route);
    // Reports an unreadable record that never reached decryption (bad text, a file that is no
    // record, too large).
    void ReportUnreadable(const std::string& reason, LogRoute route);
    static void WriteLog(Engine::LogType type, std::string message, LogRoute route);

    // True from an unreadable load until the backing has kept the old record aside.
    bool _keepUnreadable = false;

private:
    std::optional<std::string> _passPhrase;
};

}  // namespace OrvendellGames::HollinModule
