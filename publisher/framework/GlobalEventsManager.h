#pragma once
// The system back key with the name of the popup that owns it, and the global save signal.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "publisher/framework/GameEvent.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/SingletonBehaviour.h"

namespace OrvendellGames::Tinkwell::Managers {

class GlobalEventsManager : public SingletonBehaviour<GlobalEventsManager> {
    PQ_COMPONENT(GlobalEventsManager)
public:
    static constexpr std::string_view kObjectName = "Global Events Manager";
    static std::string InstanceObjectName() { return std::string(kObjectName); }

    // Raised on quit and on every change of the pause state.
    static inline Utilities::GameEvent Save;
    // Raised with ActiveUI in each frame in which the back key goes down.
    static inline Engine::Event<std::string> OnSystemBackButtonClickedOnAndroid;

    // The popup that owns the back key, or empty; after shutdown reads empty and ignores sets.
    static std::string ActiveUI();
    static void ActiveUI(const std::string& name);
    static void SetActiveUI(const std::string& name) { ActiveUI(name); }

    // Whether the back key went down this frame; the app wires the engine input (escape) here.
    // Without one the key never goes down.
    static void SetBackKeySource(std::function<bool()> source);

    // Load-time hook, before the first scene: the one manager, on "Global Events Manager".
    static void Inject();
    static void RegisterHooks();
    static void ResetForTests();

    void Awake() override;
    void Update() override;

protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void OnPausedStateChanged(bool init, bool value);
    ::OrvendellGames::Utilities::Logger& Log();

    static inline std::function<bool()> _backKeySource;
    bool _isBackButtonPressed = false;
    std::string _activeUi;
    std::shared_ptr<::OrvendellGames::Utilities::Logger> _logger;
};

}  // namespace OrvendellGames::Tinkwell::Managers
