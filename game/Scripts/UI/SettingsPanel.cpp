/*
 * Runs the settings switches and side buttons over a level. PlayerData holds the switch states: a
 * toggle writes its flag there, applies any immediate effect, and then redraws every switch from
 * the stored flags. Labels are refilled at start and on each language change. Button presses
 * arrive as method names in ReceiveMessage, which looks them up in a table and passes unknown ones
 * to the base panel.
 */
#include "game/Scripts/UI/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/LanguagePanel.h"
#include "game/Scripts/UI/PanelLanguage.h"
#include "platform/os/Haptics.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"

namespace PelliquinStudio::Scripts {

namespace {

using Data::PlayerData;
using OrvendellGames::DataUsageConsent::DataUsageConsentManager;

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(active);
}

// A switch's two containers: the one for its state shows.
void ShowState(const Engine::Ref<Engine::GameObject>& on, const Engine::Ref<Engine::GameObject>& off, int flag) {
    // Only turns a container on and never hides the other one, so the caller must have hidden both
    // first.
    SetActive(flag != 0 ? on : off, true);
}

}  // namespace

void SettingsPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    ListenToLanguage(this, &SettingsPanel::ChangeTextLanguage, true);
    ChangeTextLanguage();
    if (Engine::Button* button = cmpButton.Get())
        button->gameObject()->SetActive(DataUsageConsentManager::IsConsentRequiredInThisLocationFromCmp());
}

void SettingsPanel::ChangeTextLanguage() {
    // The subscription is dropped while the labels refill and taken again on the last line, so a
    // call from anywhere leaves the panel subscribed once, provided there is a localization
    // manager.
    ListenToLanguage(this, &SettingsPanel::ChangeTextLanguage, false);
    UIPanel::ChangeTextLanguage();
    // Labels and keys run in the same order, so a new label needs its key at the same position in
    // the second list.
    PopulateTexts({_settingsHeaderText.Get(), _soundText.Get(), _voiceOverText.Get(), _musicText.Get(), _hapticText.Get(),
                   _languageText.Get(), _privacyText.Get()},
                  {kHeaderKey, kSoundKey, kVoiceOverKey, kMusicKey, kHapticKey, kLanguageKey, kPrivacyKey});
    using Engine::TextAnchor;
    // One left and one right anchor for each switch label, in label order. The header, language
    // and privacy labels are not realigned here.
    LeanToRightText({_soundText.Get(), _voiceOverText.Get(), _musicText.Get(), _hapticText.Get()},
                    {TextAnchor::MiddleLeft, TextAnchor::MiddleLeft, TextAnchor::MiddleLeft, TextAnchor::MiddleLeft},
                    {TextAnchor::MiddleRight, TextAnchor::MiddleRight, TextAnchor::MiddleRight, TextAnchor::MiddleRight});
    ListenToLanguage(this, &SettingsPanel::ChangeTextLanguage, true);
}

void SettingsPanel::OpenPanel(Engine::Button*) {
    // The switches are redrawn on every opening, so a flag changed elsewhere since the last one
    // shows correctly. This class takes the input lock but does not release it.
    PopulateSettingsPanel();
    InputController::IsInputDeactivated(true);
}

void SettingsPanel::PopulateSettingsPanel() {
    // All eight containers go off first because ShowState only turns one on. Without this,
    // switching sound from 1 to 0 would show the off container while the on container was still
    // visible.
    for (const auto* container : {&_soundOnContainer, &_soundOffContainer, &_musicOnContainer, &_musicOffContainer,
                                  &_hapticOnContainer, &_hapticOffContainer, &_voiceoverSfxOnCotanier,
                                  &_voiceoverSfxOffCotanier})
        SetActive(*container, false);
    ShowState(_soundOnContainer, _soundOffContainer, PlayerData::IsSoundEnabled());
    ShowState(_musicOnContainer, _musicOffContainer, PlayerData::IsMusicEnabled());
    ShowState(_hapticOnContainer, _hapticOffContainer, PlayerData::IsHapticsEnabled());
    ShowState(_voiceoverSfxOnCotanier, _voiceoverSfxOffCotanier, PlayerData::IsVoiceOverSfxEnabled());
}

