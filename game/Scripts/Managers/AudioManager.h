#pragma once
// The game's sounds: the music, the sound of the mechanic being worked, the object-found cue, the
// voice-over that reads a level's prompt, the level-complete cue, effects timed to frames of a
// level's animation (30 frames a second), the numbered effects content plays, and the level's own
// cues. It honours the player's three sound settings: effects (read at initialization for the
// numbered effects, live for the rest), music (live) and voice-over (live; a first start in any
// language but English, and every change to one, turns it off). A mechanic sound is refused while
// level input is locked or while a pressed UI button that is not a level button is selected.
// Mechanics, the level behaviour, the animation wrapper and the panels call it through the hub.
// Main thread; every wait is a routine in game time on this manager.
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/RuntimeState.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/Utilities/MechanicType.h"

namespace PelliquinStudio::Scripts {

class LevelBehaviour;

class AudioManager : public CustomBehaviour {
    PQ_COMPONENT(AudioManager)
public:
    static constexpr const char* kEnglish = "en";
    static constexpr float kLevelFramesPerSecond = 30;

    Engine::Ref<Engine::AudioSource> sfxAudioSource;
    Engine::Ref<Engine::AudioSource> musicAudioSource;
    std::vector<std::shared_ptr<Engine::AudioClip>> SoundClips;
    Engine::Ref<Engine::AudioSource> _levelCompleteSFX;
    Engine::Ref<Engine::AudioSource> _levelVoiceOverSFX;
    Engine::Ref<Engine::AudioSource> _levelSfx;
    Engine::Ref<Engine::AudioSource> _mechanicAudioSource;
    std::shared_ptr<Engine::AudioClip> _tapAudioClip;
    std::shared_ptr<Engine::AudioClip> _dragAudioClip;
    std::shared_ptr<Engine::AudioClip> _drawAudioClip;
    std::shared_ptr<Engine::AudioClip> _eraseAudioClip;
    std::shared_ptr<Engine::AudioClip> _xrayAudioClip;
    std::shared_ptr<Engine::AudioClip> _findDifferenceAudioClip;
    std::shared_ptr<Engine::AudioClip> _hiddenObjectAudioClip;
    Engine::Ref<Engine::AudioSource> _objectFoundAudioSource;
    // The UI event system is the scene's world service (Engine::EventSystem::current()).

    // The open game scene's audio manager (through its hub); null without one.
    static AudioManager* Current();

    // The current level's cue sources, one a cue in its order (copies of the effects source).
    const std::vector<Engine::Ref<Engine::AudioSource>>& AudioSourceList() const { return _run->sources; }
    float CurrentMechanicSoundDuration() const { return _run->mechanicSoundDuration; }
    Engine::AudioSource* LevelVoiceOverSFX() const { return _levelVoiceOverSFX.Get(); }

    using CustomBehaviour::Initialize;
    // The base initializer, the subscriptions (mechanic sounds closed, music at the start of the
    // game, the last level's cue and voice-over silenced at each level start, voice-over off on
    // a change to another language), the two cached settings, then the first-start voice-over rule.
    void Initialize(GameManager* gameManager) override;

    // The third argument has no effect.
    void PlayMechanicSound(MechanicSoundType mechanicSoundType, bool isLoop, bool isIgnoringOverGameobject);
    // After `time` seconds: the mechanic source stops and its duration reads 0.
    void CloseAllMechanicSounds(float time);
    void PlayFoundObjectSound();
    // Plays the clip on the voice-over source after `delay` seconds, unless voice-over is off or
    // an earlier one still waits for its delay.
    void PlayVoiceOverSFX(std::shared_ptr<Engine::AudioClip> audioClip, float delay);
    void PlayLevelCompletedSFX();
    // Stops the level-complete cue and switches the voice-over source off (silencing a voice-over).
    void StopLevelCompletedSFX();
    // Plays the clip on the level-effect source `frameDelay` frames from now, replacing one that
    // waits; `totalDuration` has no effect.
    void PlayLevelSfx(std::shared_ptr<Engine::AudioClip> audioClip, int frameDelay, float totalDuration);
    void PlayMusic();
    void StopMusic();
    // The numbered effect once, overlapping, when effects were on at initialization.
    void PlaySound(int sfxId);
    void DisableVoiceoverAfterLanguageChanged();
    // The current level's index-th cue unless it still sounds (its sources are built for each
    // new level on first use).
    void PlayLevelSound(int index);
    // Replaces the cue sources with one for each cue of the current level, in order.
    void CreateAudioSourceForLevelAudios();
    void RemoveExistingAudioSources();

    bool ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    void Reflect(Engine::Visitor& v) override;

protected:
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);
    const LevelBehaviour* CurrentLevel() const;
    Engine::Routine CloseMechanicSoundsAfter(float time);
    Engine::Routine VoiceOverAfter(float delay);
    Engine::Routine LevelSfxAfter(std::shared_ptr<Engine::AudioClip> clip, float seconds);

    struct Run {
        std::vector<Engine::Ref<Engine::AudioSource>> sources;
        Engine::Ref<LevelBehaviour> sourcesLevel;  // the level the cue sources were built for
        float mechanicSoundDuration = 0;
        bool isSfxEnabled = false;
        bool isMusicEnabled = false;
        Engine::RoutineHandle voiceOverRoutine;
        Engine::RoutineHandle currentLevelSfxCo;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts
