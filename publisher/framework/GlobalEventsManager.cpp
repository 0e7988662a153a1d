/*
 * Turns pause changes, quitting and the back key into two static events. Awake subscribes the one
 * instance to PauseStateManager, whose later changes raise Save; Update polls the key source and
 * raises the back event with the active popup's name. Awake, Update and the quit handler compare
 * this with the singleton first, so a duplicate component raises nothing from them.
 */
#include "publisher/framework/GlobalEventsManager.h"

#include "engine/core/LoadHooks.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/PauseStateManager.h"
#include "publisher/framework/ScopeExit.h"

namespace OrvendellGames::Tinkwell::Managers {
namespace {
// Initialized for its side effect: the comma expression adds the reset function to the registry,
// then yields true.
const bool kRegistered = (ResetRegistry::Add(&GlobalEventsManager::ResetForTests), true);
constexpr const char* kPausedKey = "OnPausedStateChanged";
}  // namespace

void GlobalEventsManager::ResetForTests() {
    Save.ResetForTests();
    OnSystemBackButtonClickedOnAndroid.Clear();
    _backKeySource = nullptr;
}

std::string GlobalEventsManager::ActiveUI() {
    auto manager = Instance();
    return manager ? manager->_activeUi : std::string();
}

void GlobalEventsManager::ActiveUI(const std::string& name) {
    auto manager = Instance();
    if (!manager) return;
    manager->_activeUi = name;
    if (name.empty())
        manager->Log().Debug("There is no active UI.");
    else
        manager->Log().Debug("Active UI is " + name);
}

void GlobalEventsManager::SetBackKeySource(std::function<bool()> source) {
    (void)kRegistered;
    _backKeySource = std::move(source);
}

void GlobalEventsManager::Inject() { Instance(); }

void GlobalEventsManager::RegisterHooks() {
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, "GlobalEventsManager.Inject", &Inject);
}

::OrvendellGames::Utilities::Logger& GlobalEventsManager::Log() {
    if (!_logger) _logger = ::OrvendellGames::Utilities::LogManager::GetLogger(std::string(kObjectName));
    return *_logger;
}

void GlobalEventsManager::Awake() {
    if (Instance().Get() != this) return;
    PauseStateManager::Paused.Subscribe(this, kPausedKey, [this](bool init, bool value) { OnPausedStateChanged(init, value); });
}

void GlobalEventsManager::Update() {
    if (Existing().Get() != this) return;
    _isBackButtonPressed = _backKeySource && _backKeySource();
    if (!_isBackButtonPressed) return;
    Log().Debug("Sending closing signal for " + _activeUi);
    OnSystemBackButtonClickedOnAndroid.Raise(_activeUi);
}

void GlobalEventsManager::OnPausedStateChanged(bool init, bool) {
    // A call flagged init reports no change, so it saves nothing. The new value is ignored:
    // pausing and resuming both save.
    if (init) return;
    Save.Raise();
}

void GlobalEventsManager::OnApplicationQuit() {
    // Runs the base class's quit step on leaving the function, so after the Save handlers, and
    // also when one of them throws.
    detail::ScopeExit shutDown([this] { SingletonBehaviour::OnApplicationQuit(); });
    if (Existing().Get() == this) Save.Raise();
}

void GlobalEventsManager::OnDestroy() {
    PauseStateManager::Paused.Unsubscribe(this, kPausedKey);
    SingletonBehaviour::OnDestroy();
}

}  // namespace OrvendellGames::Tinkwell::Managers
