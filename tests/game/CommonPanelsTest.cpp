/*
 * Opens the common panels of the game scene, presses their controls through simulated input and
 * checks labels, stored flags, the level input lock and calls to outside services. PanelFixture
 * starts the localization in SetUp and builds the scene in Launch, so a test can store flags or
 * register a service between the two. Tap finds the place of a control on screen and presses
 * there, so the layout and the layers above it take part in the result. Two tables drive the
 * settings switches and the consent button; the other tests cover the language, ads, privacy and
 * main menu panels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/InputSimulator.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/Init.h"
#include "game/Tools/Utilities.h"
#include "platform/os/Haptics.h"
#include "platform/sdk/usercentrics/Usercentrics.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/localization/Globrin.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"
#include "tests/game/GameFixture.h"
#include "tests/publisher/consent/FakeConsentService.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using Engine::TextAnchor;
using OrvendellGames::DataUsageConsent::DataUsageConsentManager;
using Platform::Os::Haptics;
using Platform::Os::HapticType;

// The shipped game scene with its panels, pressed the way a player presses: a tap through the
// input at the middle of what is on screen.
class PanelFixture : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
    }
    // Returns void because the ASSERT macros need that. A failed one leaves only this method and
    // not the test that called it.
    void Launch() {
        hub = BuildGameScene();
        ASSERT_TRUE(hub);
        ui = hub->UIManager.Get();
        ASSERT_TRUE(ui->settingsPanel && ui->LanguagePanel && ui->AdsNotReadyPanel && ui->mainMenuPanel && ui->moviePanel);
        // The first level placed and the loading screen gone, so the panels are what the player sees.
        const Engine::GameObject* loading = hub->LoadingScreen->LoadingCanvas()->gameObject();
        // At most 600 frames, so a loading screen that never goes away fails the check below and
        // does not hang the run.
        for (int frame = 0; frame < 600 && loading->activeInHierarchy(); ++frame) Step(kFrame);
        ASSERT_FALSE(loading->activeInHierarchy());
    }
    SettingsPanel& Settings() const { return *ui->settingsPanel; }
    // As the HUD's settings button opens it.
    void OpenSettings() const {
        Settings().ShowPanel();
        Settings().OpenPanel(nullptr);
    }
    // A control below a panel object, by its path there.
    static Engine::GameObject* Control(const UIPanel& panel, const std::string& path) {
        // Gives null for a path that is not there; Tap asserts on it, so an object renamed in the
        // content shows up as a failed test and not as a crash.
        Engine::Transform* found = panel.transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    // Presses the centre of the control's rectangle on screen and does not call its handler, so a
    // control that is covered by something else does not get the press. Each tap uses a simulator
    // of its own.
    void Tap(Engine::GameObject* control) {
        ASSERT_TRUE(control);
        const auto* rect = control->GetComponent<Engine::RectTransform>();
        ASSERT_TRUE(rect);
        Engine::InputSimulator input;
        input.Tap(rect->ScreenRect().center());
        input.Play(kFrame);
    }
    // Being active is not enough: a panel whose alpha is below 1, as during a fade, does not count
    // as shown.
    static bool Shown(const UIPanel& panel) {
        return panel.gameObject()->activeInHierarchy() && panel.CanvasGroup()->alpha == 1.0f;
    }

    GameManager* hub = nullptr;
    // Null until Launch sets it along with hub; the test that boots the whole game has to fill in
    // both itself.
    UIManager* ui = nullptr;
};

// One switch of the settings, pressed once.
struct ToggleCase {
    std::string name;
    std::string row;  // the switch's row in the panel
    // The PlayerPrefs key of the switch.
    std::string flag;
    // The value in the preferences before the scene is built.
    int stored;
    int after;
    size_t pulses;                     // medium-impact haptic pulses the press plays
    std::optional<bool> musicPlaying;  // for the music switch: the music after the press
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

// Holds pointers to members, so one loop can look at both containers of each switch on a given
// panel. Of the two, exactly one is active at a time.
struct SwitchRow {
    std::string flag;
    Engine::Ref<Engine::GameObject> SettingsPanel::*on;
    Engine::Ref<Engine::GameObject> SettingsPanel::*off;
};
// Both the opening test and the check after a press walk this list, so a new switch needs a row
// here to be covered.
const std::vector<SwitchRow> kSwitches = {
    {"IsSoundEnabled", &SettingsPanel::_soundOnContainer, &SettingsPanel::_soundOffContainer},
    {"IsMusicEnabled", &SettingsPanel::_musicOnContainer, &SettingsPanel::_musicOffContainer},
    {"IsHapticsEnabled", &SettingsPanel::_hapticOnContainer, &SettingsPanel::_hapticOffContainer},
    {"IsVoiceOverSfxEnabled", &SettingsPanel::_voiceoverSfxOnCotanier, &SettingsPanel::_voiceoverSfxOffCotanier},
};

class SettingsToggles : public PanelFixture, public testing::WithParamInterface<ToggleCase> {
protected:
    // Every switch shows exactly the container of its stored flag.
    void ExpectSwitchesAsStored() const {
        for (const SwitchRow& row : kSwitches) {
            // A flag that was never stored reads as 1 and shows as on. Any value but 0 is on, so a
            // stored 2 shows the on container as well.
            const bool on = Engine::PlayerPrefs::GetInt(row.flag, 1) != 0;
            EXPECT_EQ((Settings().*row.on)->activeSelf(), on) << row.flag;
            EXPECT_EQ((Settings().*row.off)->activeSelf(), !on) << row.flag;
        }
    }
};

TEST_P(SettingsToggles, APressFlipsTheFlagShowsItAndActsOnIt) {
    const ToggleCase& c = GetParam();
    // Written before Launch, so the scene starts with this value and does not see it change.
    Engine::PlayerPrefs::SetInt(c.flag, c.stored);
    Launch();
    Engine::AudioSource* music = hub->AudioManager->musicAudioSource.Get();
    ASSERT_TRUE(music);
    // Gives the row that turns music off something to stop. It also runs for the other switches
    // stored as 1, where the music is not checked.
    if (c.stored == 1) hub->AudioManager->PlayMusic();
    OpenSettings();
    ExpectSwitchesAsStored();
    // The list covers more than this press, so only its growth is compared.
    const size_t pulsesBefore = Haptics::Played().size();
    Tap(Control(Settings(), c.row));
    // The default of -1 matches no expected value, so a key that is missing after the press cannot
    // pass for 0 or 1.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(c.flag, -1), c.after);
    ExpectSwitchesAsStored();
    const std::vector<HapticType> played = Haptics::Played();
    ASSERT_EQ(played.size() - pulsesBefore, c.pulses);
    if (c.pulses) {
        EXPECT_EQ(played.back(), HapticType::MediumImpact);
    }
    // Asks whether the row has an expectation at all, not whether it is true: a stored false still
    // enters the branch and demands silence.
    if (c.musicPlaying) {
        EXPECT_EQ(music->isPlaying(), *c.musicPlaying);
    }
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "the settings still hold level input";
}

// Only a stored 1 turns off. A stored 2 shows as on, yet a press writes 1, and for music and
// haptics it acts as turning on: the music plays, or one pulse is given. Turning haptics off gives
// no pulse.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsToggles,
    testing::Values(ToggleCase{"SoundOnTurnsOff", "SoundRow", "IsSoundEnabled", 1, 0, 0, {}},
                    ToggleCase{"SoundOffTurnsOn", "SoundRow", "IsSoundEnabled", 0, 1, 0, {}},
                    ToggleCase{"SoundStoredAsTwoTurnsOn", "SoundRow", "IsSoundEnabled", 2, 1, 0, {}},
                    ToggleCase{"MusicOnStopsTheMusic", "MusicRow", "IsMusicEnabled", 1, 0, 0, false},
                    ToggleCase{"MusicOffStartsTheMusic", "MusicRow", "IsMusicEnabled", 0, 1, 0, true},
                    ToggleCase{"MusicStoredAsTwoStartsTheMusic", "MusicRow", "IsMusicEnabled", 2, 1, 0, true},
                    ToggleCase{"HapticsOnTurnsOffWithoutAPulse", "HapticRow", "IsHapticsEnabled", 1, 0, 0, {}},
                    ToggleCase{"HapticsOffTurnsOnWithOnePulse", "HapticRow", "IsHapticsEnabled", 0, 1, 1, {}},
                    ToggleCase{"HapticsStoredAsTwoTurnsOnWithOnePulse", "HapticRow", "IsHapticsEnabled", 2, 1, 1, {}},
                    ToggleCase{"VoiceOverOnTurnsOff", "VoiceOverRow", "IsVoiceOverSfxEnabled", 1, 0, 0, {}},
                    ToggleCase{"VoiceOverOffTurnsOn", "VoiceOverRow", "IsVoiceOverSfxEnabled", 0, 1, 0, {}}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return info.param.name; });

using SettingsPanelTest = PanelFixture;

TEST_F(SettingsPanelTest, OpeningShowsEverySwitchAsStoredAndLocksLevelInput) {
    Launch();
    for (int flag : {0, 1}) {
        // Changes all flags without telling the panel, on the same scene for both values, so a
        // pass shows that opening reads them anew.
        for (const SwitchRow& row : kSwitches) Engine::PlayerPrefs::SetInt(row.flag, flag);
        // Releases the lock from the round before, so the check at the end proves that this
        // opening took it.
        InputController::IsInputDeactivated(false);
        OpenSettings();
        for (const SwitchRow& row : kSwitches) {
            EXPECT_EQ((Settings().*row.on)->activeSelf(), flag == 1) << row.flag << " " << flag;
            EXPECT_EQ((Settings().*row.off)->activeSelf(), flag == 0) << row.flag << " " << flag;
        }
        EXPECT_TRUE(InputController::IsInputDeactivated());
    }
}

TEST_F(SettingsPanelTest, LabelsFollowTheLanguageAndTheSwitchLabelsLeanRightForRightToLeft) {
    Launch();
    SettingsPanel& settings = Settings();
    EXPECT_EQ(settings._settingsHeaderText->text, "Settings");
    EXPECT_EQ(settings._hapticText->text, "Vibration");
    EXPECT_EQ(settings._privacyText->text, "Privacy Policy");
    // The two calls below must leave the count as it is. If each one added a listener, a single
    // language change would refresh the labels several times.
    const size_t listeners = hub->LocalizationManager->OnLanguageChanged.Count();
    settings.ChangeTextLanguage();
    settings.ChangeTextLanguage();
    EXPECT_EQ(hub->LocalizationManager->OnLanguageChanged.Count(), listeners) << "one subscription remains";
    const std::vector<Engine::Text*> switches = {settings._soundText.Get(), settings._voiceOverText.Get(),
                                                 settings._musicText.Get(), settings._hapticText.Get()};
    // Hebrew moves the switch labels to the right. Thai then has to move them back to the left and
    // change the font, and Turkish has to bring the default font back, so no setting may stick
    // from the language before.
    hub->LocalizationManager->ChangeLanguage("he");
    // Right-to-left text is put on the label already shaped, so the expected word goes through the
    // same function.
    EXPECT_EQ(settings._soundText->text, PelliquinStudio::Tools::Utilities::ShapeRightToLeft("צלילים"));
    for (Engine::Text* label : switches) EXPECT_EQ(label->alignment, TextAnchor::MiddleRight) << label->text;
    EXPECT_EQ(settings._languageText->alignment, TextAnchor::MiddleCenter) << "only the switch labels lean";
    hub->LocalizationManager->ChangeLanguage("th");
    for (Engine::Text* label : switches) EXPECT_EQ(label->alignment, TextAnchor::MiddleLeft) << label->text;
    EXPECT_EQ(settings._musicText->FontName(), "Thai");
    hub->LocalizationManager->ChangeLanguage("tr");
    EXPECT_EQ(settings._musicText->text, "Müzik");
    EXPECT_EQ(settings._musicText->FontName(), "Default");
}

// Where the consent platform says consent is required, and what the consent button does.
struct ConsentCase {
    std::string name;
    // False leaves the service out altogether, whatever it would answer.
    bool serviceRegistered;
    bool required;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class ConsentEntry : public PanelFixture, public testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentEntry, TheConsentButtonShowsOnlyWhereConsentIsRequiredDecidedOnce) {
    const ConsentCase& c = GetParam();
    auto service = std::make_shared<ConsentTest::FakeConsentService>();
    service->ConsentRequired = c.required;
    // Registered before Launch, since the scene asks for the answer while it starts.
    if (c.serviceRegistered) DataUsageConsentManager::RegisterService(service);
    Launch();
    Engine::GameObject* button = Settings().cmpButton->gameObject();
    // Both conditions are needed: in the last row the service would say yes, but it was never
    // registered, so the button stays hidden.
    const bool shown = c.serviceRegistered && c.required;
    service->ConsentRequired = !c.required;  // a later answer changes nothing for this scene
    OpenSettings();
    EXPECT_EQ(button->activeSelf(), shown);
    if (!shown) return;
    Tap(button);
    // The whole list is compared, so the press must cause this one call, and nothing may have been
    // noted before it.
    EXPECT_EQ(service->Calls, std::vector<std::string>{"ShowAdvancedConsentForm"});
}

INSTANTIATE_TEST_SUITE_P(Locations, ConsentEntry,
                         testing::Values(ConsentCase{"ConsentRequired", true, true},
                                         ConsentCase{"ConsentNotRequired", true, false},
                                         ConsentCase{"NoConsentPlatform", false, true}),
                         [](const testing::TestParamInfo<ConsentCase>& info) { return info.param.name; });

// The shipped run: the consent platform's stand-in finds the player in Germany, where consent is
// required, so the settings offer its second layer.
TEST_F(SettingsPanelTest, TheBootedGameOffersTheConsentPlatformsFormInTheSettings) {
    // Boots the whole game and not just the scene, so Launch is not used, and hub and ui are taken
    // from the running game for the helpers.
    ASSERT_TRUE(BootGame().Ok());
    ASSERT_TRUE(StepFastUntil(App::Boot::GameStarted));
    hub = GameManager::Instance();
    ui = hub->UIManager.Get();
    OpenSettings();
    Engine::GameObject* button = Settings().cmpButton->gameObject();
    ASSERT_TRUE(button->activeSelf());
    auto& platform = Platform::Sdk::Usercentrics::Instance();
    // The press is measured as a difference, so calls made during the boot do not matter.
    const size_t before = platform.Calls().Count("ShowSecondLayer");
    Tap(button);
    EXPECT_EQ(platform.Calls().Count("ShowSecondLayer"), before + 1);
}

TEST_F(SettingsPanelTest, ThePrivacyCardOpensReadsThePolicyAndCloses) {
    // Launch builds the scene without the boot, so this component type has to be registered by
    // hand before the page can be opened.
    Engine::ComponentRegistry::Register<OrvendellGames::PrivacyPolicyPopup::PrivacyPolicyView>();  // the boot's part
    Launch();
    OpenSettings();
    Engine::GameObject* card = Settings()._privicyPolicy.Get();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->activeSelf());
    Tap(Control(Settings(), "PrivacyButton"));
    EXPECT_TRUE(card->activeSelf());
    Tap(Control(Settings(), "PrivacyPolicy/ReadButton"));
    EXPECT_TRUE(OrvendellGames::PrivacyPolicyPopup::PrivacyPolicy::ActiveView().Get()) << "the privacy module's page";
    // The page is closed and a second is played before the next tap, because a page still lying
    // over the card could take the press meant for its OK button.
    OrvendellGames::PrivacyPolicyPopup::PrivacyPolicy::CloseActivePopup();
    Play(1);
    Tap(Control(Settings(), "PrivacyPolicy/OkButton"));
    EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(Shown(Settings()));
}

TEST_F(SettingsPanelTest, AChangeToAnotherLanguageTurnsVoiceOverOffOnTheOpenSettings) {
    Launch();
    OpenSettings();
    EXPECT_TRUE(Settings()._voiceoverSfxOnCotanier->activeSelf());
    // Changed while the panel is open, so the containers have to follow the flag without being
    // opened again.
    hub->LocalizationManager->ChangeLanguage("tr");
    EXPECT_EQ(PlayerData::IsVoiceOverSfxEnabled(), 0);
    EXPECT_TRUE(Settings()._voiceoverSfxOffCotanier->activeSelf());
    EXPECT_FALSE(Settings()._voiceoverSfxOnCotanier->activeSelf());
    hub->LocalizationManager->ChangeLanguage("en");
    EXPECT_TRUE(Settings()._voiceoverSfxOffCotanier->activeSelf()) << "English leaves it off";
}

using LanguagePanelTest = PanelFixture;

TEST_F(LanguagePanelTest, OpensOverTheSettingsSwitchesTheLanguageAndLeavesTheLockToTheSettings) {
    Launch();
    OpenSettings();
    LanguagePanel& language = *ui->LanguagePanel;
    Tap(Control(Settings(), "LanguageButton"));
    ASSERT_TRUE(Shown(language));
    EXPECT_EQ(language._languageHeaderText->text, "Language");
    // The choices are objects named after their language in English.
    Tap(Control(language, "Turkish"));
    EXPECT_EQ(LocalizationManager::GetActiveLanguageCode(), "tr");
    EXPECT_EQ(language._languageHeaderText->text, "Dil");
    EXPECT_EQ(language._okButtonText->text, "Tamam");
    EXPECT_EQ(Settings()._soundText->text, "Ses") << "the settings below follow";
    Tap(Control(language, "OkButton"));
    EXPECT_FALSE(Shown(language));
    // The lock was taken when the settings opened. If closing this panel released it, presses
    // could act on the level while the settings are still open.
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "the settings still hold the lock";
}

TEST_F(LanguagePanelTest, FollowsTheLanguageOnlyWhileActiveAndRefreshesWhenShown) {
    Launch();
    LanguagePanel& language = *ui->LanguagePanel;
    const size_t listeners = hub->LocalizationManager->OnLanguageChanged.Count();
    // The subscription follows the object's active state: one listener more once shown, and back
    // to the old count when switched off.
    language.ShowPanel();
    EXPECT_EQ(hub->LocalizationManager->OnLanguageChanged.Count(), listeners + 1);
    language.gameObject()->SetActive(false);
    EXPECT_EQ(hub->LocalizationManager->OnLanguageChanged.Count(), listeners);
    hub->LocalizationManager->ChangeLanguage("tr");
    // The change came while the panel was inactive, so the old text is still there, and the next
    // ShowPanel has to read the language again.
    EXPECT_EQ(language._languageHeaderText->text, "Language");
    language.ShowPanel();
    EXPECT_EQ(language._languageHeaderText->text, "Dil");
    EXPECT_TRUE(Engine::Log::Contains("thai font : Thai"));
}

TEST_F(LanguagePanelTest, EveryChoiceIsAShippedLanguageLabelledInItsOwnScript) {
    Launch();
    LanguagePanel& language = *ui->LanguagePanel;
    language.ShowPanel();
    language.FixArabicText();  // once more: still drawn once
    const auto locales = OrvendellGames::Localization::Globrin::ActiveLocales();
    ASSERT_FALSE(locales.empty());
    for (const auto& locale : locales) {
        SCOPED_TRACE(locale.code);
        // Looked up by the locale's name, so an active locale without a choice of that name in the
        // panel fails here.
        Engine::GameObject* choice = Control(language, locale.name);
        ASSERT_TRUE(choice);
        const Engine::Text* label = choice->GetComponentInChildren<Engine::Text>();
        const bool rightToLeft = PelliquinStudio::Tools::Utilities::IsRightToLeft(locale.code);
        EXPECT_EQ(label->text, rightToLeft ? PelliquinStudio::Tools::Utilities::ShapeRightToLeft(locale.nativeName)
                                           : locale.nativeName);
        // Each tap changes the active language, so the labels after it are checked under another
        // one: a choice keeps its own script whatever language is active.
        Tap(choice);
        EXPECT_EQ(LocalizationManager::GetActiveLanguageCode(), locale.code);
    }
    EXPECT_EQ(language._thaiText->FontName(), "Thai");
}

using AdsNotReadyPanelTest = PanelFixture;

TEST_F(AdsNotReadyPanelTest, AVideoThatCannotLoadOrShowBringsTheNoticeUntilItIsClosed) {
    Launch();
    AdsNotReadyPanel& notice = *ui->AdsNotReadyPanel;
    EXPECT_FALSE(notice.gameObject()->activeSelf());
    // Runs both failures through the same steps; the second round also shows that the notice can
    // come back after it was closed.
    for (void (AdvertisementManager::*failure)() :
         {&AdvertisementManager::RewardedVideoFailedToLoad, &AdvertisementManager::RewardedVideoFailedToShow}) {
        (hub->Advertisements.Get()->*failure)();
        ASSERT_TRUE(Shown(notice));
        EXPECT_TRUE(InputController::IsInputDeactivated());
        EXPECT_EQ(notice._adsNotReadyText->text, "No video is available right now. Please try again later.");
        Tap(Control(notice, "CloseButton"));
        EXPECT_FALSE(Shown(notice));
        // Closing frees level input here, as no settings panel lies below. The language panel,
        // opened over the settings, leaves the lock alone.
        EXPECT_FALSE(InputController::IsInputDeactivated());
    }
    // The notice is closed at this point and its text changes all the same, whereas the language
    // panel waits until it is shown again.
    hub->LocalizationManager->ChangeLanguage("tr");
    EXPECT_EQ(notice._adsNotReadyText->text, "Şu anda video yok. Lütfen daha sonra tekrar deneyin.");
}

// Content that lost its parts: the panels keep to what they have.
TEST_F(SettingsPanelTest, PanelsWithoutTheirAuthoredPartsStillWork) {
    Launch();
    // None of the parts the content would supply are set on these objects, so each call below has
    // to cope with references that are empty.
    auto* bare = Engine::GameObject::Create("BareSettings");
    bare->AddComponent<Engine::CanvasGroup>();
    auto* settings = bare->AddComponent<SettingsPanel>();
    settings->Initialize(ui);
    settings->OpenPanel(nullptr);
    settings->ToggleSoundAudio();
    settings->ToggleHaptics();
    settings->OpenPrivicyPolicy();
    settings->ClickCmpButton();
    // With no containers to show it, the press still has to flip the flag, here from its default
    // of 1 to 0.
    EXPECT_EQ(PlayerData::IsSoundEnabled(), 0);
    EXPECT_EQ(PlayerData::IsHapticsEnabled(), 0);
    auto* language = Engine::GameObject::Create("BareLanguage")->AddComponent<LanguagePanel>();
    language->Initialize(ui);
    language->ShowPanel();
    language->FixArabicText();
    auto* notice = Engine::GameObject::Create("BareNotice")->AddComponent<AdsNotReadyPanel>();
    notice->Initialize(ui);
    notice->ShowPanel();
    notice->HidePanel();
    EXPECT_FALSE(InputController::IsInputDeactivated());
    auto* menu = Engine::GameObject::Create("BareMenu")->AddComponent<MainMenuPanel>();
    menu->Initialize(ui);
    // Nothing is checked after this call; getting through it without a play button is the test.
    menu->StartGame();
}

using ScenePanelsTest = PanelFixture;

TEST_F(ScenePanelsTest, OnlyTheMovieLayerOpensWithTheSceneAndItTakesNoPress) {
    Launch();
    EXPECT_TRUE(Shown(*ui->moviePanel));
    EXPECT_TRUE(ui->moviePanel->GetComponentsInChildren<Engine::Graphic>().empty()) << "nothing there to catch a press";
    for (const UIPanel* hidden : std::vector<const UIPanel*>{ui->mainMenuPanel.Get(), ui->settingsPanel.Get(),
                                                             ui->LanguagePanel.Get(), ui->AdsNotReadyPanel.Get()})
        EXPECT_FALSE(hidden->gameObject()->activeSelf()) << hidden->gameObject()->name;
    // The movie layer is open and yet level input is free, so opening that layer must not take the
    // lock.
    EXPECT_FALSE(InputController::IsInputDeactivated());
}

TEST_F(ScenePanelsTest, TheMainMenusPlayButtonShowsTheHudAndClosesTheMenu) {
    Launch();
    MainMenuPanel& menu = *ui->mainMenuPanel;
    // Hidden first, so the last check proves that the press brought the HUD back.
    ui->hudPanel->HidePanel();
    menu.ShowPanel();
    EXPECT_EQ(menu.ButtonPlay->ChildText()->text, "Play");
    Tap(menu.ButtonPlay->gameObject());
    EXPECT_FALSE(Shown(menu));
    EXPECT_TRUE(Shown(*ui->hudPanel));
}

}  // namespace
