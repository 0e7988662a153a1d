/*
 * Checks how a module's start is held back until the thing it depends on has reported. The tests
 * hand a counting start callback to a consent gate or to AwaitPrerequisite, then look at the count
 * and the captured log. An empty or already reported gate starts the module at once and without a
 * warning. A pending one logs a warning and holds the callback until it is told to resume.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "publisher/framework/Prerequisite.h"
#include "publisher/framework/InitializationResult.h"
#include "publisher/framework/LogManager.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace {

using OrvendellGames::Tinkwell::ConsentGate;
using OrvendellGames::Utilities::LogManager;

class PrerequisiteTest : public FrameworkTesting::FrameworkTest {
protected:
    bool Warned() const {
        return Engine::Log::Contains(
            Line("DataUsageConsentManager is required for Thing. Will continue after DataUsageConsentManager "
                 "initialization"),
            Engine::LogType::Warning);
    }
    int starts = 0;
    // The callback captures the fixture, so it may only run while the test is alive.
    std::function<void()> Start() {
        return [this] { ++starts; };
    }
};

TEST_F(PrerequisiteTest, AnEmptyGateStartsAtOnce) {
    ConsentGate{}.Await(*LogManager::GetLogger("Thing"), "Thing", Start());
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Warned());
}

TEST_F(PrerequisiteTest, AReportedConsentStartsWithoutTheWarning) {
    // The first function answers whether consent has reported, the second takes the callback to
    // resume with.
    ConsentGate gate{[] { return true; }, [](std::function<void()> resume) { resume(); }};
    gate.Await(*LogManager::GetLogger("Thing"), "Thing", Start());
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Warned());
}

// Not reported yet: the warning, then one start whenever the consent reports, even twice.
TEST_F(PrerequisiteTest, APendingConsentWarnsAndStartsOnceWhenItReports) {
    std::function<void()> resume;
    ConsentGate gate{[] { return false; }, [&resume](std::function<void()> r) { resume = std::move(r); }};
    gate.Await(*LogManager::GetLogger("Thing"), "Thing", Start());
    EXPECT_TRUE(Warned());
    EXPECT_EQ(starts, 0);
    // The gate hands out a callback that starts only once: the count goes 0, 1 and stays 1 on the
    // second call.
    resume();
    resume();
    EXPECT_EQ(starts, 1);
}

// A module of the framework as the prerequisite: its own name in the warning, and the start goes
// on whatever it reports.
struct Other {
    static constexpr std::string_view kTypeName = "Other";
    // Not ready at any time, so AwaitPrerequisite has to take the waiting path.
    bool Ready() const { return false; }
    void WhenReady(std::function<void(OrvendellGames::Tinkwell::InitializationResult)> callback) {
        pending = std::move(callback);
    }
    std::function<void(OrvendellGames::Tinkwell::InitializationResult)> pending;
};

TEST_F(PrerequisiteTest, AModuleAsThePrerequisiteIsNamedAndAwaitedWhateverItReports) {
    Other other;
    OrvendellGames::Tinkwell::AwaitPrerequisite(*LogManager::GetLogger("Thing"), "Thing", other, Start());
    EXPECT_TRUE(Engine::Log::Contains(
        Line("Other is required for Thing. Will continue after Other initialization"), Engine::LogType::Warning));
    // Stops the test here if nothing was registered, since calling an empty std::function throws.
    ASSERT_TRUE(other.pending);
    EXPECT_EQ(starts, 0);
    other.pending(OrvendellGames::Tinkwell::InitializationResult::FailedToInitialize);
    EXPECT_EQ(starts, 1);
}

}  // namespace
