/*
 * Runs Amazon video bid requests against scripted plans and checks the handler that fires and the
 * recorded call. Each bid case sets a plan for one slot, builds a request, attaches both handlers
 * and then loads it. The handlers reduce their answer to one line of text, so a single comparison
 * covers response, error and silence. The last test checks that start and settings calls are
 * recorded in the order they are made.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>

#include "platform/sdk/amazon/AmazonAds.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

class AmazonAdsTest : public ClientTesting::ClientTest<AmazonAds> {
protected:
    AmazonAds& client = AmazonAds::Instance();
};

struct BidCase {
    std::string name;
    AnswerPlan plan;
    std::optional<std::string> answer;  // "response <bid>" or "error <code>"; none: no answer
};

class AmazonBid : public AmazonAdsTest, public testing::WithParamInterface<BidCase> {};

TEST_P(AmazonBid, AnswersWithAResponseAnErrorOrNever) {
    const BidCase& c = GetParam();
    // The plan is keyed by method and slot, so it has to name the same "slot" as the request
    // below.
    client.SetAnswer({"LoadVideoAd", "slot"}, c.plan);
    std::mutex mutex;
    std::optional<std::string> got;
    {
        auto request = AmazonAds::CreateVideoAdRequest(320, 480, "slot", {AmazonMediationNetwork::MAX});
        request->OnSuccess([&](const AmazonAdResponse& r) {
            std::lock_guard lock(mutex);
            // The bid comes from the plan's data and the slot id from the native response: bid
            // "b1" on "slot" gives "response b1 slot".
            got = "response " + r.NativeResponse.value("bid", std::string()) + " " + r.NativeResponse.value("slotId", "");
        });
        request->OnFailure([&](const AmazonAdError& e) {
            std::lock_guard lock(mutex);
            got = "error " + e.Code + " " + e.NativeError.value("slotId", "");
        });
        // The handlers are attached before the load starts, so no answer can arrive without a
        // receiver.
        request->LoadAd();
    }  // the client keeps a running request alive
    Settle(c.answer.has_value(), [&] {
        std::lock_guard lock(mutex);
        return got.has_value();
    });
    std::lock_guard lock(mutex);
    // In the Never case both sides are empty optionals, which compare equal.
    EXPECT_EQ(got, c.answer);
    auto call = client.Calls().Last("LoadVideoAd");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->Arg("width"), "320");
    EXPECT_EQ(call->Arg("height"), "480");
    // Enum values are recorded as the text of their number: MAX is "5" here, and CUSTOM is "3" in
    // the settings test.
    EXPECT_EQ(call->Arg("network"), "5");
}

const BidCase kBidCases[] = {
    {"Response", AnswerPlan::Immediate().With({{"bid", "b1"}}), "response b1 slot"},
    {"ResponseOnAWorker", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker).With({{"bid", "b2"}}),
     "response b2 slot"},
    {"Error", AnswerPlan::Failure("NO_FILL"), "error NO_FILL slot"},
    {"Never", AnswerPlan::Never(), std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(AmazonAds, AmazonBid, testing::ValuesIn(kBidCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AmazonAdsTest, RecordsTheStartAndItsSettingsInOrder) {
    client.Initialize("app");
    client.EnableTesting(false);
    client.EnableLogging(true);
    client.UseGeoLocation(false);
    client.SetMRAIDPolicy(AmazonMraidPolicy::CUSTOM);
    client.SetMRAIDSupportedVersions({"1.0", "2.0", "3.0"});
    EXPECT_TRUE(client.IsInitialized());
    EXPECT_EQ(client.Calls().Names(), (std::vector<std::string>{"Initialize", "EnableTesting", "EnableLogging",
                                                                "UseGeoLocation", "SetMRAIDPolicy",
                                                                "SetMRAIDSupportedVersions"}));
    EXPECT_EQ(client.Calls().Last("Initialize")->Arg("appId"), "app");
    EXPECT_EQ(client.Calls().Last("SetMRAIDPolicy")->Arg("policy"), "3");
    // A list argument is recorded as one entry per element, three for the three versions.
    EXPECT_EQ(client.Calls().Last("SetMRAIDSupportedVersions")->Args.size(), 3u);
}

}  // namespace
