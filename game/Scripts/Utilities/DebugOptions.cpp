/*
 * Holds one set of debug values behind a shared pointer and connects it to the panel through small
 * closures. Create builds the options and their rows, swaps them for the previous set on the panel
 * and keeps the new set as current. A row edit writes a member; a button calls a method, which
 * raises one of the static events with the stored value where the event carries one. Events and
 * current options share a single static block, so listeners can subscribe before Create has run
 * and stay subscribed when it runs again.
 */
#include "game/Scripts/Utilities/DebugOptions.h"

#include <functional>

#include "engine/data/DebugPanel.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "publisher/framework/ResetRegistry.h"

namespace PelliquinStudio::Scripts {

namespace {

// Everything static lives in this one struct, so ResetForTests has a single place to empty.
// Current is the owning pointer; the panel rows hold only weak ones.
struct Statics {
    Engine::Event<> OnLevelInvoked;
    Engine::Event<int32_t> OnOffsetSet;
    Engine::Event<float> OnIntersDelayTimeUpdated;
    Engine::Event<> OnRequestLogRemoteValues;
    Engine::Event<> OnDailyRewardCollectedByDebugger;
    std::shared_ptr<DebugOptions> Current;
};

// Built on first use, which spares callers any dependence on the order in which static objects are
// initialised. The reset hook is registered in the same step, and the static bool makes that
// happen once however often Held is called.
Statics& Held() {
    static Statics statics;
    static const bool registered = (OrvendellGames::Tinkwell::ResetRegistry::Add([] { DebugOptions::ResetForTests(); }), true);
    (void)registered;
    return statics;
}

// Makes a row's getter. The closure locks the weak pointer on each read, so it keeps nothing alive
// between reads, and it falls back to V{} once the options are gone.
template <class V>
std::function<V()> ReadOf(const std::weak_ptr<DebugOptions>& weak, V DebugOptions::*member) {
    return [weak, member] {
        auto self = weak.lock();
        return self ? (*self).*member : V{};
    };
}

// The setter matching ReadOf: a value written after the options are gone is dropped.
template <class V>
std::function<void(V)> WriteOf(const std::weak_ptr<DebugOptions>& weak, V DebugOptions::*member) {
    return [weak, member](V v) {
        if (auto self = weak.lock()) (*self).*member = v;
    };
}

}  // namespace

Engine::Event<>& DebugOptions::OnLevelInvoked() { return Held().OnLevelInvoked; }
Engine::Event<int32_t>& DebugOptions::OnOffsetSet() { return Held().OnOffsetSet; }
Engine::Event<float>& DebugOptions::OnIntersDelayTimeUpdated() { return Held().OnIntersDelayTimeUpdated; }
Engine::Event<>& DebugOptions::OnRequestLogRemoteValues() { return Held().OnRequestLogRemoteValues; }
Engine::Event<>& DebugOptions::OnDailyRewardCollectedByDebugger() { return Held().OnDailyRewardCollectedByDebugger; }

DebugOptions::DebugOptions() : LevelId(Data::PlayerData::CurrentLevelId()) {}

void DebugOptions::InvokeLevel() {
    // Stored before the event is raised, so a listener that reads CurrentLevelId already sees the
    // new level.
    Data::PlayerData::CurrentLevelId(LevelId);
    EventManager::RaiseIfHeard(OnLevelInvoked());
}

// Counts from the saved level and leaves LevelId alone. With both at 12, this saves 13 while the
// LevelId row still shows 12, and InvokeLevel afterwards goes back to 12.
void DebugOptions::NextLevel() {
    Data::PlayerData::CurrentLevelId(Data::PlayerData::CurrentLevelId() + 1);
    EventManager::RaiseIfHeard(OnLevelInvoked());
}

void DebugOptions::InvokeOffsetSet() { EventManager::RaiseIfHeard(OnOffsetSet(), OffsetValue); }
void DebugOptions::UpdateIntersDelayTime() { EventManager::RaiseIfHeard(OnIntersDelayTimeUpdated(), IntersDelayTime); }
void DebugOptions::LogRemoteValues() { EventManager::RaiseIfHeard(OnRequestLogRemoteValues()); }
void DebugOptions::CollectDailyReward() { EventManager::RaiseIfHeard(OnDailyRewardCollectedByDebugger()); }

// Rows appear in the container in the order they are added. The generic lambdas below let one
// helper serve both the int and the float members, since the member pointer decides the type.
std::shared_ptr<Engine::OptionContainer> DebugOptions::Rows(const std::weak_ptr<DebugOptions>& weak) {
    using Engine::DebugOption;
    // A row outliving its options reads 0 and does nothing.
    auto value = [weak](auto member) { return ReadOf(weak, member); };
    auto store = [weak](auto member) { return WriteOf(weak, member); };
    auto action = [weak](void (DebugOptions::*member)()) {
        return [weak, member] {
            if (auto self = weak.lock()) ((*self).*member)();
        };
    };
    auto rows = std::make_shared<Engine::OptionContainer>();
    rows->Add(DebugOption::Int("LevelId", kTestCategory, value(&DebugOptions::LevelId), store(&DebugOptions::LevelId)));
    rows->Add(DebugOption::Button("InvokeLevel", kTestCategory, action(&DebugOptions::InvokeLevel)));
    rows->Add(DebugOption::Button("NextLevel", "", action(&DebugOptions::NextLevel)));
    rows->Add(DebugOption::Int("OffsetValue", kOffsetCategory, value(&DebugOptions::OffsetValue),
                               store(&DebugOptions::OffsetValue)));
    rows->Add(DebugOption::Button("InvokeOffsetSet", kOffsetCategory, action(&DebugOptions::InvokeOffsetSet)));
    rows->Add(DebugOption::Float("IntersDelayTime", kIntersDelayCategory, value(&DebugOptions::IntersDelayTime),
                                 store(&DebugOptions::IntersDelayTime)));
    rows->Add(DebugOption::Button("UpdateIntersDelayTime", kIntersDelayCategory,
                                  action(&DebugOptions::UpdateIntersDelayTime)));
    rows->Add(DebugOption::Button("LogRemoteValues", kRemoteValuesCategory, action(&DebugOptions::LogRemoteValues)));
    rows->Add(DebugOption::Button("CollectDailyReward", kDailyRewardCategory, action(&DebugOptions::CollectDailyReward)));
    return rows;
}

void DebugOptions::Create() {
    Statics& s = Held();
    auto options = std::make_shared<DebugOptions>();
    // The options own the rows, and the rows refer back through a weak pointer; a shared one here
    // would form a cycle and neither would ever be freed.
    options->_rows = Rows(options);
    auto& panel = Engine::DebugPanel::Instance();
    // The old container has to be taken off while Current still points at its owner; after the
    // assignment below there would be no handle left to remove it by, and the panel would show two
    // sets.
    if (s.Current && s.Current->_rows) panel.RemoveContainer(s.Current->_rows);
    panel.AddContainer(options->_rows);
    s.Current = std::move(options);
}

DebugOptions* DebugOptions::Current() { return Held().Current.get(); }

// Leaves the panel itself untouched. Dropping Current releases the options, so the next Create
// finds no earlier container to remove.
void DebugOptions::ResetForTests() {
    Statics& s = Held();
    s.OnLevelInvoked.Clear();
    s.OnOffsetSet.Clear();
    s.OnIntersDelayTimeUpdated.Clear();
    s.OnRequestLogRemoteValues.Clear();
    s.OnDailyRewardCollectedByDebugger.Clear();
    s.Current.reset();
}

}  // namespace PelliquinStudio::Scripts
