/*
 * A routine started in Awake samples the engine's reachability and hands each sample to
 * StoreValue, which updates a static cache and raises the event only when the value differs.
 * NetworkReachability reads the same cache and fills it itself when asked before the first poll.
 */
#include "publisher/framework/InternetConnectionManager.h"

#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "publisher/framework/LogManager.h"

namespace OrvendellGames::Tinkwell::Managers {
namespace {

Reachability Poll() { return FromEngine(Engine::Application::internetReachability); }

const bool kRegistered = (ResetRegistry::Add(&InternetConnectionManager::ResetForTests), true);

}  // namespace

Reachability InternetConnectionManager::NetworkReachability() {
    (void)kRegistered;
    // An early read that fills the cache also keeps the first poll silent when it finds the same
    // value; with an empty cache the first poll raises the event.
    if (!_networkReachability) _networkReachability = Poll();
    return *_networkReachability;
}

void InternetConnectionManager::ResetForTests() {
    NetworkReachabilityChanged.Clear();
    _networkReachability.reset();
}

void InternetConnectionManager::Inject() { Instance(); }

void InternetConnectionManager::RegisterHooks() {
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, "InternetConnectionManager.Inject", &Inject);
}

void InternetConnectionManager::Awake() {
    // An instance other than the singleton stops here, without a logger or a second polling
    // routine.
    if (Instance().Get() != this) return;
    _logger = ::OrvendellGames::Utilities::LogManager::GetLogger(gameObject()->name);
    if (!_internetRoutine) _internetRoutine = Engine::StartRoutine(this, Begin());
}

Engine::Routine InternetConnectionManager::Begin() {
    while (true) {
        // A change handler that throws ends that notification, not the poll.
        try {
            StoreValue(Poll());
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Exception in a reachability change handler: ") + e.what(), this);
        } catch (...) {
            Engine::Log::Error("Exception in a reachability change handler", this);
        }
        co_await Engine::WaitForSecondsRealtime(kPollSeconds);
    }
}

void InternetConnectionManager::StoreValue(Reachability value) {
    if (_networkReachability && *_networkReachability == value) return;
    // Stored before the raise: a handler that reads NetworkReachability sees the new value, and
    // after a throwing handler the next poll does not raise the same change again.
    _networkReachability = value;
    NetworkReachabilityChanged.Raise(value);
    try {
        if (_logger) _logger->DebugFormat("Internet Reachability changed to: {0}", value);
    } catch (...) {
        // The change has been raised; a failed line is not worth more.
    }
}

}  // namespace OrvendellGames::Tinkwell::Managers
