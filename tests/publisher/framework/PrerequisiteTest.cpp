#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "publisher/framework/ConsentGate.h"
#include "publisher/framework/LogManager.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace {

using OrvendellGames::Tinkwell::ConsentGate;
using OrvendellGames::Utilities::LogManager;

class ConsentGateTest : public FrameworkTesting::FrameworkTest {
protected:
    bool Warned() const {
        return Engine::Log::Contains(
            Line("DataUsageConsentManager is required for Thing. Will continue after DataUsageConsentManager "
                 "initialization"),
            Engine::LogType::Warning);
    }
    int starts = 0;
    std::function<void()> Start() {
        return [this] { ++starts; };
    }
};

TEST_F(ConsentGateTest, AnEmptyGateStartsAtOnce) {
    ConsentGate{}.Await(*LogManager::GetLogger("Thing"), "Thing", Start());
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Warned());
}

TEST_F(ConsentGateTest, AReportedConsentStartsWithoutTheWarning) {
    ConsentGate gate{[] { return true; }, [](std::function<void()> resume) { resume(); }};
    gate.Await(*LogManager::GetLogger("Thing"), "Thing", Start());
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Warned());
}

// Not reported yet: the warning, then one start whenever the consent reports, even twice.
TEST_F(ConsentGateTest, APendingConsentWarnsAndStartsOnceWhenItReports) {
    std::function<void()> resume;
    ConsentGate gate{[] { return false; }, [&resume](std::function<void()> r) { resume = std::move(r); }};
    gate.Await(*LogManager::GetLogger("Thing"), "Thing", Start());
    EXPECT_TRUE(Warned());
    EXPECT_EQ(starts, 0);
    resume();
    resume();
    EXPECT_EQ(starts, 1);
}

}  // namespace
