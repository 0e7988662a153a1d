/*
 * Gives each kind of game sound its own audio source and checks the player's settings before
 * playing anything. Initialize must run first: it subscribes to the hub's signals and caches the
 * setting that PlaySound reads. Delayed sounds run as routines whose handles sit in _run, where a
 * waiting one either refuses a new request (voice-over) or is replaced by it (level effect). Level
 * cues use sources built on demand for the current level and rebuilt when the level changes.
 * OnDestroy takes the subscriptions back.
 */
#include "game/Scripts/Managers/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/UIManager.h"

namespace PelliquinStudio::Scripts {
namespace {

using Data::PlayerData;

constexpr const char* kMechanicTag = "mechanic";
constexpr const char* kPlaySoundMessage = "PlaySound";

// A pressed UI button that is not a level button is the selected object: its press is no mechanic.
bool PressingAnotherButton() {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    const Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    // All three must hold to block a mechanic sound. A selected object without a Button blocks
    // nothing, and neither does a scene without an event system.
    return selected && selected->tag != kMechanicTag && selected->GetComponent<Engine::Button>();
}

}  // namespace

AudioManager* AudioManager::Current() {
    GameManager* hub = GameManager::Instance();
    return hub ? hub->AudioManager.Get() : nullptr;
}

void AudioManager::Reflect(Engine::Visitor& v) {
    v.Field("sfxAudioSource", sfxAudioSource);
    v.Field("musicAudioSource", musicAudioSource);
    v.Field("SoundClips", SoundClips);
    v.Field("_levelCompleteSFX", _levelCompleteSFX);
    v.Field("_levelVoiceOverSFX", _levelVoiceOverSFX);
    v.Field("_levelSfx", _levelSfx);
    v.Field("_mechanicAudioSource", _mechanicAudioSource);
    v.Field("_tapAudioClip", _tapAudioClip);
    v.Field("_dragAudioClip", _dragAudioClip);
    v.Field("_drawAudioClip", _drawAudioClip);
    v.Field("_eraseAudioClip", _eraseAudioClip);
    v.Field("_xrayAudioClip", _xrayAudioClip);
    v.Field("_findDifferenceAudioClip", _findDifferenceAudioClip);
    v.Field("_hiddenObjectAudioClip", _hiddenObjectAudioClip);
    v.Field("_objectFoundAudioSource", _objectFoundAudioSource);
}

void AudioManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    Subscribe(true);
    _run->isSfxEnabled = PlayerData::IsSoundEnabled() == 1;
    _run->isMusicEnabled = PlayerData::IsMusicEnabled() == 1;
    // FirstSession must still read 1 here: GameManager::InitializeManagers clears it only after
    // the managers are initialized. Once it reads 0 this rule is skipped and the stored voice-over
    // choice stands.
    if (LocalizationManager::GetActiveLanguageCode() != kEnglish && PlayerData::FirstSession() == 1)
        PlayerData::IsVoiceOverSfxEnabled(0);
}

void AudioManager::OnDestroy() {
    Subscribe(false);
}

// Both branches have to list the same signals. The mechanic-close signal belongs to LevelBehaviour
// and is handled even without a hub; a missing event or localization manager is skipped.
void AudioManager::Subscribe(bool subscribe) {
    GameManager* hub = GetGameManager();
    Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr;
    Scripts::LocalizationManager* localization = hub ? hub->LocalizationManager.Get() : nullptr;
    if (subscribe) {
        LevelBehaviour::OnMechanicSoundsClose().Add(this, &AudioManager::CloseAllMechanicSounds);
        if (events) {
            events->OnStartGame.Add(this, &AudioManager::PlayMusic);
            events->OnLevelStarted.Add(this, &AudioManager::StopLevelCompletedSFX);
        }
        if (localization)
            localization->OnLanguageChanged.Add(this, &AudioManager::DisableVoiceoverAfterLanguageChanged);
        return;
    }
    LevelBehaviour::OnMechanicSoundsClose().Remove(this, &AudioManager::CloseAllMechanicSounds);
    if (events) {
        events->OnStartGame.Remove(this, &AudioManager::PlayMusic);
        events->OnLevelStarted.Remove(this, &AudioManager::StopLevelCompletedSFX);
    }
    if (localization)
        localization->OnLanguageChanged.Remove(this, &AudioManager::DisableVoiceoverAfterLanguageChanged);
}

