/*
 * Turns the application's focus and pause events into the shared Paused value. Losing focus or
 * pausing asks the installed getter whether it counts, while the opposite event publishes false
 * without asking. RegisterHooks has to run before the scene-load phase for Inject to install its
 * getter.
 */
#include "publisher/framework/PauseStateManager.h"

#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"

namespace OrvendellGames::Tinkwell::Managers {
namespace {
const bool kRegistered = (ResetRegistry::Add(&PauseStateManager::ResetForTests), true);
}  // namespace

// Paused is static and outlives the manager object, so a reset has to put it back to false
// explicitly.
void PauseStateManager::ResetForTests() { Paused.ResetForTests(false); }

bool PauseStateManager::SetExternalPauseStateGetter(std::function<bool()> externalPauseStateGetter) {
    (void)kRegistered;
    if (!externalPauseStateGetter) {
        Engine::Log::Error(
            "ArgumentNullException: You cannot set a null external pause state getter (Parameter "
            "'externalPauseStateGetter')",
            this);
        return false;
    }
    // Replaces any earlier getter, including the one from Inject; Paused keeps its value until the
    // next event.
    _externalPauseStateGetter = std::move(externalPauseStateGetter);
    return true;
}

void PauseStateManager::Inject() {
    if (auto manager = Instance()) manager->SetExternalPauseStateGetter([] { return true; });
}

void PauseStateManager::RegisterHooks() {
    Engine::LoadHooks::Register(Engine::LoadPhase::AfterSceneLoad, "PauseStateManager.Inject", &Inject);
}

// Without a getter (before the hook ran) a pause counts as paused.
bool PauseStateManager::PausedNow() const { return _externalPauseStateGetter ? _externalPauseStateGetter() : true; }

void PauseStateManager::OnApplicationFocus(bool hasFocus) {
    _lostFocus = !hasFocus;
    Paused.Value(_lostFocus ? PausedNow() : false);
}

void PauseStateManager::OnApplicationPause(bool pauseStatus) {
    _paused = pauseStatus;
    Paused.Value(_paused ? PausedNow() : false);
}

}  // namespace OrvendellGames::Tinkwell::Managers