void SettingsPanel::ToggleSoundAudio() {
    PlayerData::IsSoundEnabled(PlayerData::IsSoundEnabled() != 1 ? 1 : 0);
    PopulateSettingsPanel();
}

void SettingsPanel::ToggleMusicAudio() {
    // The audio manager is optional: without it the flag and the switch still change, and only the
    // immediate stop or start of the music is skipped.
    Scripts::AudioManager* audio = GetGameManager() ? GetGameManager()->AudioManager.Get() : nullptr;
    if (PlayerData::IsMusicEnabled() == 1) {
        PlayerData::IsMusicEnabled(0);
        if (audio) audio->StopMusic();
    } else {
        // Stored before PlayMusic, so anything that reads the flag during that call already finds
        // music on.
        PlayerData::IsMusicEnabled(1);
        if (audio) audio->PlayMusic();
    }
    PopulateSettingsPanel();
}

void SettingsPanel::ToggleHaptics() {
    if (PlayerData::IsHapticsEnabled() == 1) {
        PlayerData::IsHapticsEnabled(0);
    } else {
        PlayerData::IsHapticsEnabled(1);
        // Played only after the flag is on, and only in this branch, so turning haptics off gives
        // no pulse.
        Platform::Os::Haptics::Play(Platform::Os::HapticType::MediumImpact);
    }
    PopulateSettingsPanel();
}

void SettingsPanel::ToggleVoiceOverSfx() {
    PlayerData::IsVoiceOverSfxEnabled(PlayerData::IsVoiceOverSfxEnabled() != 1 ? 1 : 0);
    PopulateSettingsPanel();
}

void SettingsPanel::OpenLanguagePanel() {
    const Scripts::UIManager* ui = GetUIManager();
    // The settings stay open underneath; without a UI manager or a language panel the press does
    // nothing.
    if (Scripts::LanguagePanel* language = ui ? ui->LanguagePanel.Get() : nullptr) language->ShowPanel();
}

void SettingsPanel::OpenPrivicyPolicy() { SetActive(_privicyPolicy, true); }

void SettingsPanel::ClosePrivicyPolicy() { SetActive(_privicyPolicy, false); }

void SettingsPanel::DisplayPrivacyPolicy() { OrvendellGames::PrivacyPolicyPopup::PrivacyPolicy::DisplayPrivacyPolicy(); }

void SettingsPanel::ClickCmpButton() { DataUsageConsentManager::ShowAdvancedConsentForm(); }

bool SettingsPanel::ReceiveMessage(std::string_view method) {
    using Operation = void (SettingsPanel::*)();
    // Names must match exactly, including case and the spelling "Privicy", because content sends
    // these strings. A new control needs an entry here.
    static constexpr std::pair<std::string_view, Operation> kBound[] = {
        {"ToggleSoundAudio", &SettingsPanel::ToggleSoundAudio},
        {"ToggleMusicAudio", &SettingsPanel::ToggleMusicAudio},
        {"ToggleHaptics", &SettingsPanel::ToggleHaptics},
        {"ToggleVoiceOverSfx", &SettingsPanel::ToggleVoiceOverSfx},
        {"TurnOffSound", &SettingsPanel::TurnOffSound},
        {"OpenLanguagePanel", &SettingsPanel::OpenLanguagePanel},
        {"OpenPrivicyPolicy", &SettingsPanel::OpenPrivicyPolicy},
        {"ClosePrivicyPolicy", &SettingsPanel::ClosePrivicyPolicy},
        {"DisplayPrivacyPolicy", &SettingsPanel::DisplayPrivacyPolicy},
        {"ClickCmpButton", &SettingsPanel::ClickCmpButton},
        {"PopulateSettingsPanel", &SettingsPanel::PopulateSettingsPanel},
    };
    for (const auto& [name, operation] : kBound)
        if (method == name) {
            (this->*operation)();
            return true;
        }
    return UIPanel::ReceiveMessage(method);
}

}  // namespace PelliquinStudio::Scripts
