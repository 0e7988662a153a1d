#pragma once
// The settings over a level: the sound, music, haptics and voice-over switches (the player's
// flags, 1 on and 0 off), the language chooser, the in-scene privacy-policy card and, where the
// consent platform says consent is required at the player's location, the consent form. The HUD
// shows it, then calls OpenPanel, and closes it by deactivating its object. Content binds the
// switches to "ToggleSoundAudio", "ToggleMusicAudio", "ToggleHaptics" and "ToggleVoiceOverSfx",
// the other buttons to "OpenLanguagePanel", "OpenPrivicyPolicy", "ClosePrivicyPolicy",
// "DisplayPrivacyPolicy" and "ClickCmpButton". Main thread.
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class SettingsPanel : public UIPanel {
    PQ_COMPONENT(SettingsPanel)
public:
    static constexpr const char* kHeaderKey = "SETTINGS";
    static constexpr const char* kSoundKey = "SOUND";
    static constexpr const char* kVoiceOverKey = "VOICEOVER";
    static constexpr const char* kMusicKey = "MUSIC";
    static constexpr const char* kHapticKey = "HAPTIC";
    static constexpr const char* kLanguageKey = "LANGUAGE";
    static constexpr const char* kPrivacyKey = "PRIVACY_POLICY";

    Engine::Ref<Engine::Button> _settingsButton;  // not used by the panel
    Engine::Ref<Engine::GameObject> _musicOnContainer, _musicOffContainer;
    Engine::Ref<Engine::GameObject> _soundOnContainer, _soundOffContainer;
    Engine::Ref<Engine::GameObject> _hapticOnContainer, _hapticOffContainer;
    Engine::Ref<Engine::GameObject> _voiceoverSfxOnCotanier, _voiceoverSfxOffCotanier;
    Engine::Ref<Engine::GameObject> _privicyPolicy;
    Engine::Ref<Engine::Text> _settingsHeaderText, _soundText, _voiceOverText, _musicText, _hapticText,
        _languageText, _privacyText;
    Engine::Ref<Engine::Button> cmpButton;

    using UIPanel::Initialize;
    // The base, the texts (following the language), then the consent button, shown only where
    // consent is required; that is decided once, here.
    void Initialize(Scripts::UIManager* uiManager) override;
    // The seven labels; the four switch labels lean right for "ar" and "he".
    void ChangeTextLanguage() override;

    // After the HUD showed the panel: the switches as stored, and level input locked. The
    // argument is not used.
    void OpenPanel(Engine::Button* settingsButton);
    // Each switch's on container where its flag is non-zero, else its off one.
    void PopulateSettingsPanel();
    // A flag other than 1 turns on (a stored 2 counts as off); 1 turns off.
    void ToggleSoundAudio();
    // Off stops the music at once; on starts it.
    void ToggleMusicAudio();
    // Turning on plays one medium-impact pulse.
    void ToggleHaptics();
    void ToggleVoiceOverSfx();
    void TurnOffSound() {}
    void OpenLanguagePanel();
    void OpenPrivicyPolicy();
    void ClosePrivicyPolicy();
    // The privacy card's read button: the privacy module's page.
    void DisplayPrivacyPolicy();
    // The consent platform's advanced form.
    void ClickCmpButton();

    bool ReceiveMessage(std::string_view method) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("_settingsButton", _settingsButton);
        v.Field("_musicOnContainer", _musicOnContainer);
        v.Field("_musicOffContainer", _musicOffContainer);
        v.Field("_soundOnContainer", _soundOnContainer);
        v.Field("_soundOffContainer", _soundOffContainer);
        v.Field("_hapticOnContainer", _hapticOnContainer);
        v.Field("_hapticOffContainer", _hapticOffContainer);
        v.Field("_voiceoverSfxOnCotanier", _voiceoverSfxOnCotanier);
        v.Field("_voiceoverSfxOffCotanier", _voiceoverSfxOffCotanier);
        v.Field("_privicyPolicy", _privicyPolicy);
        v.Field("_settingsHeaderText", _settingsHeaderText);
        v.Field("_soundText", _soundText);
        v.Field("_voiceOverText", _voiceOverText);
        v.Field("_musicText", _musicText);
        v.Field("_hapticText", _hapticText);
        v.Field("_languageText", _languageText);
        v.Field("_privacyText", _privacyText);
        v.Field("cmpButton", cmpButton);
    }
};

}  // namespace PelliquinStudio::Scripts
