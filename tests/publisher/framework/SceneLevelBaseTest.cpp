/*
 * Drives a level that lives in its own scene through LevelUtility, from load to unload, in a
 * simulated world. The fixture registers a menu scene and a level scene, loads the menu, and
 * records the progress values that the level class publishes. Loading and unloading take several
 * steps, so the tests advance the world and wait for the callbacks. The routine manager hosts the
 * watch over a load, which is why one test destroys it midway.
 */
#include "publisher/framework/SceneLevelBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "publisher/framework/LevelUtility.h"
#include "publisher/framework/RoutineManager.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace {

using namespace OrvendellGames::GameUtilities;
using Utilities::LevelUtility;
using OrvendellGames::Tinkwell::Managers::RoutineManager;

class SceneLevelBaseTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RoutineManager::Instance();  // the watch's host exists before any scene load
        world->RegisterScene(0, "Menu", [] { Engine::GameObject::Create("menu"); });
        world->RegisterScene(3, "Level3", [] {
            Engine::GameObject::Create("board");
            Engine::GameObject::Create("pieces");
        });
        world->LoadScene(0);
        // The progress events belong to the class and not to one level, so they can be joined
        // before a level exists.
        Models::SceneLevelBase::LevelLoadingProgress.Add([this](float p) { loading.push_back(p); });
        Models::SceneLevelBase::LevelUnloadingProgress.Add([this](float p) { unloading.push_back(p); });
    }
    std::vector<float> loading, unloading;
    int loaded = 0, unloaded = 0;
};

TEST_F(SceneLevelBaseTest, LoadsTheLevelSceneAndUnloadsItsObjects) {
    auto level = std::make_shared<Models::SceneLevelBase>(3);
    LevelUtility::LoadLevel(level, [&] { ++loaded; });
    ASSERT_TRUE(world->StepUntil([&] { return loaded > 0; }, 200, 0.05));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().buildIndex, 3);
    ASSERT_FALSE(loading.empty());
    // Equal neighbours pass this check: progress may repeat a value but must not go back.
    EXPECT_TRUE(std::is_sorted(loading.begin(), loading.end()));
    EXPECT_GE(loading.back(), 0.9f);  // activation waited for 0.9
    EXPECT_NE(Engine::GameObject::Find("board"), nullptr);

    LevelUtility::UnloadCurrentLevel([&] { ++unloaded; });
    ASSERT_TRUE(world->StepUntil([&] { return unloaded > 0; }, 200, 0.05));
    EXPECT_EQ(Engine::GameObject::Find("board"), nullptr);
    EXPECT_EQ(LevelUtility::CurrentLevel, nullptr);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneLevelBaseTest, AnUnknownSceneDoesNotStayCurrent) {
    // Only scenes 0 and 3 are registered. The level is already dropped when LoadLevel returns,
    // before the world moves on.
    LevelUtility::LoadLevel(std::make_shared<Models::SceneLevelBase>(9), [&] { ++loaded; });
    EXPECT_EQ(LevelUtility::CurrentLevel, nullptr);
    world->Advance(1.0);
    EXPECT_EQ(loaded, 0);
}

TEST_F(SceneLevelBaseTest, CancelledWaitEndsTheWatch) {
    LevelUtility::LoadLevel(std::make_shared<Models::SceneLevelBase>(3), [&] { ++loaded; });
    // The load has begun but the world has not advanced, so the watch loses its host before it can
    // finish.
    Engine::Destroy(RoutineManager::Instance()->gameObject());
    world->Advance(2.0);
    // Compares with a snapshot and not with zero, because progress may have been reported before
    // the host went away.
    const size_t reports = loading.size();
    world->Advance(2.0);
    EXPECT_EQ(loading.size(), reports);
    EXPECT_EQ(loaded, 0);
}

}  // namespace