void AudioManager::PlayMechanicSound(MechanicSoundType mechanicSoundType, bool isLoop, bool) {
    if (PlayerData::IsSoundEnabled() == 0 || InputController::IsInputDeactivated() || PressingAnotherButton())
        return;
    Engine::AudioSource* source = _mechanicAudioSource.Get();
    if (!source) return;
    switch (mechanicSoundType) {
        case MechanicSoundType::Tap:
            source->clip = _tapAudioClip;
            break;
        case MechanicSoundType::Drag:
            source->clip = _dragAudioClip;
            Engine::Log::Info("drag mechanic audio played");
            break;
        case MechanicSoundType::Draw:
            source->clip = _drawAudioClip;
            break;
        case MechanicSoundType::Erase:
            source->clip = _eraseAudioClip;
            break;
        case MechanicSoundType::Xray:
            source->clip = _xrayAudioClip;
            break;
        case MechanicSoundType::FindDifference:
            source->clip = _findDifferenceAudioClip;
            break;
        case MechanicSoundType::HiddenObject:
            source->clip = _hiddenObjectAudioClip;
            break;
        default:
            break;  // a value outside the table keeps the clip
    }
    source->loop = isLoop;
    // CurrentMechanicSoundDuration hands out this value: the length of one pass of the clip, even
    // when it loops, or 0 when no clip is assigned.
    _run->mechanicSoundDuration = source->clip ? source->clip->length : 0;
    source->Play();
}

void AudioManager::CloseAllMechanicSounds(float time) {
    Engine::StartRoutine(this, CloseMechanicSoundsAfter(time));
}

Engine::Routine AudioManager::CloseMechanicSoundsAfter(float time) {
    co_await Engine::WaitForSeconds(time);
    if (Engine::AudioSource* source = _mechanicAudioSource.Get()) source->Stop();
    _run->mechanicSoundDuration = 0;
    Engine::Log::Info("draw auido turned off");
}

void AudioManager::PlayFoundObjectSound() {
    if (PlayerData::IsSoundEnabled() != 1) return;
    if (Engine::AudioSource* source = _objectFoundAudioSource.Get()) source->Play();
}

void AudioManager::PlayVoiceOverSFX(std::shared_ptr<Engine::AudioClip> audioClip, float delay) {
    // A set handle means an earlier voice-over is still in its delay. The new request is then
    // dropped, not queued, and the clip already on the source stays.
    if (PlayerData::IsVoiceOverSfxEnabled() == 0 || _run->voiceOverRoutine) return;
    Engine::AudioSource* source = _levelVoiceOverSFX.Get();
    if (!source) return;
    source->clip = std::move(audioClip);
    _run->voiceOverRoutine = Engine::StartRoutine(this, VoiceOverAfter(delay));
}

Engine::Routine AudioManager::VoiceOverAfter(float delay) {
    co_await Engine::WaitForSeconds(delay);
    if (Engine::AudioSource* source = _levelVoiceOverSFX.Get()) {
        // StopLevelCompletedSFX switches this object off at a level start, so it has to be active
        // again before Play.
        source->gameObject()->SetActive(true);
        source->Play();
    }
    // Clearing the handle reopens PlayVoiceOverSFX. It sits outside the source check because a
    // handle left set would refuse every later voice-over.
    _run->voiceOverRoutine.Reset();
}

void AudioManager::PlayLevelCompletedSFX() {
    if (PlayerData::IsSoundEnabled() != 1) return;
    if (Engine::AudioSource* source = _levelCompleteSFX.Get()) source->Play();
}

void AudioManager::StopLevelCompletedSFX() {
    if (Engine::AudioSource* source = _levelCompleteSFX.Get()) source->Stop();
    if (Engine::AudioSource* voiceOver = _levelVoiceOverSFX.Get()) voiceOver->gameObject()->SetActive(false);
}

void AudioManager::PlayLevelSfx(std::shared_ptr<Engine::AudioClip> audioClip, int frameDelay, float) {
    if (PlayerData::IsSoundEnabled() == 0) return;
    // The waiting routine is stopped before its handle is overwritten; otherwise both effects
    // would play, each after its own delay.
    Engine::StopRoutine(_run->currentLevelSfxCo);
    // The divisor is a float, so short delays keep their fraction: 45 frames give 1.5 seconds and
    // 15 give 0.5.
    _run->currentLevelSfxCo =
        Engine::StartRoutine(this, LevelSfxAfter(std::move(audioClip), frameDelay / kLevelFramesPerSecond));
}

