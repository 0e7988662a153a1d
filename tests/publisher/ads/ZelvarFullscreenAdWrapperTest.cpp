/*
 * Tests the wrapper that answers a request for a rewarded video with either a rewarded video or an
 * interstitial. The wrapper collects the eCPM of offered ads, drops an ad once it is shown, and
 * compares the highest values left, along with what is loaded and how many interstitials in a row
 * have already stood in. A request leaves a pending pair of success and failure callbacks, which
 * the chosen ad's close or failure ends. The count and the pair are static state of the wrapper,
 * read through InterstitialForRewardedCount and Pending.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "publisher/ads/ZelvarFullscreenAdWrapper.h"
#include "tests/publisher/ads/FormatsFixture.h"

namespace AdsTesting {
namespace {

using Z::ZelvarFullscreenAdWrapper;

class WrapperFixture : public FormatsFixture {
protected:
    // The callback only appends its label to seen, so a test can compare which callbacks ran, in
    // what order and how often.
    AdCallback Note(const std::string& what) {
        return AdCallback(owner, [this, what] { seen.push_back(what); });
    }
    void Request(const std::string& tag = "reward") {
        ZelvarFullscreenAdWrapper::ShowFullscreenAd(Note("success"), Note("failure"), tag);
    }
    // A loaded ad of that eCPM (cents per mille) reported by the service.
    static void Offer(FakeFullScreenAd& ad, double ecpm) {
        auto record = std::make_shared<Z::AdDTO>();
        record->Ecpm(ecpm);
        // The fake keeps the same record that the event carries, so a later Shown event can pass
        // it back and the wrapper finds the UID it has stored.
        ad.data = record;
        ad.AdDataObtained.Raise(record);
    }
    // First lines of the wrapper's messages.
    static std::vector<std::string> WrapperSaid() { return Said(ZelvarFullscreenAdWrapper::kLoggerName); }
    // The wrapper's last message in full, without the tag the logger appends.
    static std::string LastMessage() {
        // Needs at least one earlier wrapper message, as back() on an empty list is undefined.
        // Searching from the end cuts only the final tag and leaves the message's own line breaks
        // alone.
        const std::string line = Lines(ZelvarFullscreenAdWrapper::kLoggerName).back();
        return line.substr(0, line.rfind("\n["));
    }

    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

// One decision: the state before the request and the format, count and log line expected after it.
// An empty eCPM means that no ad of that format was ever offered.
struct ChoiceCase {
    const char* name;
    bool rewardedLoaded, interLoaded;
    std::optional<double> rewardedEcpm, interEcpm;
    int substitutedBefore = 0;  // earlier requests served with an interstitial
    bool rewardedChosen;
    int64_t countAfter;
    const char* decision;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChoiceTest : public WrapperFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, PicksTheFormat) {
    const ChoiceCase& c = GetParam();
    auto fake = ReadyFull();
    for (int i = 0; i < c.substitutedBefore; ++i) {
        Request();  // nothing is loaded: an interstitial is chosen
        // Ends the request before the next one starts, so each round adds one complete
        // substitution to the count.
        fake->interstitial->Closed.Raise(true);
    }
    // Also proves that the count starts at zero, so nothing is carried over from an earlier test.
    ASSERT_EQ(ZelvarFullscreenAdWrapper::InterstitialForRewardedCount(), c.substitutedBefore);
    if (c.rewardedEcpm) Offer(*fake->rewarded, *c.rewardedEcpm);
    if (c.interEcpm) Offer(*fake->interstitial, *c.interEcpm);
    // Set only now, because the preparing requests above rely on neither format being loaded.
    fake->rewarded->loaded = c.rewardedLoaded;
    fake->interstitial->loaded = c.interLoaded;
    // The preparing requests have already shown interstitials and sent events, so only the
    // differences from here on belong to the tested request. The rewarded video needs no such
    // baseline, since none was shown yet.
    const int interShowsBefore = fake->interstitial->shows;
    const size_t repurposedBefore = journal.Starting("Firebase:ad_format_repurpose").size();
    Request("hard_level");
    EXPECT_EQ(fake->rewarded->shows, c.rewardedChosen ? 1 : 0);
    EXPECT_EQ(fake->interstitial->shows - interShowsBefore, c.rewardedChosen ? 0 : 1);
    EXPECT_EQ(ZelvarFullscreenAdWrapper::InterstitialForRewardedCount(), c.countAfter);
    const auto repurposed = journal.Starting("Firebase:ad_format_repurpose");
    EXPECT_EQ(repurposed.size() - repurposedBefore, c.rewardedChosen ? 0u : 1u);
    const std::string said = LastMessage();
    // Takes the last line of a message with several lines, which is where the wrapper states its
    // decision.
    EXPECT_EQ(said.substr(said.rfind('\n') + 1), c.decision);
    auto& chosen = c.rewardedChosen ? fake->rewarded->tags : fake->interstitial->tags;
    ASSERT_FALSE(chosen.empty()) << "the other format was chosen";
    EXPECT_EQ(chosen.back(), std::optional<std::string>("hard_level"));
}

// One text covers two reasons, a rewarded eCPM that is at least as high and a reached limit, so
// the cases tell them apart by their numbers and not by the message.
constexpr const char* kRewardedHigher =
    "  Decision: Pick Rewarded because it has higher revenue or Interstitial for Rewarded count exceeded.";
constexpr const char* kInterNotLoaded = "  Decision: Pick Rewarded because Interstitial is not loaded.";
constexpr const char* kInter = "  Decision: Pick Interstitial.";

// With 80 against 120 the interstitial wins at a count of 0 and 1, giving 1 and 2. At 2 the loaded
// rewarded video is forced and the count returns to 0. If the rewarded video is not loaded the
// limit cannot apply, and the count goes on to 3. Loading comes before price: an unloaded rewarded
// video loses even at 120 against 80.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChoiceTest,
    ::testing::Values(
        ChoiceCase{"NoEcpmYetFavoursRewarded", true, true, {}, {}, 0, true, 0, kRewardedHigher},
        ChoiceCase{"TieFavoursRewarded", true, true, 100, 100, 0, true, 0, kRewardedHigher},
        ChoiceCase{"InterstitialEarnsMore", true, true, 80, 120, 0, false, 1, kInter},
        ChoiceCase{"SecondSubstitution", true, true, 80, 120, 1, false, 2, kInter},
        ChoiceCase{"ForcedAfterTheLimit", true, true, 80, 120, 2, true, 0, kRewardedHigher},
        ChoiceCase{"InterstitialNotLoaded", true, false, 80, 120, 0, true, 0, kInterNotLoaded},
        ChoiceCase{"RewardedNotLoaded", false, true, 120, 80, 0, false, 1, kInter},
        ChoiceCase{"NeitherLoaded", false, false, {}, {}, 0, false, 1, kInter},
        ChoiceCase{"LimitNeedsALoadedRewarded", false, true, 80, 120, 2, false, 3, kInter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WrapperFixture, SubstitutionIsReportedWithBothMaxima) {
    auto fake = ReadyFull();
    Offer(*fake->rewarded, 80);
    Offer(*fake->interstitial, 90);
    // A second, higher offer for the same format: the event must report 120, the maximum of 90 and
    // 120, neither their sum nor their average.
    Offer(*fake->interstitial, 120);
    fake->rewarded->loaded = fake->interstitial->loaded = true;
    Request();
    const auto sent = journal.Starting("Firebase:ad_format_repurpose");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Param(sent[0], "request_format"), AnalyticsValue("rewarded_video"));
    EXPECT_EQ(Param(sent[0], "displayed_format"), AnalyticsValue("interstitial"));
    EXPECT_EQ(Param(sent[0], "ecpm_interstitial"), AnalyticsValue(120.0));
    EXPECT_EQ(Param(sent[0], "ecpm_rewardedVideo"), AnalyticsValue(80.0));
    EXPECT_EQ(Param(sent[0], "rewarded_video_loaded"), AnalyticsValue("True"));
}

TEST_F(WrapperFixture, ShownAdsLeaveTheMaxima) {
    auto fake = ReadyFull();
    Offer(*fake->rewarded, 80);
    Offer(*fake->interstitial, 120);
    const std::string uid = fake->interstitial->data->UID;
    EXPECT_EQ(LastMessage(), "Ad Data - " + uid +
                                 ":\n  Creative ID: \n  Ecpm: 120\n  Start Loading Time: 12/26/2026 12:00:00\n"
                                 "  End Loading Time: 12/26/2026 12:00:00\n  Ad Format: ");
    // Removing the shown interstitial takes its 120 out of the comparison, so the rewarded video's
    // 80 is the only value left and wins the request below.
    fake->interstitial->Shown.Raise(fake->interstitial->data);
    EXPECT_EQ(LastMessage(), "Interstitial " + uid + " was shown by Zelvar. Removing from dictionary.");
    fake->interstitial->Shown.Raise(nullptr);  // a simulated ad has no record
    fake->rewarded->loaded = fake->interstitial->loaded = true;
    Request();
    EXPECT_EQ(fake->rewarded->shows, 1) << "the shown interstitial's eCPM no longer counts";
}

// One way for a shown interstitial to end, as a function that raises the event on the fake, with
// the callbacks expected from it.
struct OutcomeCase {
    const char* name;
    std::function<void(FakeFullMediationService&)> outcome;
    std::vector<std::string> seen;
};

class OutcomeTest : public WrapperFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, SubstitutedRequestEndsOnce) {
    const OutcomeCase& c = GetParam();
    auto fake = ReadyFull();
    fake->interstitial->loaded = true;
    Request();
    ASSERT_EQ(fake->interstitial->shows, 1);
    c.outcome(*fake);
    EXPECT_FALSE(ZelvarFullscreenAdWrapper::Pending());
    // Late events after the request has ended must not run a callback again; seen would then hold
    // a second entry.
    fake->interstitial->Closed.Raise(true);
    fake->interstitial->FailedToShow.Raise();
    EXPECT_EQ(seen, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeTest,
    ::testing::Values(OutcomeCase{"ClosedWithTrue", [](auto& f) { f.interstitial->Closed.Raise(true); }, {"success"}},
                      // Success whatever flag the close carries.
                      OutcomeCase{"ClosedWithFalse", [](auto& f) { f.interstitial->Closed.Raise(false); }, {"success"}},
                      OutcomeCase{"FailedToShow", [](auto& f) { f.interstitial->FailedToShow.Raise(); }, {"failure"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WrapperFixture, CappedInterstitialFailsTheRequest) {
    Config().InterstitialShowCap = 60;
    auto fake = ReadyFull();
    // Starts the 60 second cap while no request is pending, so this close adds nothing to seen.
    // The request right after it falls inside the cap.
    fake->interstitial->Closed.Raise(true);
    Request();
    EXPECT_EQ(fake->interstitial->shows, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"failure"}));
    EXPECT_FALSE(ZelvarFullscreenAdWrapper::Pending());
}

// A facade guard that declines with only a log line raises nothing that would end the request.
struct DeclineCase {
    const char* name;
    bool noAds;
    bool interstitialShowing;
    const char* said;
};

class DeclineTest : public WrapperFixture, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(DeclineTest, DeclinedShowFailsTheRequestAtOnce) {
    const DeclineCase& c = GetParam();
    // The switch has to be passed to the start, whereas the showing flag below is plain state of
    // the fake.
    auto fake = ReadyFull(c.noAds);
    fake->interstitial->showing = c.interstitialShowing;
    Request();
    EXPECT_TRUE(Logged(c.said));
    EXPECT_EQ(seen, (std::vector<std::string>{"failure"}));
    EXPECT_FALSE(ZelvarFullscreenAdWrapper::Pending());
    fake->interstitial->Closed.Raise(true);  // the earlier interstitial's close is not this request's
    EXPECT_EQ(seen, (std::vector<std::string>{"failure"}));
}

INSTANTIATE_TEST_SUITE_P(Declines, DeclineTest,
                         ::testing::Values(DeclineCase{"NoAdsSwitch", true, false, "Interstitial is disabled"},
                                           DeclineCase{"AlreadyShowing", false, true, "Interstitial is already showing"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WrapperFixture, LaterRequestReplacesThePendingPair) {
    auto fake = ReadyFull();
    ZelvarFullscreenAdWrapper::ShowFullscreenAd(Note("first success"), Note("first failure"), "a");
    // Replaces the first pair without running either of its callbacks, so the close below reports
    // to the second request only.
    ZelvarFullscreenAdWrapper::ShowFullscreenAd(Note("second success"), Note("second failure"), "b");
    fake->interstitial->Closed.Raise(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"second success"}));
}

TEST_F(WrapperFixture, CallbackThatRequestsAgainKeepsItsNewPair) {
    auto fake = ReadyFull();
    ZelvarFullscreenAdWrapper::ShowFullscreenAd(AdCallback(owner, [this] {
                                                    seen.push_back("first success");
                                                    // Requests again from inside the first request's
                                                    // success callback. The finished pair must be gone
                                                    // before its callback runs; clearing it afterwards
                                                    // would wipe out the new pair, and Pending would be
                                                    // false below.
                                                    Request("again");
                                                }),
                                                Note("first failure"), "a");
    fake->interstitial->Closed.Raise(true);
    EXPECT_TRUE(ZelvarFullscreenAdWrapper::Pending());
    fake->interstitial->FailedToShow.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first success", "failure"}));
}

TEST_F(WrapperFixture, DisabledWrapperSendsEveryRequestToTheRewardedVideo) {
    // Must be set before the start, which is when the wrapper decides whether to initialize and
    // logs the message checked below.
    Config().FullscreenAdWrapperEnabled = false;
    auto fake = ReadyFull();
    EXPECT_TRUE(Logged("Not initializing ZelvarFullscreenAdWrapper because it is disabled in the config. Requests will "
                       "fallback to rewarded video..."));
    // A loaded interstitial and an unloaded rewarded video would normally favour the interstitial,
    // so two rewarded shows prove that no choice is made.
    fake->interstitial->loaded = true;
    Request();
    Request();
    EXPECT_EQ(fake->rewarded->shows, 2);
    EXPECT_EQ(fake->interstitial->shows, 0);
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"success"}));
    int errors = 0;
    // The fallback is logged once for each request, so two requests give two matching lines.
    for (const auto& line : WrapperSaid())
        errors += line == "Attempted to use ApplovinFullscreenAd ad when not initialized. Falling back to rewarded video.";
    EXPECT_EQ(errors, 2);
}

// Without analytics services the substitution still shows the interstitial.
class WrapperWithoutAnalytics : public WrapperFixture {
protected:
    bool RecordAnalytics() const override { return false; }
};

TEST_F(WrapperWithoutAnalytics, SubstitutesWithoutFirebase) {
    auto fake = ReadyFull();
    Request();
    EXPECT_EQ(fake->interstitial->shows, 1);
    fake->interstitial->Closed.Raise(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"success"}));
}

}  // namespace
}  // namespace AdsTesting
