#pragma once
// One observable pause value from the application's focus and pause events.
#include <functional>

#include "publisher/framework/SingletonBehaviour.h"
#include "publisher/framework/Subject.h"

namespace OrvendellGames::Tinkwell::Managers {

class PauseStateManager : public SingletonBehaviour<PauseStateManager> {
    PQ_COMPONENT(PauseStateManager)
public:
    static inline Utilities::Subject<bool> Paused{false};

    // Decides whether a pause or a loss of focus counts as paused. An empty getter is refused
    // with an argument error in the log (false returned) and the previous getter stays.
    bool SetExternalPauseStateGetter(std::function<bool()> externalPauseStateGetter);

    // Load-time hook, after the first scene has loaded: creates the manager with a getter that
    // always answers true.
    static void Inject();
    static void RegisterHooks();
    static void ResetForTests();

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    bool PausedNow() const;

    bool _paused = false;
    bool _lostFocus = false;
    std::function<bool()> _externalPauseStateGetter;
};

}  // namespace OrvendellGames::Tinkwell::Managers
