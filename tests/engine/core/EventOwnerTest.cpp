#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/TestWorld.h"

namespace {

class EventOwnerTest : public EngineTest::WorldTest {};

TEST_F(EventOwnerTest, HandlerOfAnObjectDestroyedThisFrameIsNotCalled) {
    Engine::Event<int> changed;
    auto* go = Engine::GameObject::Create("Listener");
    int calls = 0;
    changed.Add(static_cast<const Engine::Object*>(go), "OnChanged", [&](int) { ++calls; });
    Engine::DestroyImmediate(go);
    changed.Raise(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(changed.Count(), 0u);
}

}  // namespace
