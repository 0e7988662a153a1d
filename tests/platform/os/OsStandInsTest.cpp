#include <gtest/gtest.h>

#include <algorithm>

#include "platform/os/OsStandIns.h"
#include "platform/sdk/kit/StandInRegistry.h"
#include "tests/platform/os/OsTestFixture.h"

using namespace Platform::Os;
using Platform::Sdk::AnswerMode;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::StandInRegistry;

namespace {

using OsStandInsTest = OsTest::OsTest;

TEST_F(OsStandInsTest, EveryOsStandInIsResetThroughTheRegistry) {
    RegisterStandIns();
    // Registration has to be repeatable, because a duplicate entry would make the count below 2
    // instead of 1.
    RegisterStandIns();  // a second call adds nothing
    auto names = StandInRegistry::Names();
    for (const char* name : {"LocalNotifications", "ReviewManager", "AdvertisingId", "Haptics", "UrlOpener", "DeviceInfo"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;

    // Never differs from the Immediate mode expected after the reset, so an answer that survived
    // ResetAll would be noticed.
    AdvertisingId::Instance().SetAnswer("GetAdvertisingId", AnswerPlan::Never());
    ReviewManager::Instance().SetAnswer("RequestReviewFlow", AnswerPlan::Never());
    LocalNotifications::Instance().SetAnswer("RequestPermission", AnswerPlan::Never());
    Haptics::SetEnabled(false);
    UrlOpener::Open("https://example.org");
    DeviceInfo::SetApiLevel(21);

    StandInRegistry::ResetAll();
    EXPECT_EQ(AdvertisingId::Instance().AnswerFor("GetAdvertisingId").Mode, AnswerMode::Immediate);
    EXPECT_EQ(ReviewManager::Instance().AnswerFor("RequestReviewFlow").Mode, AnswerMode::Immediate);
    EXPECT_EQ(LocalNotifications::Instance().AnswerFor("RequestPermission").Mode, AnswerMode::Immediate);
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_EQ(UrlOpener::Calls().Count(), 0u);
    EXPECT_EQ(DeviceInfo::ApiLevel(), DeviceInfo::kDefaultApiLevel);
}

}  // namespace
