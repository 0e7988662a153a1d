/*
 * Moves remote values through three maps: the server's values are copied to the fetched ones when
 * a fetch is answered, and the fetched ones become active only on Activate. Typed reads look at
 * the active map first and the defaults second, so a fetch alone changes nothing a reader sees.
 * One mutex guards the maps and the settings, and it is released before a callback runs, so a
 * callback may call back into the client.
 */
#include "platform/sdk/firebase-remote-config/FirebaseRemoteConfig.h"

#include <charconv>
#include <utility>


namespace Platform::Sdk {

FirebaseRemoteConfig& FirebaseRemoteConfig::Instance() {
    static FirebaseRemoteConfig instance;
    return instance;
}

FirebaseRemoteConfig::FirebaseRemoteConfig() : StandIn(kClientName) {}

// The whole error text must be an integer to count as the code: "8" gives 8, while "12x" parses as
// 12 but stops short of the end and so gives 0. Empty or out-of-range text also gives 0. With no
// message, the error text itself becomes the exception's message.
FirebaseException FirebaseRemoteConfig::ExceptionOf(const std::string& error, const std::string& message) {
    int code = 0;
    auto [end, ec] = std::from_chars(error.data(), error.data() + error.size(), code);
    if (ec != std::errc() || end != error.data() + error.size()) code = 0;
    return FirebaseException(code, message.empty() ? error : message);
}

void FirebaseRemoteConfig::SetConfigSettings(FirebaseConfigSettings settings, Done done, Failed failed) {
    Record("SetConfigSettings", {{"fetchTimeout", std::to_string(settings.FetchTimeoutInMilliseconds)},
                                 {"minimumFetchInterval", std::to_string(settings.MinimumFetchIntervalInMilliseconds)}});
    // The settings take effect when the success answer arrives, not when the call is made; a
    // failed or unanswered call keeps the old ones.
    Answer(
        "SetConfigSettings",
        [this, settings, done] {
            {
                // The inner scope ends the lock before done runs: the mutex is not recursive, and
                // a callback reading Settings() would lock it again.
                std::lock_guard lock(_mutex);
                _settings = settings;
            }
            if (done) done();
        },
        [failed](const Failure& f) {
            if (failed) failed(ExceptionOf(f.Error, f.Message));
        });
}

void FirebaseRemoteConfig::SetDefaults(RemoteValueMap defaults, Done done, Failed failed) {
    Record("SetDefaults", {{"count", std::to_string(defaults.size())}});
    Answer(
        "SetDefaults",
        [this, defaults = std::move(defaults), done] {
            {
                std::lock_guard lock(_mutex);
                // Replaces the whole map, so a key missing from the new defaults no longer has
                // one.
                _defaults = defaults;
            }
            if (done) done();
        },
        [failed](const Failure& f) {
            if (failed) failed(ExceptionOf(f.Error, f.Message));
        });
}

void FirebaseRemoteConfig::Fetch(Done done, Failed failed) { FetchWith({}, std::move(done), std::move(failed)); }

void FirebaseRemoteConfig::Fetch(uint64_t cacheExpirationInMilliseconds, Done done, Failed failed) {
    FetchWith({{"cacheExpiration", std::to_string(cacheExpirationInMilliseconds)}}, std::move(done), std::move(failed));
}

void FirebaseRemoteConfig::FetchWith(std::vector<std::pair<std::string, std::string>> args, Done done, Failed failed) {
    Record("Fetch", std::move(args));
    // Read once, so the limit and the time-out message agree even if the settings change while the
    // fetch is pending. The limit is passed in seconds: 1500 ms becomes 1.5.
    const uint64_t timeout = Settings().FetchTimeoutInMilliseconds;
    AnswerWithin(
        "Fetch", {}, static_cast<double>(timeout) / 1000,
        [this, done, failed](const nlohmann::json& data) {
            RemoteValueMap extra;
            std::string error;
            // Bad data fails the fetch before the fetched map is touched, so the result of an
            // earlier fetch can still be activated.
            if (!RemoteValues::FromAnswerData(data, extra, error)) {
                if (failed) failed(FirebaseException(0, "bad fetch data: " + error));
                return;
            }
            {
                std::lock_guard lock(_mutex);
                // Copies the server's values as they stand when the answer arrives, so a
                // SetServerValues made after the call still counts. The plan's values then win key
                // by key: server {a: 1} with extra {a: 2, b: 3} gives {a: 2, b: 3}, and the
                // server's own map stays unchanged.
                _fetched = _server;
                for (auto& [key, value] : extra) _fetched[key] = value;
                _hasFetched = true;
            }
            if (done) done();
        },
        [failed](const Failure& f) {
            if (failed) failed(ExceptionOf(f.Error, f.Message));
        },
        // As the client does once its fetch time-out has passed without the server's answer.
        [failed, timeout] {
            if (failed) failed(FirebaseException(0, "The fetch timed out after " + std::to_string(timeout) + " ms"));
        });
}

void FirebaseRemoteConfig::Activate(std::function<void(bool changed)> done, Failed failed) {
    Record("Activate");
    Answer(
        "Activate",
        [this, done] {
            bool changed = false;
            {
                std::lock_guard lock(_mutex);
                // Before any successful fetch, Activate still succeeds but reports no change. The
                // flag tells that case from a fetch that returned no values, which does empty the
                // active map.
                if (_hasFetched) {
                    // Compared before the copy, since afterwards the two maps are equal. A second
                    // Activate with no new fetch therefore reports false.
                    changed = _active != _fetched;
                    _active = _fetched;
                }
            }
            if (done) done(changed);
        },
        [failed](const Failure& f) {
            if (failed) failed(ExceptionOf(f.Error, f.Message));
        });
}

std::optional<std::string> FirebaseRemoteConfig::Text(const std::string& key) const {
    std::lock_guard lock(_mutex);
    // An active value hides the default even when its text does not convert; the typed getters
    // then return zero or false rather than trying the default.
    if (auto it = _active.find(key); it != _active.end()) return it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) return it->second;
    return std::nullopt;
}

