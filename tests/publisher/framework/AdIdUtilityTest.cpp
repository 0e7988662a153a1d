/*
 * Checks how the advertising id is fetched: a first fetch is answered later on the main thread, a
 * fetched id is cached and then given at once, and a failure comes back as an empty string that is
 * not cached. The tests script the platform's AdvertisingId singleton with an id and an answer
 * plan, then step the world until their callbacks have filled got. The cache and the singleton
 * outlive a test, so the fixture resets both before and after.
 */
#include "publisher/framework/AdIdUtility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/os/AdvertisingId.h"
#include "publisher/framework/ResetRegistry.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace {

using OrvendellGames::Tinkwell::Utilities::AdIdUtility;
using Platform::Os::AdvertisingId;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::AnswerThread;

class AdIdUtilityTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        AdIdUtility::ResetForTests();
        AdvertisingId::Instance().Reset();
    }
    void TearDown() override {
        AdvertisingId::Instance().Reset();
        AdIdUtility::ResetForTests();
        FrameworkTest::TearDown();
    }
    bool FramesUntil(const std::function<bool()>& done) { return EngineTest::StepUntilFromWorker(*world, done); }
    std::vector<std::string> got;
    // The callback writes through this, so the fixture must still be alive when the answer comes.
    std::function<void(const std::string&)> Collect() {
        return [this](const std::string& id) { got.push_back(id); };
    }
};

TEST_F(AdIdUtilityTest, DefaultDeviceAnswersAnEmptyIdOnTheMainThread) {
    AdIdUtility::FetchAndDo(Collect());
    EXPECT_TRUE(got.empty());  // queued, not at once
    ASSERT_TRUE(FramesUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got[0], "");
    // An empty id is a proper answer here and not a failure, so no error is logged.
    EXPECT_FALSE(Engine::Log::Contains("Error while fetching Ad ID"));
}

TEST_F(AdIdUtilityTest, IdFromAWorkerIsCachedAndThenGivenAtOnce) {
    AdvertisingId::Instance().SetId("38400000-8cf0-11bd-b23e-10b96e40000d");
    AdvertisingId::Instance().SetAnswer("GetAdvertisingId", AnswerPlan::Immediate(AnswerThread::Worker));
    const auto mainId = std::this_thread::get_id();
    bool onMain = false;
    AdIdUtility::FetchAndDo([&](const std::string& id) {
        // The thread has to be read inside the callback, as the platform's answer itself comes
        // from a worker.
        onMain = std::this_thread::get_id() == mainId;
        got.push_back(id);
    });
    ASSERT_TRUE(FramesUntil([&] { return got.size() == 1; }));
    EXPECT_TRUE(onMain);
    AdIdUtility::FetchAndDo(Collect());
    // No frame is stepped after the second fetch, so its entry can only have been added within the
    // call.
    EXPECT_EQ(got, (std::vector<std::string>{"38400000-8cf0-11bd-b23e-10b96e40000d",
                                             "38400000-8cf0-11bd-b23e-10b96e40000d"}));
}

TEST_F(AdIdUtilityTest, FailureIsLoggedAnsweredEmptyAndNotCached) {
    AdvertisingId::Instance().SetId("abc");
    AdvertisingId::Instance().SetAnswer("GetAdvertisingId", AnswerPlan::Failure("Unavailable", "no play services"));
    AdIdUtility::FetchAndDo(Collect());
    AdIdUtility::FetchAndDo(Collect());  // two fetches queued, each with its own callback
    ASSERT_TRUE(FramesUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(Engine::Log::Contains("Error while fetching Ad ID", Engine::LogType::Error));
    // The id is still abc and only the answer plan changes; a cached failure would make the third
    // entry empty again.
    AdvertisingId::Instance().SetAnswer("GetAdvertisingId", AnswerPlan::Immediate());
    AdIdUtility::FetchAndDo(Collect());
    ASSERT_TRUE(FramesUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got[2], "abc");
}

// A test that fetched an id must not hand it to the next one.
TEST_F(AdIdUtilityTest, RegistryResetForgetsTheCachedId) {
    AdvertisingId::Instance().SetId("abc");
    AdIdUtility::FetchAndDo(Collect());
    ASSERT_TRUE(FramesUntil([&] { return got.size() == 1; }));
    // Goes through the registry and not through the utility's own reset, so it fails if the cache
    // is not registered there.
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
    AdIdUtility::FetchAndDo(Collect());
    EXPECT_EQ(got.size(), 1u) << "queued again, not answered from the cache";
}

}  // namespace
