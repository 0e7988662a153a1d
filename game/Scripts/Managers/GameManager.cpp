/*
 * Starts the game: it registers the hub that other code reaches through Instance, initializes the
 * managers in a fixed order and then hands over to the loading screen. Start leads through
 * InitializeOvSDK to InitializeManagers, which sets _isInitialized and hooks up the daily reminder
 * near its end. The managers are held as references that may be empty, and an empty one is
 * skipped. Further methods serve the review request, the Facebook SDK and localized text; their
 * callbacks hold a reference to the hub, so a late one does nothing once the hub is gone.
 */
#include "game/Scripts/Managers/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/CameraManager.h"
#include "game/Scripts/Managers/DailyNotificationManager.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "game/Scripts/Managers/AnalyticsManager.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/DiamondManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/InAppNotificationManager.h"
#include "game/Scripts/Managers/LevelAddressManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/TimeManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "game/Scripts/UI/Init.h"
#include "game/Scripts/Utilities/InternetConnectionChecker.h"
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"
#include "game/Tools/Utilities.h"
#include "platform/sdk/facebook/Facebook.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/crosspromo/Flarimond.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/rating/Ardelle.h"

namespace PelliquinStudio::Scripts {

namespace {

Engine::Ref<GameManager>& HeldInstance() {
    static Engine::Ref<GameManager> instance;
    // Registered once, on the first call, because a function-local static is initialized a single
    // time; the comma expression turns the Add call into the bool that the static needs.
    static const bool registered = (OrvendellGames::Tinkwell::ResetRegistry::Add([] { GameManager::ResetForTests(); }), true);
    (void)registered;
    return instance;
}

// A manager's initializer when it exists; a manager not in the scene reads as none.
template <class T>
void InitializeIfPresent(const Engine::Ref<T>& manager, GameManager* hub) {
    if (T* m = manager.Get()) m->Initialize(hub);
}

}  // namespace

GameManager* GameManager::Instance() { return HeldInstance().Get(); }

void GameManager::Reflect(Engine::Visitor& v) {
    v.Field("UIManager", UIManager);
    v.Field("AudioManager", AudioManager);
    v.Field("CameraManager", CameraManager);
    v.Field("EventManager", EventManager);
    v.Field("LevelManager", LevelManager);
    v.Field("DiamondManager", DiamondManager);
    v.Field("AnalyticsManager", AnalyticsManager);
    v.Field("Advertisements", Advertisements);
    v.Field("RemoteConfigManager", RemoteConfigManager);
    v.Field("Inputs", Inputs);
    v.Field("LevelAddressManager", LevelAddressManager);
    v.Field("InAppNotificationManager", InAppNotificationManager);
    v.Field("SplashScreen", SplashScreen);
    v.Field("LoadingScreen", LoadingScreen);
    v.Field("DailyNotificationManager", DailyNotificationManager);
    v.Field("TimeManager", TimeManager);
    v.Field("SpecialLevelManager", SpecialLevelManager);
    v.Field("HintUtilityController", HintUtilityController);
    v.Field("LocalizationManager", LocalizationManager);
    v.Field("InternetConnectionChecker", InternetConnectionChecker);
    v.Field("TriviaQuizManager", TriviaQuizManager);
    v.Field("DecisionLevelsManager", DecisionLevelsManager);
    v.Field("TimeLevelEventController", TimeLevelEventController);
    v.Field("ThaiFont", ThaiFont);
    v.Field("GameFont", GameFont);
}

void GameManager::ResetForTests() {
    HeldInstance() = {};
    IsFirstSession = false;
}

void GameManager::Start() {
    // InitializeManagers sets _isInitialized, so a second Start changes nothing.
    if (_isInitialized) return;
    // Has to come before the managers are initialized, so that Instance already finds this hub
    // when their initializers, or code they call, ask for it.
    HeldInstance() = Engine::Ref<GameManager>(this);
    InitializeOvSDK();
}

void GameManager::InitializeOvSDK() {
    InitializeManagers();
    StartLoadingScreen();
    // Comes after the loading screen has been started and is not part of the numbered order in
    // InitializeManagers.
    InitializeIfPresent(LevelAddressManager, this);
}

void GameManager::InitializeManagers() {
    // In this order: a manager that subscribes earlier hears a signal earlier (the level flow
    // hears the start of the game before the audio does).
    InitializeIfPresent(RemoteConfigManager, this);  // 1. first, so every later manager reads the remote values
    InitializeIfPresent(LocalizationManager, this);  // 2.
    // Reads NotificationTextJson from the remote config manager while it initializes, so it cannot
    // move ahead of step 1.
    InitializeIfPresent(DailyNotificationManager, this);  // 3.
    InitializeIfPresent(EventManager, this);  // 4.
    InitializeIfPresent(SpecialLevelManager, this);  // 5.
    InitializeIfPresent(UIManager, this);  // 6.
    InitializeIfPresent(InAppNotificationManager, this);  // 7.
    InitializeIfPresent(CameraManager, this);  // 8.
    InitializeIfPresent(LevelManager, this);  // 9.
    // Its initializer takes no hub, so it cannot go through InitializeIfPresent.
    if (TriviaQuizSystem::TriviaQuizManager* trivia = TriviaQuizManager.Get()) trivia->Initialize();  // 10.
    InitializeIfPresent(AudioManager, this);  // 11.
    InitializeIfPresent(DiamondManager, this);  // 12.
    InitializeIfPresent(AnalyticsManager, this);  // 13.
    InitializeIfPresent(Advertisements, this);    // 14.
    InitializeIfPresent(HintUtilityController, this);  // 15.
    InitializeIfPresent(TimeManager, this);  // 16.
    InitializeIfPresent(TimeLevelEventController, this);  // 17.
    InitializeIfPresent(Inputs, this);  // 18.
    // Cleared after the managers have run, because AudioManager's initializer turns voice-over off
    // only while this reads 1; clearing it earlier would skip that rule at a first start in a
    // language other than English. It is a separate value from IsFirstSession, which is cleared on
    // quit.
    Data::PlayerData::FirstSession(0);
    Engine::Log::Info(kGameReady);
    _isInitialized = true;
    // The start-up chain has brought the module up already; it then only says so.
    auto& crossPromotion = OrvendellGames::FlarimondModule::Flarimond::Instance();
    crossPromotion.Initialize();
    crossPromotion.WhenReady([](OrvendellGames::Tinkwell::InitializationResult) { Engine::Log::Info(kCrossPromotionReady); });
    // The daily reminder hears application focus, bound to its own life.
    if (Scripts::DailyNotificationManager* daily = DailyNotificationManager.Get())
        Engine::Application::focusChanged.Add(daily, &Scripts::DailyNotificationManager::OnFocusStateChanged);
}

void GameManager::StartLoadingScreen() {
    Init* loading = LoadingScreen.Get();
    if (!loading) {
        // Only the loading screen is given up: the managers are initialized by now and the caller
        // goes on.
        Engine::Log::Error("GameManager: there is no loading screen to start", this);
        return;
    }
    if (Engine::Canvas* canvas = loading->LoadingCanvas()) canvas->gameObject()->SetActive(true);
    loading->StartLoading(this);
}

// Takes the first two steps of InitializeOvSDK and leaves LevelAddressManager out.
void GameManager::AfterConsent() {
    InitializeManagers();
    StartLoadingScreen();
}

bool GameManager::RequestArdelle() {
    const Scripts::RemoteConfigManager* remote = RemoteConfigManager.Get();
    // The level has to match exactly: with a requested level of 12, levels 11 and 13 both return
    // false.
    if (!remote || Data::PlayerData::CurrentLevelId() != remote->RateUsPanelRequestedLevel) return false;
    const Engine::Ref<GameManager> self(this);
    OrvendellGames::ArdelleModule::Ardelle::RequestJudgement([self] {
        if (GameManager* hub = self.Get()) hub->DismissAppReview();
    });
    // True means the request was made, not that the player has answered it.
    return true;
}

void GameManager::DismissAppReview() { Engine::Log::Info("review dismissied"); }

void GameManager::OnApplicationQuit() { Data::PlayerData::IsFirstSession(0); }

namespace {
bool AdvertiserTracking() {
    using OrvendellGames::DataUsageConsent::DataUsageConsentManager;
    // Only an explicit Yes allows tracking; every other response counts as no.
    return DataUsageConsentManager::UserConsent() == OrvendellGames::DataUsageConsent::UserResponse::Yes;
}
}  // namespace

void GameManager::InitializeFacebook() {
    auto& facebook = Platform::Sdk::Facebook::Instance();
    // This path does not call Init, so activation and the tracking flag are handled here, as
    // FBInitCallback does on the other path.
    if (facebook.IsInitialized()) {
        facebook.ActivateApp();
        Engine::Log::Info("Facebook already inited");
        facebook.SetAdvertiserTrackingEnabled(AdvertiserTracking());
        return;
    }
    Engine::Ref<GameManager> self(this);
    facebook.Init([self] {
        if (GameManager* hub = self.Get()) hub->FBInitCallback();
    });
    Engine::Log::Info("Facebook Init Started");
}

void GameManager::FBInitCallback() {
    auto& facebook = Platform::Sdk::Facebook::Instance();
    Engine::Log::Warning(std::string("Facebook Initialized : ") + (facebook.IsInitialized() ? "True" : "False"));
    // Being called back is not taken as success: activation and the tracking flag follow only when
    // the SDK reports itself initialized.
    if (!facebook.IsInitialized()) {
        Engine::Log::Error("Failed to Initialize the Facebook SDK");
        return;
    }
    facebook.ActivateApp();
    facebook.SetAdvertiserTrackingEnabled(AdvertiserTracking());
}

std::shared_ptr<Engine::Font> GameManager::FontFor(const std::string& languageCode) const {
    // The code has to equal kThaiLanguage exactly; every other language code gets GameFont.
    return languageCode == kThaiLanguage ? ThaiFont : GameFont;
}

void GameManager::ApplyLocalizedText(Engine::Text* text, const std::string& key) const {
    // The Scripts:: prefix is needed because the member of the same name hides the class inside
    // GameManager.
    const Scripts::LocalizationManager* localization = LocalizationManager.Get();
    if (!text || !localization) return;
    const std::string code = Scripts::LocalizationManager::GetActiveLanguageCode();
    text->text = localization->LocalizedText(key);
    // Shaping works on the localized string, so it has to follow the assignment above. The
    // language code is read once, so shaping and font belong to the same language.
    if (Tools::Utilities::IsRightToLeft(code)) text->text = Tools::Utilities::ShapeRightToLeft(text->text);
    text->font = FontFor(code);
}

}  // namespace PelliquinStudio::Scripts