Engine::Routine AudioManager::LevelSfxAfter(std::shared_ptr<Engine::AudioClip> clip, float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    if (Engine::AudioSource* source = _levelSfx.Get()) {
        // The clip travels with the routine and reaches the source only now, so an effect still
        // sounding keeps its clip during the wait.
        source->clip = std::move(clip);
        source->Play();
    }
    _run->currentLevelSfxCo.Reset();
}

void AudioManager::PlayMusic() {
    if (PlayerData::IsMusicEnabled() == 0) return;
    if (Engine::AudioSource* source = musicAudioSource.Get()) source->Play();
}

void AudioManager::StopMusic() {
    if (Engine::AudioSource* source = musicAudioSource.Get()) source->Stop();
}

void AudioManager::PlaySound(int sfxId) {
    // With five clips the ids 0 to 4 pass; the size is cast to int so the comparison stays signed.
    // An empty slot in the list is skipped like an id out of range.
    if (!_run->isSfxEnabled || sfxId < 0 || sfxId >= static_cast<int>(SoundClips.size()) ||
        !SoundClips[sfxId])
        return;
    if (Engine::AudioSource* source = sfxAudioSource.Get()) source->PlayOneShot(SoundClips[sfxId]);
}

void AudioManager::DisableVoiceoverAfterLanguageChanged() {
    // A change to English leaves the setting as it is and does not turn voice-over on again.
    if (LocalizationManager::GetActiveLanguageCode() == kEnglish) return;
    PlayerData::IsVoiceOverSfxEnabled(0);
    const GameManager* hub = GetGameManager();
    const Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    if (Scripts::SettingsPanel* settings = ui ? ui->settingsPanel.Get() : nullptr) settings->PopulateSettingsPanel();
}

const LevelBehaviour* AudioManager::CurrentLevel() const {
    const GameManager* hub = GetGameManager();
    const Scripts::LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    return levels ? levels->CurrentLevel() : nullptr;
}

void AudioManager::PlayLevelSound(int index) {
    if (PlayerData::IsSoundEnabled() != 1) return;
    const LevelBehaviour* level = CurrentLevel();
    if (!level) return;
    // This comparison makes the build lazy: the first cue asked for in a level replaces the
    // sources of the level before.
    if (_run->sourcesLevel.Get() != level) CreateAudioSourceForLevelAudios();
    if (index < 0 || index >= static_cast<int>(_run->sources.size())) return;
    // The cue's frame lasts for several game frames: a cue still sounding is not restarted.
    if (Engine::AudioSource* source = _run->sources[index].Get(); source && !source->isPlaying())
        source->Play();
}

void AudioManager::CreateAudioSourceForLevelAudios() {
    RemoveExistingAudioSources();
    const LevelBehaviour* level = CurrentLevel();
    // The level is recorded before the early return, so a level without an effects source to copy
    // from is not rebuilt on every PlayLevelSound call.
    _run->sourcesLevel = Engine::Ref<LevelBehaviour>(const_cast<LevelBehaviour*>(level));
    const Engine::AudioSource* model = sfxAudioSource.Get();
    if (!level || !model) return;
    for (const auto& cue : level->LevelBehaviourData().LevelAudioSources) {
        Engine::GameObject* object = Engine::GameObject::Create("LevelAudio", gameObject());
        auto* source = object->AddComponent<Engine::AudioSource>();
        source->volume = model->volume;
        source->mute = model->mute;
        source->loop = false;
        source->playOnAwake = false;
        source->clip = cue.AudioClip;
        // Every cue gets an entry, even one without a clip, so an index into the list matches the
        // index of the cue.
        _run->sources.emplace_back(source);
    }
}

void AudioManager::RemoveExistingAudioSources() {
    // Each source sits on the LevelAudio object made for it, so the whole object is destroyed.
    // With sourcesLevel empty, the next PlayLevelSound builds the list anew when there is a level.
    for (const auto& source : _run->sources)
        if (Engine::AudioSource* s = source.Get()) Engine::Destroy(s->gameObject());
    _run->sources.clear();
    _run->sourcesLevel = {};
}

bool AudioManager::ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) {
    // The message counts as handled even when its argument is not an int32_t; nothing is played
    // then and the base class does not see it.
    if (method == kPlaySoundMessage) {
        if (const int32_t* id = std::get_if<int32_t>(&argument)) PlaySound(*id);
        return true;
    }
    return CustomBehaviour::ReceiveMessage(method, argument);
}

}  // namespace PelliquinStudio::Scripts
