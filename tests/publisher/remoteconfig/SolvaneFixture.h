/*
 * Gives each test a newly registered module: SetUp runs the base fixture, then Register creates a
 * KindsConfig and a FakeProvider, registers both with Solvane and keeps shared pointers so the
 * test can change and inspect them. A test then maps keys to the provider, fills its values and
 * calls Initialize on the module, in that order, because the start is what asks for the values.
 * WriteCache and SavedCache open the same store, under the module's cache id, so a test can stand
 * in for an earlier run or read what the start saved.
 */
#pragma once
// The remote-configuration module on the shipped SolvaneConfig with a test configuration of every
// field kind and a fake provider registered as "FakeService".
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/data/JsonDocument.h"
#include "publisher/framework/Hollin.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/publisher/ModuleFixture.h"

namespace SolvaneTesting {

using OrvendellGames::HollinModule::Hollin;
using OrvendellGames::SolvaneModule::IRemoteSettingsService;
using OrvendellGames::SolvaneModule::RemoteFieldType;
using OrvendellGames::SolvaneModule::RemoteValue;
using OrvendellGames::SolvaneModule::Solvane;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;

// The underlying type is int, so the module's defaults carry this field as a 32-bit number.
enum class Mode { First = 0, Second = 1, Third = 2 };

struct Item {
    std::string name = "none";
    int32_t count = 0;
    void Reflect(Engine::Visitor& v) {
        v.Field("name", name);
        v.Field("count", count);
    }
};

class KindsConfig {
public:
    static constexpr std::string_view kConfigName = "KindsConfig";
    // The initial values play the asset's part; tests provide and cache other numbers, so a result
    // shows which source won.
    bool flag = false;
    int32_t count = 1;
    int64_t big = 2;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string text = "asset";
    Mode mode = Mode::First;
    std::vector<int32_t> list{1, 2};
    Item record;
    int32_t unmarked = 3;
    int32_t blankKey = 4;

    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteParser;
        using Engine::RemoteSetting;
        v.Field("flag", flag, RemoteSetting{"flag"});
        v.Field("count", count, RemoteSetting{"count"});
        v.Field("big", big, RemoteSetting{"big"});
        v.Field("ratio", ratio, RemoteSetting{"ratio"});
        v.Field("precise", precise, RemoteSetting{"precise"});
        v.Field("text", text, RemoteSetting{"text"});
        v.Field("mode", mode, RemoteSetting{"mode"});
        // A Json field travels as text: the default for this one is the string "[1,2]", parsed
        // back on load.
        v.Field("list", list, RemoteSetting{"list", false, RemoteParser::Json});
        v.Field("record", record, RemoteSetting{"record", false, RemoteParser::Json});
        v.Field("unmarked", unmarked);
        // A blank key gives no cache id of its own, so the entry is stored as
        // "KindsConfig_blankKey".
        v.Field("blankKey", blankKey, RemoteSetting{" "});
    }
};

// Three fields on one key; the middle one is the key's default. The first is of another kind, so
// the middle one's cache load fails and puts its own value in the cache.
class SharedKeyConfig {
public:
    static constexpr std::string_view kConfigName = "SharedKeyConfig";
    std::string first = "ten";
    int32_t second = 20;
    int32_t third = 30;
    void Reflect(Engine::Visitor& v) {
        v.Field("first", first, Engine::RemoteSetting{"shared"});
        v.Field("second", second, Engine::RemoteSetting{"shared", true});
        v.Field("third", third, Engine::RemoteSetting{"shared"});
    }
};

class FakeProvider : public IRemoteSettingsService {
public:
    std::map<std::string, RemoteValue> values;
    bool answerAtStart = true;
    // Read when the callbacks run, so a test must set it before the provider answers.
    InitializationResult result = InitializationResult::Initialized;
    int starts = 0;

    bool throwsAtStart = false;

    void Initialize() override {
        ++starts;
        // Throws after the start is counted but before any answer, so waiting callbacks stay
        // queued.
        if (throwsAtStart) throw std::runtime_error("provider cannot start");
        if (answerAtStart) Answer();
    }
    bool Ready() const override { return _answered && result == InitializationResult::Initialized; }
    void WhenReady(std::function<void(InitializationResult)> callback) override {
        if (_answered) callback(result);
        else _waiting.push_back(std::move(callback));
    }
    void Answer() {
        _answered = true;
        // The queue is moved out first, so a callback that calls WhenReady again cannot disturb
        // the loop; with _answered already set, it is answered at once.
        auto waiting = std::move(_waiting);
        for (auto& callback : waiting) callback(result);
    }
    // The requested kind is ignored and the stored value returned as it is, which lets a test hand
    // a field a value of the wrong kind.
    RemoteValue GetValue(RemoteFieldType, const std::string& key) override {
        if (key == "throws") throw std::runtime_error("provider fault");
        auto it = values.find(key);
        if (it != values.end()) return it->second;
        const RemoteValue* fallback = Solvane::Instance().DefaultRemoteVariables().Find(key);
        return fallback ? *fallback : RemoteValue();
    }

private:
    bool _answered = false;
    std::vector<std::function<void(InitializationResult)>> _waiting;
};

class SolvaneFixture : public ModuleTesting::ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        Register();
    }
    // What one run's load hooks do: the configuration and the provider.
    void Register() {
        config = std::make_shared<KindsConfig>();
        provider = std::make_shared<FakeProvider>();
        Solvane::RegisterConfig(config);
        Solvane::RegisterService("FakeService", provider);
    }
    // An app restart: the framework's statics go, the settings store stays.
    void Restart() {
        // Registration comes after the reset, which would otherwise drop it. Both objects are new
        // afterwards, so a test must map keys and fill the provider again.
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::Resources::ClearCache();
        Register();
    }

    static Solvane& Module() { return Solvane::Instance(); }
    static InitializationResult State() { return Module().State().Value(); }
    static void Map(const std::string& key, const std::string& providerName = "FakeService") {
        Solvane::Config()->settingProviderMap[key] = providerName;
    }
    // A cache as an earlier run saved it.
    static void WriteCache(const std::map<std::string, RemoteValue>& entries,
                           const std::string& version = Engine::Application::version) {
        auto store = Hollin::Prefs(Solvane::kCacheId);
        // Cleared first, so the store holds just the version and the given entries.
        store->storedValues.Clear();
        store->storedValues[Solvane::kVersionKey] = RemoteValue(version);
        for (auto& [id, value] : entries) store->storedValues[id] = value;
        store->Save();
    }
    // The cache as saved.
    static Hollin::StoredValues SavedCache() { return Hollin::Prefs(Solvane::kCacheId)->storedValues; }
    // Looks up by the name given in Reflect, not by remote key; an enum reads as its number.
    Engine::Json Field(const std::string& name) const { return Engine::JsonDocument::ToJsonValue(*config)[name]; }

    std::shared_ptr<KindsConfig> config;
    std::shared_ptr<FakeProvider> provider;
};

}  // namespace SolvaneTesting

namespace Platform::Nrbf {
// Placed in the value's own namespace because GoogleTest finds PrintTo by argument-dependent
// lookup.
inline void PrintTo(const Value& value, std::ostream* os) {
    *os << KindName(value.Kind()) << " " << OrvendellGames::SolvaneModule::RemoteValueText(value);
}
}  // namespace Platform::Nrbf
