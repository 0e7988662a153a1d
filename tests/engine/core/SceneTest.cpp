/*
 * Exercises scene loading, load hooks and the main thread queue by stepping a world and looking at
 * what exists or was logged afterwards. Both scenes are registered as callbacks that create one
 * named object, so GameObject::Find on that name tells whether a scene's content is present. Boot
 * loads the first scene with the hooks around it, async loads advance with Step, and queued items
 * run inside Step whichever thread posted them.
 */
#include <gtest/gtest.h>

#include "engine/core/LoadHooks.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/engine/core/TestWorld.h"

using namespace Engine;

namespace {

class SceneTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SceneManager::Register(0, "Splash", [] { GameObject::Create("splash-object"); });
        SceneManager::Register(1, "Game", [] { GameObject::Create("game-object"); });
    }
};

TEST_F(SceneTest, ProgressHoldsAtNinetyPercentUntilActivationIsAllowed) {
    world->Boot(0);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Set before any Step, so the load cannot activate first. With the flag false, even twenty
    // frames leave progress at 0.9 and Splash active.
    op->allowSceneActivation = false;
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(SceneTest, ActivationDestroysTheOldSceneButNotSurvivorsAndRaisesTheChange) {
    world->Boot(0);
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> splash(GameObject::Find("splash-object"));
    std::vector<std::string> changes;
    // Added after Boot, so the load of Splash is not recorded and a single entry is expected.
    SceneManager::activeSceneChanged().Add([&](Scene from, Scene to) { changes.push_back(from.name + ">" + to.name); });
    ASSERT_TRUE(SceneManager::LoadSceneAsync(1));
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_FALSE(splash);
    EXPECT_TRUE(Ref<GameObject>(keeper));
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("game-object"), nullptr);
    EXPECT_EQ(changes, std::vector<std::string>{"Splash>Game"});
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndNoOperation) {
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(SceneManager::LoadScene("Game"));  // by name, at once
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_TRUE(Log::Contains("build index 7", LogType::Error));
}

TEST_F(SceneTest, LoadHooksRunInPhaseThenRegistrationOrderAroundTheFirstScene) {
    std::vector<std::string> order;
    // Registered first, yet both the list and the run put it last: phase counts before
    // registration order.
    LoadHooks::Register(LoadPhase::AfterSceneLoad, "after-1", [&] {
        order.push_back(std::string("after-1:") + (GameObject::Find("splash-object") ? "scene" : "none"));
    });
    LoadHooks::Register(LoadPhase::BeforeSceneLoad, "before-1", [&] {
        order.push_back(std::string("before-1:") + (GameObject::Find("splash-object") ? "scene" : "none"));
    });
    LoadHooks::Register(LoadPhase::BeforeAnything, "first", [&] { order.push_back("first"); });
    // The exception is logged and before-3 still runs, so one failing hook does not end its phase.
    LoadHooks::Register(LoadPhase::BeforeSceneLoad, "before-2", [&] { throw std::runtime_error("bad hook"); });
    LoadHooks::Register(LoadPhase::BeforeSceneLoad, "before-3", [&] { order.push_back("before-3"); });
    EXPECT_EQ(LoadHooks::Registered(), (std::vector<RegisteredHook>{{LoadPhase::BeforeAnything, "first"},
                                                                     {LoadPhase::BeforeSceneLoad, "before-1"},
                                                                     {LoadPhase::BeforeSceneLoad, "before-2"},
                                                                     {LoadPhase::BeforeSceneLoad, "before-3"},
                                                                     {LoadPhase::AfterSceneLoad, "after-1"}}));
    world->Boot(0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "before-1:none", "before-3", "after-1:scene"}));
    EXPECT_TRUE(Log::Contains("bad hook", LogType::Error));
}

TEST_F(SceneTest, MainThreadQueueRunsWorkerItemsOnTheNextFrameInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        // i is copied because the item runs after the loop has ended.
        for (int i = 0; i < 100; ++i) MainThreadQueue::Post([&ran, i] { ran.push_back(i); });
    });
    // Joining first puts all 100 worker items ahead of the next Post. ran needs no lock, because
    // the items themselves run in Step on this thread.
    worker.join();
    MainThreadQueue::Post([&] {
        MainThreadQueue::Post([&] { ran.push_back(-1); });  // queued while draining: next frame
        throw std::runtime_error("item failed");            // ends only this item
    });
    Step();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    Step();
    EXPECT_EQ(ran.back(), -1);
    EXPECT_TRUE(Log::Contains("item failed", LogType::Error));
}

}  // namespace
