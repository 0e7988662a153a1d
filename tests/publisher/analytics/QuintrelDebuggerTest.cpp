/*
 * Starts the module with one service that answers and one that does not, then reads the rows it
 * shows in the debug panel. The panel is initialized first and both services are registered before
 * Inject and the start, so the rows follow the registration order, between the module's own rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "engine/data/DebugPanel.h"
#include "tests/publisher/analytics/QuintrelFixture.h"

namespace QuintrelTesting {
namespace {

using QuintrelDebuggerTest = QuintrelFixture;

TEST_F(QuintrelDebuggerTest, OneReadyRowPerServiceInRegistrationOrder) {
    Engine::DebugPanel& panel = Engine::DebugPanel::Instance();
    panel.Initialize();
    auto ready = Add<PlainService>();
    auto waiting = Add<OtherPlainService>();
    // Has to be set before the start. The unanswered service keeps its row at "false" and the
    // module at "Initializing".
    waiting->answer = Answer::Never;
    Quintrel::Inject();
    Module().Initialize();  // as the start-up sequencer does: the shipped configuration leaves it the start
    world->Advance(5.1);
    std::vector<std::string> names;
    for (auto& option : panel.OptionsIn("Quintrel")) names.push_back(option->Name());
    EXPECT_THAT(names, ::testing::ElementsAre("Enabled", "Ready", "State", "FailureReason", "Initialize",
                                              "InitializationDuration", "PlainService", "OtherPlainService",
                                              "ExpandOptions"));
    EXPECT_EQ(panel.Find("PlainService")->DisplayText(), "true");
    EXPECT_EQ(panel.Find("OtherPlainService")->DisplayText(), "false");
    EXPECT_EQ(panel.Find("PlainService")->SortPriority(), INT_MIN + 5);
    EXPECT_EQ(panel.Find("State")->DisplayText(), "Initializing");
}

}  // namespace
}  // namespace QuintrelTesting
