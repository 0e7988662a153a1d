/*
 * Checks asynchronous loading by address: a call returns a handle with status None, the next Step
 * completes it as Succeeded or Failed, and a refused key throws from the call itself, before there
 * is a handle. Addressables::Simulate() forces such outcomes for an address, either for the next
 * call or as a lasting mode. The addresses lead to the fixture assets that DataWorldTest sets up,
 * until a test puts in a catalog of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/data/Addressables.h"
#include "engine/data/Prefab.h"
#include "tests/engine/data/DataTest.h"

namespace DataTest {
using Engine::Addressables;
using Engine::AsyncOperationStatus;
using Engine::GameObject;

using AddressablesTest = DataWorldTest;

TEST_F(AddressablesTest, InstantiateSucceedsOnALaterFrame) {
    GameObject* parent = GameObject::Create("Parent");
    auto handle = Addressables::InstantiateAsync("level1", parent->transform());
    std::vector<AsyncOperationStatus> seen;
    handle.Completed().Add([&](Engine::AsyncOperationHandle<GameObject> h) { seen.push_back(h.Status()); });
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(handle.PercentComplete(), 0.0f);

    Step();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    EXPECT_EQ(seen, std::vector<AsyncOperationStatus>{AsyncOperationStatus::Succeeded});
    GameObject* instance = handle.Result();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->name, "Level1(Clone)");
    EXPECT_EQ(instance->transform()->parent(), parent->transform());
    EXPECT_TRUE(instance->activeInHierarchy());
    ASSERT_TRUE(instance->GetComponentInChildren<Follower>());
    // Follower::step defaults to 0, so the 1 must come from the prefab's data.
    EXPECT_EQ(instance->GetComponentInChildren<Follower>()->step, 1);

    int late = 0;
    handle.OnCompleted([&](auto) { ++late; });
    EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
    Step();
    // Completed is raised once; a further frame does not repeat it.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(AddressablesTest, RefusalThrowsAtOnceAndOnlyOnce) {
    Addressables::Simulate().RefuseNext("level1");
    EXPECT_THROW(Addressables::InstantiateAsync("level1"), Engine::InvalidKeyException);
    // RefuseNext is used up by the throw, so the same address now loads.
    auto handle = Addressables::InstantiateAsync("level1");
    Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);

    // Unlike RefuseNext, a mode is not used up: both rounds must throw, and loading an asset is
    // refused just as instantiating is.
    Addressables::Simulate().SetMode("level1", Engine::AddressableOutcome::Refuse);
    for (int i = 0; i < 2; ++i) {
        try {
            Addressables::LoadAssetAsync<Engine::Prefab>("level1");
            ADD_FAILURE() << "no refusal";
        } catch (const Engine::InvalidKeyException& e) {
            EXPECT_EQ(e.Key(), "level1");
        }
    }
}

TEST_F(AddressablesTest, FailedCompletions) {
    struct Case {
        const char* address;
        const char* logged;
    };
    Addressables::Simulate().FailNext("level1");
    // Three causes that are reported through the handle and the log and not by a throw: a
    // simulated failure, an address missing from the catalog, and a catalog entry whose prefab
    // does not exist. FailNext touches only the level1 case.
    for (Case c : {Case{"level1", "the operation on 'level1' failed"}, Case{"unknown", "no catalog entry"},
                   Case{"gone", "no prefab at 'Levels/Missing'"}}) {
        auto handle = Addressables::InstantiateAsync(c.address);
        int completions = 0;
        handle.Completed().Add([&](auto) { ++completions; });
        EXPECT_FALSE(handle.IsDone());
        Step();
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed) << c.address;
        EXPECT_EQ(handle.Result(), nullptr);
        EXPECT_EQ(completions, 1);
        EXPECT_NE(handle.OperationException().find(c.logged), std::string::npos) << handle.OperationException();
        EXPECT_TRUE(Logged(c.logged)) << c.address;
    }
    // With this switch on, an address without a catalog entry throws from the call and no longer
    // yields a failed handle.
    Addressables::Simulate().ThrowOnUnknownAddress(true);
    EXPECT_THROW(Addressables::InstantiateAsync("unknown"), Engine::InvalidKeyException);
}

TEST_F(AddressablesTest, ReleaseInstanceOnlyForTrackedInstances) {
    auto handle = Addressables::InstantiateAsync("level1");
    Step();
    GameObject* instance = handle.Result();
    ASSERT_TRUE(instance);
    GameObject* other = GameObject::Create("Other");
    EXPECT_FALSE(Addressables::ReleaseInstance(other));
    EXPECT_FALSE(Addressables::ReleaseInstance(nullptr));
    EXPECT_TRUE(Addressables::ReleaseInstance(instance));
    // The first release ends the tracking, so a second one is refused even before the next Step.
    EXPECT_FALSE(Addressables::ReleaseInstance(instance));
    Step();
    EXPECT_EQ(handle.Result(), nullptr) << "the instance is gone";
    EXPECT_FALSE(other->IsDestroyed());
}

TEST_F(AddressablesTest, LoadAssetAndCatalogInCode) {
    auto settings = Addressables::LoadAssetAsync<GameSettings>("settings");
    auto wrongType = Addressables::LoadAssetAsync<Engine::TextAsset>("level1");
    Step();
    ASSERT_EQ(settings.Status(), AsyncOperationStatus::Succeeded);
    // 9 comes from the fixture; the default in GameSettings is 3.
    EXPECT_EQ(settings.Result()->lives, 9);
    // level1 leads to a prefab, and asking for it as another type fails the handle without a
    // throw.
    EXPECT_EQ(wrongType.Status(), AsyncOperationStatus::Failed);

    // Replaces the whole catalog and does not merge: board now loads, while level1 is no longer
    // found.
    Addressables::SetCatalog({{"board", "Levels/Level1"}});
    auto board = Addressables::LoadAssetAsync<Engine::Prefab>("board");
    auto old = Addressables::LoadAssetAsync<Engine::Prefab>("level1");
    Step();
    EXPECT_EQ(board.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(old.Status(), AsyncOperationStatus::Failed);
}

class Awaiter : public Engine::Component {
    PQ_COMPONENT(Awaiter)
public:
    std::string seen;
    // Suspends until the handle completes, then stores the instance's name, or "none" when there
    // is no result. The body writes to a member after the wait, so the component must still exist
    // when it resumes.
    Engine::Routine Run() {
        auto handle = Addressables::InstantiateAsync("level1");
        co_await handle;
        seen = handle.Result() ? handle.Result()->name : "none";
    }
};

TEST_F(AddressablesTest, AwaitedFromARoutine) {
    auto* host = GameObject::Create("Host")->AddComponent<Awaiter>();
    world->StartRoutine(host, host->Run());
    EXPECT_EQ(host->seen, "");
    // Stops after ten frames at most, so a routine that is not woken fails the next check.
    world->StepUntil([&] { return !host->seen.empty(); }, 10);
    EXPECT_EQ(host->seen, "Level1(Clone)");
}

TEST_F(AddressablesTest, StateIsPerWorld) {
    Addressables::Simulate().SetMode("level1", Engine::AddressableOutcome::Fail);
    world.reset();
    // Only the world is replaced. The registrations and the Resources root from SetUp stay in
    // force, which is why level1 can still be loaded.
    world = std::make_unique<Engine::World>();
    auto handle = Addressables::InstantiateAsync("level1");
    Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
}

}  // namespace DataTest
