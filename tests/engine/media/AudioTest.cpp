/*
 * Plays clips through AudioSource on the simulated clock and checks how long they count as playing
 * and what AudioRecorder notes about each request. A clip here is just a name and a length, with
 * no sound data behind it. Playing ends once the stepped time has covered that length, and refused
 * requests are recorded too, with played set to false.
 */
#include <gtest/gtest.h>

#include "engine/media/AudioRecorder.h"
#include "engine/media/AudioSource.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace Engine;

namespace MediaTest {
namespace {

class AudioTest : public MediaWorld {
protected:
    std::shared_ptr<AudioClip> Clip(const std::string& name, float length) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->length = length;
        return c;
    }
    AudioSource* Source(const std::string& name = "speaker") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // Cleared so that sound starts only where a test asks for it, since several tests count
        // the records.
        s->playOnAwake = false;
        return s;
    }
    const std::vector<AudioRecord>& Records() { return world->Service<AudioRecorder>().Records(); }
};

TEST_F(AudioTest, PlayRunsForTheClipLengthAndRestartsWhenCalledAgain) {
    AudioSource* s = Source();
    s->clip = Clip("click", 0.5f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    StepTo(0.3);
    s->Play();  // restart at 0.3: now ends at 0.8
    StepTo(0.7);
    EXPECT_TRUE(s->isPlaying());
    // Counted from the restart and not from the first Play: 0.7 - 0.3 = 0.4.
    EXPECT_NEAR(s->time(), 0.4f, 1e-4);
    StepTo(0.8);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[1].clip, "click");
    EXPECT_NEAR(Records()[1].time, 0.3, 1e-9);
}

TEST_F(AudioTest, LoopingPlaysOnUntilStopped) {
    AudioSource* s = Source();
    s->clip = Clip("music", 1.0f);
    s->loop = true;
    s->Play();
    StepTo(2.5);
    EXPECT_TRUE(s->isPlaying());
    // The position wraps at the clip length, so 2.5 seconds into a one-second loop reads 0.5.
    EXPECT_NEAR(s->time(), 0.5f, 1e-4);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Records().back().action, AudioAction::Stop);
    EXPECT_TRUE(Records().back().played);
}

TEST_F(AudioTest, OneShotsOverlapEachWithItsOwnVolumeAndLength) {
    AudioSource* s = Source();
    s->volume = 0.5f;
    s->PlayOneShot(Clip("pop", 0.3f), 0.5f);
    StepTo(0.1);
    s->PlayOneShot(Clip("pop", 0.3f));
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_TRUE(s->isPlaying());
    // The first shot ran from 0 to 0.3 and is gone. The second began at 0.1 and lasts until 0.4.
    StepTo(0.3);
    EXPECT_EQ(s->oneShotCount(), 1);
    StepTo(0.4);
    EXPECT_FALSE(s->isPlaying());
    auto shots = world->Service<AudioRecorder>().RecordsOf(AudioAction::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    // The source volume is multiplied by the volume of the shot: 0.5 * 0.5 = 0.25. The second shot
    // gave none and keeps the 0.5 of the source.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
}

TEST_F(AudioTest, InactiveOrClipLessSourceDoesNotPlayAndDisablingStops) {
    AudioSource* s = Source();
    s->clip = Clip("music", 5.0f);
    s->gameObject()->SetActive(false);
    s->Play();
    s->PlayOneShot(Clip("pop", 1.0f));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Log::Contains("disabled audio source", LogType::Warning));
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_FALSE(Records()[0].played);
    EXPECT_FALSE(Records()[1].played);

    s->gameObject()->SetActive(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Deactivating stops the sound at once, without a step in between.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());

    AudioSource* empty = Source("empty");
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_FALSE(Records().back().played);
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabled) {
    GameObject* go = GameObject::Create("ambient");
    // Kept inactive until the clip is set, so that the component finds it when it is enabled.
    // playOnAwake is left at its default, which has to be true for this test.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Clip("wind", 2.0f);
    EXPECT_TRUE(Records().empty());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].source, "ambient");
}

}  // namespace
}  // namespace MediaTest
