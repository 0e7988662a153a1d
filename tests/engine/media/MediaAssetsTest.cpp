/*
 * Writes small JSON descriptions into a scratch folder and loads them back through Resources as
 * audio clips, skeletons and animator controllers. The asset types have to be registered and the
 * root set before a load, which SetUp does. A load names its asset without the Resources folder
 * and without the suffix that marks the type.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioClip.h"
#include "engine/media/MediaRegistration.h"
#include "engine/media/SkeletonData.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace Engine;

namespace MediaTest {
namespace {

class MediaAssets : public MediaWorld {
protected:
    void SetUp() override {
        MediaWorld::SetUp();
        RegisterMediaAssetTypes();
        RegisterMediaComponents();
        // The root is the folder that contains Resources, not Resources itself.
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        // Cleared before the base class deletes dir, so the root does not outlive the folder it
        // names.
        Resources::SetRoot({});
        MediaWorld::TearDown();
    }
};

TEST_F(MediaAssets, ResourcesLoadsTheMediaTypesFromTheirDescriptions) {
    Write("Resources/Audio/Click.audioclip.json", R"({"length": 0.25, "frequency": 22050, "channels": 1, "audioPath": "Audio/Click.wav"})");
    Write("Resources/Anim/Hero.skeletondata.json",
          R"({"animations": [{"name": "idle", "duration": 1.5}], "skins": [{"name": "default"}]})");
    Write("Resources/Anim/Door.animatorcontroller.json",
          R"({"states": [{"name": "Shut", "length": 2}], "parameters": [{"name": "Go", "type": "Trigger"}]})");
    auto clip = Resources::Load<AudioClip>("Audio/Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.25f);
    // 0.25 * 22050 is 5512.5, so the count is rounded up and not cut to 5512.
    EXPECT_EQ(clip->samples(), 5513);
    EXPECT_EQ(clip->audioPath, "Audio/Click.wav") << "the sound file a build with audio output plays";
    auto skeleton = Resources::Load<SkeletonData>("Anim/Hero");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->FindAnimation("idle"), 0);
    EXPECT_FLOAT_EQ(skeleton->animations[0].duration, 1.5f);
    auto controller = Resources::Load<AnimatorController>("Anim/Door");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->StateIndex("Shut"), 0);
    EXPECT_EQ(controller->parameters[0].type, AnimatorParameterType::Trigger);

    for (const char* type : {"AudioSource", "VideoPlayer", "Animator", "SkeletonAnimation"})
        EXPECT_TRUE(ComponentRegistry::Has(type)) << type;
}

TEST_F(MediaAssets, AWrongFieldTypeIsAnErrorNotAnAsset) {
    // The duration is a string where a number belongs. The load has to give null and not a
    // skeleton with a default duration, and the error has to name the asset.
    Write("Resources/Anim/Broken.skeletondata.json", R"({"animations": [{"name": "idle", "duration": "long"}]})");
    EXPECT_EQ(Resources::Load<SkeletonData>("Anim/Broken"), nullptr);
    EXPECT_TRUE(Log::Contains("Broken", LogType::Error));
}

}  // namespace
}  // namespace MediaTest
