/*
 * Checks the rows that a module's debugger adds to the debug panel: when they appear, what they
 * show and how the optional block opens and closes. A debugger is started by a module hook or by
 * its own Initialize, and it adds its rows five seconds later if the panel is up by then. The
 * tests therefore set up panel and debugger in the order they need, advance the clock past the
 * delay, and work on the rows by name as a user of the panel would.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "engine/data/DebugPanel.h"
#include "tests/publisher/framework/FrameworkTest.h"
#include "tests/publisher/framework/TestModules.h"

using namespace FrameworkTesting;
using R = InitializationResult;

namespace {

class ModuleDebuggerTest : public FrameworkTest {
protected:
    Engine::DebugPanel& Panel() { return Engine::DebugPanel::Instance(); }
    // Keeps the panel's order, so an exact comparison checks the sorting as well. An empty result
    // is how the tests tell that nothing has been registered yet.
    std::vector<std::string> Names(const std::string& category) {
        std::vector<std::string> out;
        for (auto& o : Panel().OptionsIn(category)) out.push_back(o->Name());
        return out;
    }
};

TEST_F(ModuleDebuggerTest, RequiredRowsAppearFiveSecondsAfterTheHookWhenThePanelIsUp) {
    Panel().Initialize();
    TestModule<OnlineConfig>::RegisterHooks();
    world->Boot();
    // 4.9 seconds is just inside the delay, and the next 0.2 takes the clock to 5.1, just past it.
    world->Advance(4.9);
    EXPECT_TRUE(Names("Online").empty());
    world->Advance(0.2);
    EXPECT_THAT(Names("Online"), ::testing::ElementsAre("Enabled", "Ready", "State", "FailureReason", "Initialize",
                                                        "InitializationDuration", "ExpandOptions"));
    auto options = Panel().OptionsIn("Online");
    // Priorities count up from INT_MIN, so the required rows sort ahead of rows with ordinary
    // priorities. The sixth row, InitializationDuration, has index 5 and so INT_MIN + 5.
    EXPECT_EQ(options[0]->SortPriority(), INT_MIN);
    EXPECT_EQ(options[5]->SortPriority(), INT_MIN + 5);
    EXPECT_TRUE(options[0]->IsReadOnly());
    EXPECT_EQ(Panel().Find("State")->DisplayText(), "NotInitialized");
    // The button starts the real module. The State row shows the new state without being
    // registered again, so its text is read from the module on demand.
    EXPECT_TRUE(Panel().Press("Initialize"));
    EXPECT_EQ(Panel().Find("State")->DisplayText(), "Initializing");
}

TEST_F(ModuleDebuggerTest, SelfStartingModuleGetsNoInitializeButton) {
    Panel().Initialize();
    TestModule<AutoConfig>::RegisterHooks();
    world->Boot();
    world->Advance(5.1);
    EXPECT_THAT(Names("Auto"), ::testing::Not(::testing::Contains("Initialize")));
    // The seven required rows less the Initialize button.
    EXPECT_EQ(Names("Auto").size(), 6u);
}

TEST_F(ModuleDebuggerTest, MissingConfigurationReadsAsDisabledAndItsButtonFailsTheStart) {
    Panel().Initialize();
    TestDebugger<MissingConfig>::Instance().Initialize();
    world->Advance(5.1);
    EXPECT_EQ(Panel().Find("Enabled")->DisplayText(), "false");
    // The button is offered even without a configuration. Pressing it takes the normal start path,
    // which ends with InvalidConfig.
    ASSERT_TRUE(Panel().Press("Initialize"));
    EXPECT_EQ(TestModule<MissingConfig>::Instance().FailureReason(), FailureReason::InvalidConfig);
    EXPECT_EQ(Panel().Find("FailureReason")->DisplayText(), "InvalidConfig");
}

TEST_F(ModuleDebuggerTest, PanelNotUpInTimeGetsNothingUntilTheNextInitialize) {
    auto& d = TestDebugger<OnlineConfig>::Instance();
    d.Initialize();
    // The delay ends while the panel is down, and the debugger gives up instead of waiting on.
    // Bringing the panel up later does not help: a new Initialize and another full delay are
    // needed.
    world->Advance(5.1);
    Panel().Initialize();
    world->Advance(5.1);
    EXPECT_TRUE(Names("Online").empty());
    EXPECT_FALSE(d.IsRegistered());
    d.Initialize();
    world->Advance(5.1);
    EXPECT_TRUE(d.IsRegistered());
    EXPECT_FALSE(Names("Online").empty());
}

TEST_F(ModuleDebuggerTest, SecondInitializeWithinTheWindowRegistersNothingTwice) {
    Panel().Initialize();
    auto& d = TestDebugger<OnlineConfig>::Instance();
    d.Initialize();
    world->Advance(2);
    // This call falls two seconds into the first delay, and the one below comes after
    // registration. Neither may add rows or build the optional block again, so the counts stay at
    // seven rows and one run.
    d.Initialize();
    world->Advance(10);
    d.Initialize();
    world->Advance(10);
    EXPECT_EQ(Names("Online").size(), 7u);
    EXPECT_EQ(d.OptionalRuns, 1);
}

TEST_F(ModuleDebuggerTest, OptionalBlockExpandsCollapsesAndRefreshes) {
    auto& d = TestDebugger<OnlineConfig>::Instance();
    // Before registration there is no block to rebuild, so the refresh must not run the builder.
    d.RefreshOptionalContainer();
    EXPECT_EQ(d.OptionalRuns, 0);
    Panel().Initialize();
    d.Initialize();
    world->Advance(5.1);
    // Expanding replaces the ExpandOptions button with CollapseOptions and the module's own rows.
    ASSERT_TRUE(Panel().Press("ExpandOptions"));
    EXPECT_THAT(Names("Online"), ::testing::IsSupersetOf({"CollapseOptions", "Mode", "Reset"}));
    EXPECT_THAT(Names("Online"), ::testing::Not(::testing::Contains("ExpandOptions")));
    ASSERT_TRUE(Panel().Find("Mode")->Set(int32_t{4}));
    EXPECT_EQ(d.Mode, 4);
    // A refresh builds the block a second time and leaves it collapsed. The old entries must be
    // dropped first, or the count would grow past five: CollapseOptions, Mode, Reset, Budget and
    // Total.
    d.RefreshOptionalContainer();
    EXPECT_EQ(d.OptionalRuns, 2);
    EXPECT_EQ(d.OptionalContainer->Count(), 5u);
    EXPECT_EQ(d.OptionalContainer->Entries()[0].Option->Name(), "CollapseOptions");
    EXPECT_THAT(Names("Online"), ::testing::Contains("ExpandOptions"));
    EXPECT_THAT(Names("Online"), ::testing::Not(::testing::Contains("Mode")));
    ASSERT_TRUE(Panel().Press("ExpandOptions"));
    ASSERT_TRUE(Panel().Press("CollapseOptions"));
    EXPECT_THAT(Names("Online"), ::testing::Not(::testing::Contains("CollapseOptions")));
}

TEST_F(ModuleDebuggerTest, ViewOfAnotherTypeKeepsItsSetter) {
    auto& d = TestDebugger<OnlineConfig>::Instance();
    Panel().Initialize();
    d.Initialize();
    world->Advance(5.1);
    ASSERT_TRUE(Panel().Press("ExpandOptions"));
    auto budget = Panel().Find("Budget");
    ASSERT_TRUE(budget);
    EXPECT_FALSE(budget->IsReadOnly());
    // Nine billion does not fit in 32 bits, so the value survives only if both the parsing and the
    // setter work in 64 bits.
    ASSERT_TRUE(budget->SetFromText("9000000000"));
    EXPECT_EQ(d.Budget, 9000000000);
    EXPECT_EQ(budget->DisplayText(), "9000000000");
    // Empty text, trailing letters, one more than the largest signed 64-bit number, and a
    // fraction. Refused text must leave the earlier budget as it was.
    for (const char* bad : {"", "12x", "9223372036854775808", "1.5"}) {
        EXPECT_FALSE(budget->SetFromText(bad)) << bad;
        EXPECT_EQ(d.Budget, 9000000000) << bad;
    }
    auto total = Panel().Find("Total");
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->IsReadOnly()) << "no setter was given";
    EXPECT_EQ(total->DisplayText(), "7");
    EXPECT_FALSE(total->SetFromText("8"));
}

}  // namespace
