/*
 * Drives the simulated device services: the advertising id, haptics, opening of addresses, and
 * device facts. A test first chooses the answer or setting, then makes the call an app would make,
 * and then reads the result or the call log. Advertising id answers may need frames to run, so
 * those tests advance the world or block on a worker thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/platform/os/OsTestFixture.h"

using namespace Platform::Os;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::AnswerThread;

namespace {

using DeviceServicesTest = OsTest::OsTest;

class AdvertisingIdTest : public OsTest::OsTest {
protected:
    // One shared instance serves all these tests, so an id or answer plan stays until it is
    // replaced or reset.
    AdvertisingId& ads = AdvertisingId::Instance();
};

TEST_F(AdvertisingIdTest, FetchAnswersOnTheMainThreadAsTheControlSideChooses) {
    struct Case {
        const char* name;
        std::string id;
        AnswerPlan plan;
        bool answered;
        AdIdResult expected;
    };
    // No id is still a success, with an empty string. A failure drops the id that was set and
    // joins code and message as "ServiceUnavailable: no Play services". The expected result of the
    // last case is not compared, as no answer comes.
    const Case cases[] = {
        {"an id", "38400000-8cf0-11bd-b23e-10b96e40000d", AnswerPlan::Immediate(), true,
         {true, "38400000-8cf0-11bd-b23e-10b96e40000d", ""}},
        {"none on this device", "", AnswerPlan::Immediate(), true, {true, "", ""}},
        {"failure", "ignored", AnswerPlan::Failure("ServiceUnavailable", "no Play services"), true,
         {false, "", "ServiceUnavailable: no Play services"}},
        {"never", "x", AnswerPlan::Never(), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the id and plan of the previous case.
        ads.Reset();
        ads.SetId(c.id);
        ads.SetAnswer("GetAdvertisingId", c.plan);
        std::optional<AdIdResult> got;
        bool onMain = false;
        ads.Fetch([&](const AdIdResult& r) {
            got = r;
            onMain = Engine::MainThreadQueue::IsMainThread();
        });
        // Even an immediate plan must not call back before Fetch returns; the answer comes as the
        // world advances.
        EXPECT_FALSE(got) << "not inside the call";
        world->Advance(1, 0.1);
        ASSERT_EQ(got.has_value(), c.answered);
        // For the plan that never answers, the missing result was the whole check.
        if (!got) continue;
        EXPECT_TRUE(onMain);
        EXPECT_EQ(got->Success, c.expected.Success);
        EXPECT_EQ(got->Id, c.expected.Id);
        EXPECT_EQ(got->Error, c.expected.Error);
    }
}

TEST_F(AdvertisingIdTest, BlockingFetchServesWorkers) {
    ads.SetId("abc");
    // A main-thread answer reaches the blocked worker while the frames run.
    AdIdResult fromWorker;
    // Set after the result is stored, and polled by the main thread while it runs frames.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        fromWorker = ads.FetchBlocking(5);
        done = true;
    });
    // Joining straight away would hang until the timeout: the worker waits for an answer that only
    // the main thread's frames deliver.
    EXPECT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_TRUE(fromWorker.Success) << fromWorker.Error;
    EXPECT_EQ(fromWorker.Id, "abc");

    ads.SetAnswer("GetAdvertisingId", AnswerPlan::Immediate(AnswerThread::Worker));
    // With the answer given on a worker thread no frames are needed, so the main thread can simply
    // join.
    std::thread([&] { fromWorker = ads.FetchBlocking(5); }).join();
    EXPECT_EQ(fromWorker.Id, "abc");

    ads.SetAnswer("GetAdvertisingId", AnswerPlan::Never());
    // The timeout is in seconds; 0.05 keeps the wait for an answer that never comes short.
    std::thread([&] { fromWorker = ads.FetchBlocking(0.05); }).join();
    EXPECT_FALSE(fromWorker.Success);
    EXPECT_NE(fromWorker.Error.find("within"), std::string::npos);

    // Blocking here would stop the very frames that deliver main-thread answers, so the call fails
    // on this thread.
    auto onMain = ads.FetchBlocking(5);
    EXPECT_FALSE(onMain.Success) << "refused at once instead of blocking the frame";
}

TEST_F(DeviceServicesTest, HapticsRecordPatternsWhileEnabled) {
    Haptics::Play(HapticType::Success);
    Haptics::SetEnabled(false);
    Haptics::Play(HapticType::HeavyImpact);
    Haptics::SetEnabled(true);
    Haptics::Play(HapticType::Selection);
    EXPECT_EQ(Haptics::Played(), (std::vector<HapticType>{HapticType::Success, HapticType::Selection}));
    auto plays = Haptics::Calls().Calls("Play");
    // The log holds all three plays, including the one made while disabled, which is marked as not
    // played. Played holds only the two that took effect.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].Arg("type"), "HeavyImpact");
    EXPECT_EQ(plays[1].Arg("played"), "false");
    Haptics::Reset();
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_TRUE(Haptics::Played().empty());
}

TEST_F(DeviceServicesTest, OpeningAUrlGoesThroughTheApplication) {
    EXPECT_TRUE(UrlOpener::Open("https://play.google.com/store/apps/details?id=com.pelliquinstudio.puzzle"));
    EXPECT_FALSE(UrlOpener::Open("  "));
    EXPECT_EQ(Engine::Application::OpenedUrls(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.pelliquinstudio.puzzle"});
    // The blank address is logged as a call although it was refused and did not reach the
    // application.
    EXPECT_EQ(UrlOpener::Calls().Count("OpenURL"), 2u);
    EXPECT_TRUE(Engine::Log::Contains("empty address", Engine::LogType::Error));
}

TEST_F(DeviceServicesTest, InstallSourceAndApiLevelHaveStoreDefaults) {
    EXPECT_EQ(DeviceInfo::InstallerPackageName(), "com.android.vending");
    EXPECT_EQ(DeviceInfo::ApiLevel(), 34);
    DeviceInfo::SetInstallerPackageName("");
    DeviceInfo::SetApiLevel(29);
    // An empty installer is a value of its own and does not fall back to the store default.
    EXPECT_EQ(DeviceInfo::InstallerPackageName(), "");
    EXPECT_EQ(DeviceInfo::ApiLevel(), 29);
    DeviceInfo::Reset();
    EXPECT_EQ(DeviceInfo::ApiLevel(), 34);
}

}  // namespace
