#pragma once
// The game scene's hub: a reference to every game manager and the two fonts, reached through
// Instance(). On its first frame (every object of the scene's root is in place and awake by
// then) it initializes the managers in one fixed order, marks the first session over, starts
// the loading screen and asks the cross-promotion module to report. Managers reach each other
// through the hub they were initialized with. Main thread.
//
// A manager that a later feature builds has its place marked below, in the declaration order
// and in InitializeManagers' order; until it exists it is not declared and is not initialized.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::TriviaQuizSystem {
class TriviaQuizManager;
}

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {
class DecisionLevelsManager;
}

namespace PelliquinStudio::Scripts {

class CameraManager;
class DailyNotificationManager;
class DiamondManager;
class EventManager;
class HintUtilityController;
class InAppNotificationManager;
class Init;
class InputController;
class InternetConnectionChecker;
class LevelAddressManager;
class AdvertisementManager;
class AnalyticsManager;
class AudioManager;
class LevelManager;
class LocalizationManager;
class RemoteConfigManager;
class SpecialLevelManager;
class TimeLevelEventController;
class TimeManager;
class UIManager;

class GameManager : public CustomBehaviour {
    PQ_COMPONENT(GameManager)
public:
    static constexpr const char* kGameReady = "Game-Ready";
    static constexpr const char* kCrossPromotionReady = "Flarimond-Ready";
    static constexpr const char* kThaiLanguage = "th";

    // The hub of the open game scene; null before its first frame and once it is gone.
    static GameManager* Instance();

    Engine::Ref<Scripts::UIManager> UIManager;
    Engine::Ref<Scripts::AudioManager> AudioManager;
    Engine::Ref<Scripts::CameraManager> CameraManager;
    Engine::Ref<Scripts::EventManager> EventManager;
    Engine::Ref<Scripts::LevelManager> LevelManager;
    Engine::Ref<Scripts::DiamondManager> DiamondManager;
    Engine::Ref<Scripts::AnalyticsManager> AnalyticsManager;
    Engine::Ref<Scripts::AdvertisementManager> Advertisements;
    Engine::Ref<Scripts::RemoteConfigManager> RemoteConfigManager;
    Engine::Ref<Scripts::InputController> Inputs;
    Engine::Ref<Scripts::LevelAddressManager> LevelAddressManager;
    Engine::Ref<Scripts::InAppNotificationManager> InAppNotificationManager;
    Engine::Ref<Engine::GameObject> SplashScreen;  // kept for content; the game does not use it
    Engine::Ref<Scripts::Init> LoadingScreen;
    Engine::Ref<Scripts::DailyNotificationManager> DailyNotificationManager;
    Engine::Ref<Scripts::TimeManager> TimeManager;
    Engine::Ref<Scripts::SpecialLevelManager> SpecialLevelManager;
    Engine::Ref<Scripts::HintUtilityController> HintUtilityController;
    Engine::Ref<Scripts::LocalizationManager> LocalizationManager;
    Engine::Ref<Scripts::InternetConnectionChecker> InternetConnectionChecker;
    Engine::Ref<TriviaQuizSystem::TriviaQuizManager> TriviaQuizManager;
    // The decision levels; it starts itself.
    Engine::Ref<DecisionLevelSystem::Scripts::DecisionLevelsManager> DecisionLevelsManager;
    Engine::Ref<Scripts::TimeLevelEventController> TimeLevelEventController;
    static inline bool IsFirstSession = false;  // not read by the game
    std::shared_ptr<Engine::Font> ThaiFont;
    std::shared_ptr<Engine::Font> GameFont;

    bool IsInitialized() const { return _isInitialized; }

    // InitializeManagers, then StartLoadingScreen, then the level loader.
    void InitializeOvSDK();
    void InitializeManagers();
    // Shows the loading screen's canvas and starts its bar.
    void StartLoadingScreen();
    void AfterConsent();
    // At the remote rating level (the current level number, already advanced past the finished
    // level) asks the rating module for a review and answers true; otherwise false.
    bool RequestArdelle();
    void DismissAppReview();
    // Start the app-events client; nothing in the game calls them.
    void InitializeFacebook();
    void FBInitCallback();

    // The Thai font for "th", the game font for every other language.
    std::shared_ptr<Engine::Font> FontFor(const std::string& languageCode) const;
    // The key's text in the active language (shaped for "ar" and "he") in the language's font.
    void ApplyLocalizedText(Engine::Text* text, const std::string& key) const;

    void Reflect(Engine::Visitor& v) override;

    static void ResetForTests();

protected:
    void Start() override;
    void OnApplicationQuit() override;

private:
    bool _isInitialized = false;
};

}  // namespace PelliquinStudio::Scripts
