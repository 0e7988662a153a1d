/*
 * These tests drive the application's static deep-link state: the current URL and the event raised
 * on activation. An activation has to store the link first and then call the handlers, while an
 * empty link leaves both untouched. The world fixture matters because replacing the world is what
 * clears that state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tests/engine/core/TestWorld.h"

namespace {

using Engine::Application;

class DeepLinkTest : public EngineTest::WorldTest {};

TEST_F(DeepLinkTest, AnActivationBecomesTheAbsoluteUrlBeforeItsHandlersRun) {
    Application::absoluteURL = "pelliquin://launch";
    std::vector<std::string> seen;
    // Records the argument beside the stored URL, so a handler that ran before the store would
    // show the previous link.
    Application::deepLinkActivated.Add(
        [&](std::string url) { seen.push_back(url + " / " + Application::absoluteURL); });
    Application::ActivateDeepLink("pelliquin://level/3");
    Application::ActivateDeepLink("pelliquin://level/4");
    EXPECT_EQ(seen, (std::vector<std::string>{"pelliquin://level/3 / pelliquin://level/3",
                                              "pelliquin://level/4 / pelliquin://level/4"}));
    EXPECT_EQ(Application::absoluteURL, "pelliquin://level/4");
}

TEST_F(DeepLinkTest, AnEmptyLinkIsRefusedAndChangesNothing) {
    Application::absoluteURL = "pelliquin://launch";
    int raised = 0;
    Application::deepLinkActivated.Add([&](std::string) { ++raised; });
    Application::ActivateDeepLink("");
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Application::absoluteURL, "pelliquin://launch");
    EXPECT_TRUE(Engine::Log::Contains("ActivateDeepLink: refusing an empty link"));
}

TEST_F(DeepLinkTest, AFreshWorldForgetsTheLinkAndItsHandlers) {
    int raised = 0;
    Application::deepLinkActivated.Add([&](std::string) { ++raised; });
    Application::ActivateDeepLink("pelliquin://old");
    // The old world must be gone first; assigning directly would build the new one while the old
    // still lived.
    world.reset();
    world = std::make_unique<Engine::World>(Engine::ClockMode::Simulated);
    EXPECT_TRUE(Application::absoluteURL.empty());
    Application::ActivateDeepLink("pelliquin://new");
    // Still 1 from the first link, as the second finds no handler.
    EXPECT_EQ(raised, 1);
}

}  // namespace