bool FirebaseRemoteConfig::GetBoolean(const std::string& key) const {
    auto text = Text(key);
    return text ? RemoteValues::ToBool(*text).value_or(false) : false;
}

int64_t FirebaseRemoteConfig::GetLong(const std::string& key) const {
    auto text = Text(key);
    return text ? RemoteValues::ToLong(*text).value_or(0) : 0;
}

double FirebaseRemoteConfig::GetDouble(const std::string& key) const {
    auto text = Text(key);
    return text ? RemoteValues::ToDouble(*text).value_or(0.0) : 0.0;
}

std::string FirebaseRemoteConfig::GetString(const std::string& key) const { return Text(key).value_or(std::string()); }

void FirebaseRemoteConfig::SetServerValues(RemoteValueMap values) {
    std::lock_guard lock(_mutex);
    _server = std::move(values);
}

bool FirebaseRemoteConfig::LoadRemoteValues(const std::string& folder) {
    auto values = RemoteValues::LoadFolderFor(kClientName, folder);
    if (!values) return false;
    // An empty result counts as success but replaces nothing, so loading a folder cannot clear the
    // server's values. No lock is held here because SetServerValues takes it.
    if (!values->empty()) SetServerValues(std::move(*values));
    return true;
}

FirebaseConfigSettings FirebaseRemoteConfig::Settings() const {
    std::lock_guard lock(_mutex);
    return _settings;
}

void FirebaseRemoteConfig::OnReset() {
    std::lock_guard lock(_mutex);
    // Brings back the struct's own defaults, such as the 60000 ms fetch time-out.
    _settings = {};
    _server.clear();
    _defaults.clear();
    _fetched.clear();
    _active.clear();
    _hasFetched = false;
}

void RegisterFirebaseRemoteConfigStandIn() { FirebaseRemoteConfig::Instance(); }

}  // namespace Platform::Sdk
