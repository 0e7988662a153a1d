/*
 * Drives the scene's audio manager and reads the outcome from the engine's audio recorder and from
 * the state of the manager's audio sources. The tests cover mechanic sounds with their gate,
 * voice-over with its delay and language rule, level effects, the completion cue, music and
 * numbered effects. Time moves only when a test calls Play, so a delay is checked by looking just
 * before and just after it ends. Stored player flags feed most decisions, and it matters whether a
 * test sets one before or after the scene is built. The last test lets the loading bar bring in a
 * real level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/media/AudioRecorder.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;

// The shipped game scene's audio manager, in a language of the test's choosing.
class AudioManagerTest : public GameTesting::GameFixture {
protected:
  // Localization starts before the scene is built, because the audio manager looks at the language
  // while it starts: "tr" on a first start turns voice-over off. Returns null if the scene or its
  // manager is missing, so callers assert on the result.
  AudioManager *Audio(const std::string &language = "en") {
    StartLocalization(language);
    hub = BuildGameScene();
    return hub && hub->AudioManager ? hub->AudioManager.Get() : nullptr;
  }
  // Counts starts that really sounded: Stop records and records with played false are left out.
  // Sources are matched by the name of their game object. The result is a copy and does not grow
  // with later playing, so tests call this again after each step.
  std::vector<Engine::AudioRecord> Played(const std::string &source) const {
    std::vector<Engine::AudioRecord> out;
    for (const auto &r : world->Service<Engine::AudioRecorder>().Records())
      if (r.source == source && r.action != Engine::AudioAction::Stop &&
          r.played)
        out.push_back(r);
    return out;
  }
  // Sets just the name, by which tests recognize the clip in the records, and the length.
  static std::shared_ptr<Engine::AudioClip> Clip(const std::string &name,
                                                 float length) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
  }
  GameManager *hub = nullptr;
};

// What stands around a mechanic sound request, and whether it sounds.
struct GateCase {
  std::string Name;
  // Run after the scene is built, since it touches the current event system and the input lock.
  std::function<void()> Arrange;
  bool Plays;
  friend void PrintTo(const GateCase &c, std::ostream *os) { *os << c.Name; }
};

// Leaves a button selected in the event system, as a press on it would. The tag decides the
// outcome: with "mechanic" the sound still plays, with "Untagged" it is held back. The scene must
// exist already, because current() is dereferenced.
Engine::GameObject *SelectedButton(const std::string &tag) {
  auto *object = Engine::GameObject::Create("Pressed");
  object->tag = tag;
  object->AddComponent<Engine::Button>();
  Engine::EventSystem::current()->SetSelectedGameObject(object);
  return object;
}

class AudioGateTest : public AudioManagerTest,
                      public testing::WithParamInterface<GateCase> {};

TEST_P(AudioGateTest,
       AMechanicSoundPlaysOnlyWithSoundOnInputOpenAndNoOtherButtonPressed) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio);
  GetParam().Arrange();
  audio->PlayMechanicSound(MechanicSoundType::Tap, false, false);
  // Looks at the mechanic source alone, so music or other effects do not enter the count.
  EXPECT_EQ(Played(audio->_mechanicAudioSource->gameObject()->name).size(),
            GetParam().Plays ? 1u : 0u);
  if (GetParam().Plays) {
    EXPECT_FLOAT_EQ(audio->CurrentMechanicSoundDuration(),
                    audio->_tapAudioClip->length);
  } else {
    // No sound has played before in this test, so the unchanged duration is 0.
    EXPECT_EQ(audio->CurrentMechanicSoundDuration(), 0)
        << "a refused sound leaves the duration as it was";
  }
}

// Each refused row differs from the first, playing row in one condition. The other playing rows
// mark the limits of the selection rule: a button tagged "mechanic" does not block, and neither
// does a selected object without a Button.
const GateCase kGateCases[] = {
    {"NothingInTheWay", [] {}, true},
    {"SoundSwitchedOff", [] { PlayerData::IsSoundEnabled(0); }, false},
    {"InputLocked", [] { InputController::IsInputDeactivated(true); }, false},
    {"AnotherButtonPressed", [] { SelectedButton("Untagged"); }, false},
    {"ALevelButtonPressed", [] { SelectedButton("mechanic"); }, true},
    {"ASelectedObjectThatIsNoButton",
     [] {
       Engine::EventSystem::current()->SetSelectedGameObject(
           Engine::GameObject::Create("Panel"));
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(Audio, AudioGateTest, testing::ValuesIn(kGateCases),
                         [](const auto &info) { return info.param.Name; });

TEST_F(AudioManagerTest,
       EachMechanicSoundTypePlaysItsOwnClipAndLoopsWhenAsked) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio);
  // Pairs each type with the clip it must put on the source. HiddenObject has to stay last,
  // because the check after the loop expects its clip to be the one left there.
  const std::pair<MechanicSoundType, std::shared_ptr<Engine::AudioClip>>
      kTable[] = {
          {MechanicSoundType::Tap, audio->_tapAudioClip},
          {MechanicSoundType::Drag, audio->_dragAudioClip},
          {MechanicSoundType::Draw, audio->_drawAudioClip},
          {MechanicSoundType::Erase, audio->_eraseAudioClip},
          {MechanicSoundType::Xray, audio->_xrayAudioClip},
          {MechanicSoundType::FindDifference, audio->_findDifferenceAudioClip},
          {MechanicSoundType::HiddenObject, audio->_hiddenObjectAudioClip}};
  for (const auto &[type, clip] : kTable) {
    SCOPED_TRACE(static_cast<int>(type));
    ASSERT_TRUE(clip) << "every mechanic sound ships";
    // Only Draw asks for a loop. It stands in the middle of the table, so the rows after it also
    // show that the loop flag is switched off again.
    audio->PlayMechanicSound(type, type == MechanicSoundType::Draw, false);
    EXPECT_EQ(audio->_mechanicAudioSource->clip, clip);
    EXPECT_EQ(audio->_mechanicAudioSource->loop,
              type == MechanicSoundType::Draw);
    EXPECT_FLOAT_EQ(audio->CurrentMechanicSoundDuration(), clip->length);
  }
  EXPECT_TRUE(Engine::Log::Contains("drag mechanic audio played"));
  // The cast gives a value that matches no row, and the source must still hold the last row's
  // clip.
  audio->PlayMechanicSound(static_cast<MechanicSoundType>(42), false, false);
  EXPECT_EQ(audio->_mechanicAudioSource->clip, audio->_hiddenObjectAudioClip)
      << "a value outside the table keeps the clip";

  audio->PlayMechanicSound(MechanicSoundType::Draw, true,
                           false); // a stroke's loop
  // The close waits 0.5 s: the loop still sounds after 0.4 s and is silent after 0.6 s, when the
  // duration is back at 0 too.
  audio->CloseAllMechanicSounds(0.5f);
  Play(0.4);
  EXPECT_TRUE(audio->_mechanicAudioSource->isPlaying());
  Play(0.2);
  EXPECT_FALSE(audio->_mechanicAudioSource->isPlaying());
  EXPECT_EQ(audio->CurrentMechanicSoundDuration(), 0);
  EXPECT_TRUE(Engine::Log::Contains("draw auido turned off"));
}

TEST_F(AudioManagerTest, TheLevelBehavioursSignalClosesTheMechanicSounds) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio);
  audio->PlayMechanicSound(MechanicSoundType::Erase, true, false);
  // The signal belongs to the class and not to one level, so no level has to be placed. With a
  // delay of 0, two frames are enough for the close to happen.
  LevelBehaviour::OnMechanicSoundsClose().Raise(0.0f);
  Play(kFrame * 2);
  EXPECT_FALSE(audio->_mechanicAudioSource->isPlaying());
}

// First start in Turkish: voice-over goes off before any level asks for it.
TEST_F(AudioManagerTest,
       AFirstStartInAnotherLanguageThanEnglishSwitchesVoiceOverOff) {
  ASSERT_TRUE(Audio("tr"));
  EXPECT_EQ(PlayerData::IsVoiceOverSfxEnabled(), 0);
  // Asks with no delay, so the 0.2 s played next would be enough for the clip to show up if the
  // flag were ignored.
  hub->AudioManager->PlayVoiceOverSFX(Clip("prompt", 1), 0);
  Play(0.2);
  EXPECT_TRUE(Played(hub->AudioManager->_levelVoiceOverSFX->gameObject()->name)
                  .empty());
}

TEST_F(AudioManagerTest,
       LaterStartsKeepTheVoiceOverSettingAndEnglishKeepsItOn) {
  // Marks the first start as past. This has to come before the scene is built, since the language
  // rule is applied as the manager starts.
  PlayerData::FirstSession(0);
  ASSERT_TRUE(Audio("tr"));
  EXPECT_EQ(PlayerData::IsVoiceOverSfxEnabled(), 1);
}

TEST_F(
    AudioManagerTest,
    ChangingToAnotherLanguageSwitchesVoiceOverOffAndBackToEnglishLeavesItOff) {
  ASSERT_TRUE(Audio("en"));
  EXPECT_EQ(PlayerData::IsVoiceOverSfxEnabled(), 1);
  // Leaving English writes 0 to the flag. The change back writes nothing, so the flag is still 0
  // at the end.
  hub->LocalizationManager->ChangeLanguage("tr");
  EXPECT_EQ(PlayerData::IsVoiceOverSfxEnabled(), 0);
  hub->LocalizationManager->ChangeLanguage("en");
  EXPECT_EQ(PlayerData::IsVoiceOverSfxEnabled(), 0);
}

TEST_F(AudioManagerTest,
       AVoiceOverWaitsItsDelayAndASecondOneIsIgnoredOnlyWhileTheFirstWaits) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio);
  const std::string source = audio->_levelVoiceOverSFX->gameObject()->name;
  audio->StopLevelCompletedSFX(); // as a level start does: the voice-over
                                  // source goes off
  audio->PlayVoiceOverSFX(Clip("first", 2), 0.5f);
  // The second request would be due first, at 0.1 s, but it is dropped because the first is still
  // waiting. Silence at 0.4 s proves that, and at 0.6 s the first alone has sounded.
  audio->PlayVoiceOverSFX(Clip("second", 2), 0.1f);
  Play(0.4);
  EXPECT_TRUE(Played(source).empty());
  Play(0.2);
  ASSERT_EQ(Played(source).size(), 1u);
  EXPECT_EQ(Played(source)[0].clip, "first");
  EXPECT_TRUE(audio->_levelVoiceOverSFX->gameObject()->activeSelf())
      << "switched on just before it plays";
  // The first clip started at about 0.5 s and lasts 2 s, so this request arrives while it is
  // playing.
  audio->PlayVoiceOverSFX(Clip("third", 2), 0.1f);
  Play(0.2);
  ASSERT_EQ(Played(source).size(), 2u);
  EXPECT_EQ(Played(source)[1].clip, "third")
      << "once the first plays, the next replaces it";
}

TEST_F(AudioManagerTest, EachLevelStartSilencesTheLastLevelsCueAndVoiceOver) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio);
  audio->PlayLevelCompletedSFX();
  EXPECT_TRUE(audio->_levelCompleteSFX->isPlaying());
  // A level start stops the cue's source, but for the voice-over it switches the whole object off,
  // which is why PlayVoiceOverSFX must switch it on again.
  hub->EventManager->StartLevel();
  EXPECT_FALSE(audio->_levelCompleteSFX->isPlaying());
  EXPECT_FALSE(audio->_levelVoiceOverSFX->gameObject()->activeSelf());
  // This cue reads the flag at each call, so a change after the scene is built counts at once;
  // PlaySound behaves differently.
  PlayerData::IsSoundEnabled(0);
  audio->PlayLevelCompletedSFX();
  EXPECT_FALSE(audio->_levelCompleteSFX->isPlaying())
      << "the cue obeys the sound switch";
}

TEST_F(AudioManagerTest,
       ALevelEffectSoundsAtItsFrameAndASecondRequestCancelsTheFirst) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio);
  const std::string source = audio->_levelSfx->gameObject()->name;
  // These arguments give a wait of 1.5 s. The second request comes at 1.0 s and starts its own
  // wait, so it is due at 2.5 s: nothing has sounded at 2.0 s, and one clip has at 2.6 s.
  audio->PlayLevelSfx(Clip("first", 1), 45, 3);
  Play(1.0);
  audio->PlayLevelSfx(Clip("second", 1), 45, 3);
  Play(1.0);
  EXPECT_TRUE(Played(source).empty())
      << "the first was cancelled before its 1.5 s";
  Play(0.6);
  ASSERT_EQ(Played(source).size(), 1u);
  EXPECT_EQ(Played(source)[0].clip, "second");
  // The sound can start only on a frame, hence the tolerance of two frames.
  EXPECT_NEAR(Played(source)[0].time, 2.5, 2 * kFrame);
}

TEST_F(AudioManagerTest, TheMusicStartsWithTheGameUnlessSwitchedOff) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio);
  hub->EventManager->StartGame();
  EXPECT_TRUE(audio->musicAudioSource->isPlaying());
  EXPECT_TRUE(audio->musicAudioSource->loop);
  // Without this stop the music from the first StartGame would still be playing, and the last
  // check could not tell whether the second start respected the flag.
  audio->StopMusic();
  PlayerData::IsMusicEnabled(0);
  hub->EventManager->StartGame();
  EXPECT_FALSE(audio->musicAudioSource->isPlaying());
}

TEST_F(AudioManagerTest,
       NumberedEffectsPlayOverlappingWithinTheListAndAsEffectsWereAtTheStart) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio);
  ASSERT_GE(audio->SoundClips.size(), 1u);
  audio->PlaySound(0);
  // One-shots add up on a source and do not replace each other, so the same clip twice counts as
  // 2.
  audio->PlaySound(0);
  EXPECT_EQ(audio->sfxAudioSource->oneShotCount(), 2);
  // One index below the list and one just past its end; both are ignored and the count stays at 2.
  for (int outside : {-1, static_cast<int>(audio->SoundClips.size())})
    audio->PlaySound(outside);
  EXPECT_EQ(audio->sfxAudioSource->oneShotCount(), 2);
  // Calls the method by its name with an int32_t argument, the way an event bound in content
  // reaches it, so renaming PlaySound would break that content.
  EXPECT_TRUE(
      audio->ReceiveMessage("PlaySound", Engine::MessageArgument(int32_t{0})))
      << "content binds a button to it";
  EXPECT_EQ(audio->sfxAudioSource->oneShotCount(), 3);
  // The effect still plays with the flag at 0, because the manager took its value when it was
  // initialized. Mechanic sounds read the flag at each request instead.
  PlayerData::IsSoundEnabled(0);
  audio->PlaySound(0);
  EXPECT_EQ(audio->sfxAudioSource->oneShotCount(), 4)
      << "read once, at initialization";
}

} // namespace

namespace {

// The shipped first level through the level road: its prompt's voice-over after
// its delay, and its cue (a sparkle at frame 12 of its celebration skeleton, at
// most every 4 s) on a source built for that level.
TEST_F(AudioManagerTest, APlacedLevelReadsItsPromptAndSoundsItsCues) {
  AudioManager *audio = Audio();
  ASSERT_TRUE(audio && hub->LevelManager);
  // The loading bar starts the game and the first level is placed.
  for (int frame = 0; frame < 600 && !hub->LevelManager->CurrentLevel();
       ++frame)
    Play(kFrame);
  // The wait above ends after 600 frames at the latest, so a level that is never placed fails here
  // and does not hang the run.
  ASSERT_TRUE(hub->LevelManager->CurrentLevel());
  const std::string voiceOver = audio->_levelVoiceOverSFX->gameObject()->name;
  // The prompt's delay runs from the placement: silent at 0.5 s, sounded by 0.7 s.
  Play(0.5);
  EXPECT_TRUE(Played(voiceOver).empty());
  Play(0.2);
  ASSERT_EQ(Played(voiceOver).size(), 1u);
  EXPECT_EQ(Played(voiceOver)[0].clip, "PromptA");
  EXPECT_TRUE(audio->AudioSourceList().empty())
      << "no cue before its loop delay";
  // Brings the time since the placement to about 5.2 s. The first cue has sounded by then and its
  // repeat is not due yet, so exactly one is expected.
  Play(4.5);
  ASSERT_EQ(audio->AudioSourceList().size(), 1u);
  // The source is made for the level, so its name is taken from the manager's list and not from a
  // fixed field.
  const auto cues = Played(audio->AudioSourceList()[0]->gameObject()->name);
  ASSERT_EQ(cues.size(), 1u) << "one cue, not one a game frame";
  EXPECT_EQ(cues[0].clip, "Sparkle");
}

} // namespace
