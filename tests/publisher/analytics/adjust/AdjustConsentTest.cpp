/*
 * Checks how the player's consent answers become client calls: a measurement call, a Google
 * sharing record with the region and the ad purposes, and one sharing record for each partner
 * whose answer is known. Most tests put the answers into the fake platform before Initialize and
 * compare exact trace or log lines. The update tests settle the consent module and start the
 * service first, then raise an update and look only at what it causes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/publisher/analytics/adjust/AdjustFixture.h"

namespace {

using namespace AdjustTesting;

// How one consent state reaches the client: the measurement call and the Google record.
struct GoogleCase {
    std::string name;
    // An empty optional means the answer is unknown. The measurement answer is stored under its
    // template id, while the next two become purposes in the TCF record.
    std::optional<bool> measurement;
    std::optional<bool> adPersonalization;
    std::optional<bool> adUserData;
    Area region;
    std::vector<std::string> trace;
};

class AdjustConsentMapping : public AdjustFixture, public testing::WithParamInterface<GoogleCase> {};

TEST_P(AdjustConsentMapping, SendsTheKnownAnswersOnly) {
    const GoogleCase& c = GetParam();
    Answer(AdjustAnalyticsService::kMeasurementTemplateId, c.measurement);
    Google(c.adPersonalization, c.adUserData);
    fake->Region = c.region;
    Service().Initialize();
    std::vector<std::string> trace = TraceFrom("Start");
    // Removes the Start line itself and leaves the consent calls that follow it.
    trace.erase(trace.begin());
    EXPECT_EQ(trace, c.trace);
}

// The `eea` field follows the region alone: "1" for EuropeEconomicArea, "0" for both Safe and
// California. With no TCF record the two ad fields are left out, but the region still goes. An
// unknown measurement answer makes no measurement call at all, which differs from a No, sent as
// `consent=false`.
const GoogleCase kGoogleCases[] = {
    {"AllYesInTheEea",
     true,
     true,
     true,
     Area::EuropeEconomicArea,
     {"TrackMeasurementConsent(consent=true)",
      "TrackThirdPartySharing(enabled=unset, granular.google_dma.eea=\"1\", "
      "granular.google_dma.ad_personalization=\"1\", granular.google_dma.ad_user_data=\"1\")"}},
    {"AllNoOutside",
     false,
     false,
     false,
     Area::Safe,
     {"TrackMeasurementConsent(consent=false)",
      "TrackThirdPartySharing(enabled=unset, granular.google_dma.eea=\"0\", "
      "granular.google_dma.ad_personalization=\"0\", granular.google_dma.ad_user_data=\"0\")"}},
    {"MixedInCalifornia",
     true,
     true,
     false,
     Area::California,
     {"TrackMeasurementConsent(consent=true)",
      "TrackThirdPartySharing(enabled=unset, granular.google_dma.eea=\"0\", "
      "granular.google_dma.ad_personalization=\"1\", granular.google_dma.ad_user_data=\"0\")"}},
    {"UnknownOutsideSendsOnlyTheRegion",
     std::nullopt,
     std::nullopt,
     std::nullopt,
     Area::Safe,
     {"TrackThirdPartySharing(enabled=unset, granular.google_dma.eea=\"0\")"}},
    {"UnknownInTheEea",
     std::nullopt,
     std::nullopt,
     std::nullopt,
     Area::EuropeEconomicArea,
     {"TrackThirdPartySharing(enabled=unset, granular.google_dma.eea=\"1\")"}},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustConsentMapping, testing::ValuesIn(kGoogleCases),
                         [](const auto& info) { return info.param.name; });

// A plain TEST_F on a parameterized fixture runs once, outside the instantiated suite, so it must
// not call GetParam.
TEST_F(AdjustConsentMapping, TheLogLinesNameTheAnswersAndTheRegion) {
    Answer(AdjustAnalyticsService::kMeasurementTemplateId, false);
    // One known list is enough for Google() to build a TCF record. The unset list adds no purposes
    // to it, so ad user data is logged as No and not as unknown.
    Google(true, std::nullopt);
    fake->Region = Area::EuropeEconomicArea;
    Service().Initialize();
    EXPECT_TRUE(Said("Track Measurement Consent: No"));
    EXPECT_TRUE(
        Said("Third Party Sharing Settings has set for Google. Ad Personalization Consent = Yes; Ad User "
             "Data Consent = No; Is EEA User = True"));
}

// One partner's answer and the record it sends.
struct PartnerCase {
    std::string name;
    std::optional<bool> answer;
    std::optional<std::string> record;  // none: nothing sent
};

class AdjustPartnerRecords : public AdjustFixture, public testing::WithParamInterface<PartnerCase> {};

TEST_P(AdjustPartnerRecords, EachKnownAnswerSendsInstallEventsAndSessions) {
    const PartnerCase& c = GetParam();
    Answer("ocv9HNX_g", c.answer);  // facebook
    Service().Initialize();
    std::vector<std::string> partners;
    for (const std::string& line : Trace("TrackThirdPartySharing"))
        if (line.find("partner.") != std::string::npos) partners.push_back(line);
    EXPECT_EQ(partners, c.record ? std::vector<std::string>{*c.record} : std::vector<std::string>{});
    // Only a known answer has a log line to check; for an unknown one the empty record list is the
    // whole test.
    if (c.answer) {
        EXPECT_TRUE(
            Said(std::string("Third Party Sharing Settings has set for facebook (ocv9HNX_g). Consent = ") +
                 (*c.answer ? "Yes" : "No")));
    }
}

const PartnerCase kPartnerCases[] = {
    {"Yes", true,
     "TrackThirdPartySharing(enabled=unset, partner.facebook.install=true, partner.facebook.events=true, "
     "partner.facebook.sessions=true)"},
    {"No", false,
     "TrackThirdPartySharing(enabled=unset, partner.facebook.install=false, partner.facebook.events=false, "
     "partner.facebook.sessions=false)"},
    {"UnknownSendsNothing", std::nullopt, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustPartnerRecords, testing::ValuesIn(kPartnerCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdjustPartnerRecords, PartnersGoInTheTablesOrder) {
    auto config = std::make_shared<AdjustAnalyticsServiceConfig>();
    config->androidAppToken = "tok";
    // The table lists twitter before snapchat, while the answers below arrive the other way round,
    // so the result shows which order counts. tiktok_san gets no answer and must be missing from
    // the result.
    config->partnerSharingDictonary = {
        {"twitter", "Skj79NodobQ"}, {"snapchat", "QcD9GVNXZ"}, {"tiktok_san", "6-qobRfu"}};
    AdjustAnalyticsService::UseConfig(config);
    Answer("QcD9GVNXZ", true);
    Answer("Skj79NodobQ", false);
    Service().Initialize();
    std::vector<std::string> partners;
    // The Google record has no partner settings; skipping it also keeps `[0]` from reading an
    // empty list.
    for (const auto& record : client().SharingRecords())
        if (!record.PartnerSharingSettings.empty())
            partners.push_back(record.PartnerSharingSettings[0].Partner);
    EXPECT_EQ(partners, (std::vector<std::string>{"twitter", "snapchat"}));
}

TEST_F(AdjustConsentMapping, AConsentUpdateSendsEveryKnownAnswerAgain) {
    SettleConsent();
    Service().Initialize();
    // Marks the end of the start's own lines, so that only the calls made by the update are
    // compared.
    const size_t before = client().TraceLines().size();
    Answer(AdjustAnalyticsService::kMeasurementTemplateId, true);
    Answer("S1_9Vsuj-Q", true);  // adwords
    Answer("6-qobRfu", false);   // tiktok_san
    Google(false, true);
    RaiseConsentUpdated();
    std::vector<std::string> after = client().TraceLines();
    after.erase(after.begin(), after.begin() + static_cast<long>(before));
    // Measurement goes first, then Google, then the partners. `eea` is "0" because the fixture's
    // region is Safe, and partners without an answer add no line.
    EXPECT_EQ(after,
              (std::vector<std::string>{
                  "TrackMeasurementConsent(consent=true)",
                  "TrackThirdPartySharing(enabled=unset, granular.google_dma.eea=\"0\", "
                  "granular.google_dma.ad_personalization=\"0\", granular.google_dma.ad_user_data=\"1\")",
                  "TrackThirdPartySharing(enabled=unset, partner.adwords.install=true, "
                  "partner.adwords.events=true, partner.adwords.sessions=true)",
                  "TrackThirdPartySharing(enabled=unset, partner.tiktok_san.install=false, "
                  "partner.tiktok_san.events=false, partner.tiktok_san.sessions=false)",
              }));
}

TEST_F(AdjustConsentMapping, AClientThatThrowsOnAConsentUpdateDoesNotStopTheUpdate) {
    SettleConsent();
    Service().Initialize();
    int otherPartner = 0;
    // Another subscriber to the same event. Its count shows that the exception stays inside the
    // service's handler and does not end the round of notifications.
    ConsentTest::Manager::AddConsentUpdated([&] { ++otherPartner; });
    // Set after Initialize, so that the start succeeds and only the update meets the exception.
    client().ThrowOn("TrackThirdPartySharing", "binding lost");
    RaiseConsentUpdated();
    EXPECT_EQ(otherPartner, 1);
    EXPECT_TRUE(Said("Error occurred while applying the updated consent to adjust"));
}

}  // namespace
