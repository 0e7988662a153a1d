/*
 * Checks the Applovin client's start, load, show and hide flows by scripting answers and
 * journaling the callbacks they raise. A Journal subscribes to one ad format and turns each
 * callback into a line of text, so a test can compare whole sequences. Plans are set before the
 * call they answer, and the world is then stepped so that pending answers arrive. A show needs a
 * loaded ad, and it leads to a hide that follows a plan of its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/applovin/Applovin.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

// What one subscriber saw of a format's callbacks, in order, as "<callback> <unit> <detail>".
class Journal {
public:
    // The handlers capture this, so a Journal has to be created before the calls it should observe
    // and has to outlive the callbacks they raise.
    explicit Journal(MaxFullScreenCallbacks& c) {
        c.OnAdLoadedEvent.Add([this](const std::string& u, const MaxAdInfo& i) {
            // std::to_string prints a double with six decimals, so a revenue of 0.5 appears as
            // "0.500000" in the expected lines.
            Put("loaded " + u + " " + std::to_string(i.Revenue) + " " + i.NetworkName);
        });
        c.OnAdLoadFailedEvent.Add(
            [this](const std::string& u, const MaxErrorInfo& e) { Put("loadFailed " + u + " " + std::to_string(e.Code)); });
        c.OnAdDisplayedEvent.Add([this](const std::string& u, const MaxAdInfo& i) { Put("displayed " + u + " " + i.Placement); });
        c.OnAdClickedEvent.Add([this](const std::string& u, const MaxAdInfo&) { Put("clicked " + u); });
        c.OnAdHiddenEvent.Add([this](const std::string& u, const MaxAdInfo&) { Put("hidden " + u); });
        c.OnAdDisplayFailedEvent.Add([this](const std::string& u, const MaxErrorInfo& e, const MaxAdInfo&) {
            Put("displayFailed " + u + " " + std::to_string(e.Code));
        });
        c.OnAdRevenuePaidEvent.Add(
            [this](const std::string& u, const MaxAdInfo& i) { Put("revenue " + u + " " + std::to_string(i.Revenue)); });
        c.OnAdReceivedRewardEvent.Add([this](const std::string& u, const MaxReward&, const MaxAdInfo&) { Put("reward " + u); });
    }
    // Returns a copy made under the lock, so the caller can go through it while a worker thread
    // still adds lines.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    size_t Size() const { return Lines().size(); }
    bool OnWorker() const { return _onWorker; }

private:
    // Runs on whichever thread raises the callback. The worker flag is set once a line comes from
    // a thread other than the one that built the Journal, and it is not cleared again.
    void Put(std::string line) {
        std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
        if (std::this_thread::get_id() != _main) _onWorker = true;
    }
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::thread::id _main = std::this_thread::get_id();
    // Atomic because OnWorker reads it without taking the mutex.
    std::atomic<bool> _onWorker = false;
};

class ApplovinTest : public ClientTesting::ClientTest<Applovin> {
protected:
    Applovin& client = Applovin::Instance();
};

TEST_F(ApplovinTest, StartReportsTheConfigurationRecordSuccessOrFailure) {
    std::vector<MaxSdkConfiguration> reports;
    client.OnSdkInitializedEvent.Add([&](const MaxSdkConfiguration& c) { reports.push_back(c); });
    client.SetAnswer("InitializeSdk", AnswerPlan::Immediate().With({{"countryCode", "DE"}, {"consentDialogState", "Applies"}}));
    client.InitializeSdk();
    EXPECT_TRUE(reports.empty()) << "an Immediate answer comes with the frame";
    world->Step(0.01);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].IsSuccessfullyInitialized);
    EXPECT_EQ(reports[0].CountryCode, "DE");
    EXPECT_EQ(reports[0].ConsentDialogState, "Applies");
    EXPECT_TRUE(client.IsInitialized());
    EXPECT_EQ(client.GetSdkConfiguration().CountryCode, "DE");

    // A second start reports again, and its failure takes back the initialized state that the
    // first one gave.
    client.SetAnswer("InitializeSdk", AnswerPlan::Failure("NoNetwork"));
    client.InitializeSdk();
    world->Step(0.01);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[1].IsSuccessfullyInitialized);
    EXPECT_FALSE(client.IsInitialized());
}

// Two journals on the same format must see identical lines for both units, while the journal of
// another format stays empty.
TEST_F(ApplovinTest, CallbacksReachEverySubscriberWhateverTheUnit) {
    Journal first(client.Callbacks(MaxAdFormat::Rewarded));
    Journal second(client.Callbacks(MaxAdFormat::Rewarded));
    Journal interstitial(client.Callbacks(MaxAdFormat::Interstitial));
    client.SetAnswer({"LoadRewardedAd", "a"}, AnswerPlan::Inline().With({{"revenue", 0.5}, {"network", "Net"}}));
    // The plan's error text is turned into the numeric code of the error: "-5001" is reported as
    // -5001.
    client.SetAnswer({"LoadRewardedAd", "b"}, AnswerPlan::Failure("-5001"));
    client.Load(MaxAdFormat::Rewarded, "a");
    client.Load(MaxAdFormat::Rewarded, "b");
    world->Step(0.01);
    const std::vector<std::string> expected = {"loaded a 0.500000 Net", "loadFailed b -5001"};
    EXPECT_EQ(first.Lines(), expected);
    EXPECT_EQ(second.Lines(), expected);
    EXPECT_TRUE(interstitial.Lines().empty());
    EXPECT_TRUE(client.IsReady(MaxAdFormat::Rewarded, "a"));
    EXPECT_FALSE(client.IsReady(MaxAdFormat::Rewarded, "b"));
    // Readiness belongs to a format and unit together, so unit "a" loaded as rewarded is not ready
    // as interstitial.
    EXPECT_FALSE(client.IsReady(MaxAdFormat::Interstitial, "a"));
}

struct ShowCase {
    std::string name;
    MaxAdFormat format;
    bool load;
    AnswerPlan show;
    std::vector<std::string> lines;  // after the load's line
};

class ApplovinShow : public ApplovinTest, public testing::WithParamInterface<ShowCase> {};

// Loads if the case asks for it, shows once and compares the callbacks that follow. The show plan
// is set for both formats, so the same body serves rewarded and interstitial cases.
TEST_P(ApplovinShow, PlaysTheScriptedOutcome) {
    const ShowCase& c = GetParam();
    Journal journal(client.Callbacks(c.format));
    // The default plan covers calls without a plan of their own, here the load and the hide. It is
    // also the source of the 0.25 revenue in cases whose show plan names none.
    client.SetDefaultAnswer(AnswerPlan::Inline().With({{"revenue", 0.25}}));
    client.SetAnswer("ShowInterstitial", c.show);
    client.SetAnswer("ShowRewardedAd", c.show);
    if (c.load) client.Load(c.format, "u");
    client.Show(c.format, "u", std::string("menu"), R"({"app_version":"1"})");
    world->Step(0.01);
    auto lines = journal.Lines();
    // The load is answered inline, before the show, so its line is at the front and can be
    // dropped.
    if (c.load) lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines);
    // Without a name, Last takes the newest call of any kind, so this also requires that the
    // planned hide adds no record after the show.
    auto show = client.Calls().Last();
    ASSERT_TRUE(show);
    EXPECT_EQ(show->Arg("placement"), "menu");
    EXPECT_EQ(show->Arg("customData"), R"({"app_version":"1"})");
    EXPECT_FALSE(client.IsReady(c.format, "u")) << "nothing stays ready after a show";
}

// A show plan may withhold the reward or replace the revenue, as in 0.75 over the default 0.25. A
// failed display yields a single line with no revenue or hide, and showing without a load fails
// with the client's own code although the plan is Inline.
const ShowCase kShowCases[] = {
    {"RewardedWithReward", MaxAdFormat::Rewarded, true, AnswerPlan::Inline(),
     {"displayed u menu", "reward u", "revenue u 0.250000", "hidden u"}},
    {"RewardedWithoutRewardAndItsOwnRevenue", MaxAdFormat::Rewarded, true,
     AnswerPlan::Inline().With({{"reward", false}, {"revenue", 0.75}}),
     {"displayed u menu", "revenue u 0.750000", "hidden u"}},
    {"InterstitialHasNoReward", MaxAdFormat::Interstitial, true, AnswerPlan::Inline(),
     {"displayed u menu", "revenue u 0.250000", "hidden u"}},
    {"DisplayFailureWithItsCode", MaxAdFormat::Rewarded, true, AnswerPlan::Failure("-4205"), {"displayFailed u -4205"}},
    {"NothingLoaded", MaxAdFormat::Rewarded, false, AnswerPlan::Inline(),
     {"displayFailed u " + std::to_string(Applovin::kNotReadyErrorCode)}},
};
INSTANTIATE_TEST_SUITE_P(Applovin, ApplovinShow, testing::ValuesIn(kShowCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ApplovinTest, HideFollowsItsOwnPlanOrTheControlSide) {
    Journal journal(client.Callbacks(MaxAdFormat::Rewarded));
    client.SetDefaultAnswer(AnswerPlan::Inline());
    // The hide is planned 10 seconds after the show: at 5 seconds the revenue line is still the
    // last, and at 5 + 6 = 11 the ad is hidden.
    client.SetAnswer("HideRewardedAd", AnswerPlan::AfterDelay(10));
    client.Load(MaxAdFormat::Rewarded, "u");
    client.Show(MaxAdFormat::Rewarded, "u", std::nullopt, "{}");
    world->Advance(5);
    EXPECT_EQ(journal.Lines().back(), "revenue u 0.000000") << "still on screen";
    world->Advance(6);
    EXPECT_EQ(journal.Lines().back(), "hidden u");
    // A placement of nullopt is left out of the record instead of being kept as empty text.
    EXPECT_FALSE(client.Calls().Last("ShowRewardedAd")->HasArg("placement"));

    // With Never the ad stays on screen even after 60 seconds, until HideAd below closes it from
    // the test's side.
    client.SetAnswer("HideRewardedAd", AnswerPlan::Never());
    client.Load(MaxAdFormat::Rewarded, "u");
    client.Show(MaxAdFormat::Rewarded, "u", std::nullopt, "{}");
    world->Advance(60);
    EXPECT_EQ(journal.Lines().back(), "revenue u 0.000000");
    client.ClickAd(MaxAdFormat::Rewarded, "u");
    client.PayRevenue(MaxAdFormat::Rewarded, "u", 0.125);
    client.HideAd(MaxAdFormat::Rewarded, "u");
    const auto lines = journal.Lines();
    // Just the last three lines are compared, because the journal still holds those of both shows.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"clicked u", "revenue u 0.125000", "hidden u"}));
}

TEST_F(ApplovinTest, AnswersOnAWorkerWhenPlannedAndNeverWhenPlanned) {
    Journal journal(client.Callbacks(MaxAdFormat::Interstitial));
    // The plan names no network, so the loaded line carries the client's default, "AppLovin".
    client.SetAnswer({"LoadInterstitial", "w"}, AnswerPlan::AfterDelay(1, {}, AnswerThread::Worker).With({{"revenue", 0.1}}));
    client.SetAnswer({"LoadInterstitial", "n"}, AnswerPlan::Never());
    client.Load(MaxAdFormat::Interstitial, "w");
    client.Load(MaxAdFormat::Interstitial, "n");
    Settle(true, [&] { return journal.Size() == 1; });
    EXPECT_EQ(journal.Lines(), std::vector<std::string>{"loaded w 0.100000 AppLovin"});
    EXPECT_TRUE(journal.OnWorker());
    // Gives unit "n" another 30 seconds, so its silence is not just a late answer.
    world->Advance(30);
    EXPECT_EQ(journal.Size(), 1u);
}

TEST_F(ApplovinTest, RecordsSettingsAndLocalExtrasInOrder) {
    client.SetVerboseLogging(true);
    client.SetSdkKey(" key ");
    client.SetUserId("adid");
    client.SetHasUserConsent(false);
    client.SetMuted(true);
    client.SetCreativeDebuggerEnabled(false);
    client.ShowMediationDebugger();
    client.SetLocalExtraParameter(MaxAdFormat::Rewarded, "u", "amazon_ad_response", {{"bid", "b1"}});
    // The extras call is recorded under a name that includes the ad format, as
    // "SetLocalExtraParameterRewardedAd" shows.
    EXPECT_EQ(client.Calls().Names(),
              (std::vector<std::string>{"SetVerboseLogging", "SetSdkKey", "SetUserId", "SetHasUserConsent", "SetMuted",
                                        "SetCreativeDebuggerEnabled", "ShowMediationDebugger",
                                        "SetLocalExtraParameterRewardedAd"}));
    // The key is kept exactly as given, with its surrounding spaces.
    EXPECT_EQ(client.SdkKey(), " key ");
    EXPECT_EQ(client.UserId(), "adid");
    EXPECT_EQ(client.HasUserConsent(), false);
    EXPECT_EQ(client.LocalExtras(MaxAdFormat::Rewarded, "u").at("amazon_ad_response")["bid"], "b1");
    EXPECT_TRUE(client.LocalExtras(MaxAdFormat::Interstitial, "u").empty());
    // Reset empties the call record too, so the count starts again from zero.
    client.Reset();
    EXPECT_FALSE(client.HasUserConsent());
    EXPECT_EQ(client.Calls().Count(), 0u);
}

}  // namespace
