/*
 * Checks what the consent manager answers for a template id, a vendor with purposes and an ad
 * provider id. Each row pairs a described state with a query and the expected answer; the test
 * body builds that state in the manager and runs the query last. The named states differ from the
 * full platform by the flags they switch off or on, so a changed answer can be traced to those
 * flags.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/publisher/consent/ConsentFixture.h"

namespace ConsentTest {
namespace {

using OrvendellGames::DataUsageConsent::TcfConsent;

// The platform: consent law applies, with a consent map and a parsed TC string in which
// vendor 755 has consent, purpose 1 is consented and purpose 3 only has legitimate interest.
struct World {
    bool service = true;
    bool bypass = false;
    bool required = true;
    bool map = true;
    bool tcf = true;
    bool vendorInterest = true;
    bool atp = true;

    // Works on a copy, so the shared constants stay as they are and calls can be chained to change
    // several flags. The member pointer lets one helper serve all the fields.
    World With(bool World::*field, bool value) const {
        World w = *this;
        w.*field = value;
        return w;
    }
};

const World kPlatform{};
const World kBypassed = kPlatform.With(&World::bypass, true);
const World kNotRequired = kPlatform.With(&World::required, false);
const World kNoMap = kPlatform.With(&World::map, false);
const World kNoTcf = kPlatform.With(&World::tcf, false);
const World kNoInterest = kPlatform.With(&World::vendorInterest, false);
const World kNoAtp = kPlatform.With(&World::atp, false);
// The map, TCF data and provider list are switched off along with the service, so a Yes in these
// rows cannot come from consent data the test supplied.
const World kNoService = kNoMap.With(&World::service, false).With(&World::tcf, false).With(&World::atp, false);

// The query is stored as a function because the table is built before the test body has set up the
// manager; calling it there would ask too early. The name doubles as the test's suffix, so it must
// be unique and free of spaces.
struct QueryCase {
    friend void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    World given;
    std::function<UserResponse()> query;
    UserResponse expected;
};

UserResponse Template(const std::string& id) { return Manager::GetConsent(id); }
UserResponse Vendor(std::vector<int> purposes) { return Manager::GetConsent(755, purposes); }
// The uint64_t parameter leads to the overload that takes a provider id alone, whereas Vendor
// passes an id together with purposes.
UserResponse Provider(uint64_t id) { return Manager::GetConsent(id); }

class GetConsentTest : public ConsentFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(GetConsentTest, Answers) {
    const QueryCase& c = GetParam();
    Manager::IsConsentStructureBypassed(c.given.bypass);
    if (c.given.service) {
        auto fake = RegisterFake();
        fake->ConsentRequired = c.given.required;
        // Leaves three cases to ask about: Adjust is accepted, Facebook is declined, and a name
        // such as Other is not listed, which must read as Unknown and not as No.
        if (c.given.map) fake->Map = ConsentMapType{{"Adjust", true}, {"Facebook", false}};
    }
    if (c.given.tcf) {
        TcfConsent tcf;
        tcf.VendorConsents.Ids = {755};
        // Purpose 3 is covered by legitimate interest alone. Without the vendor's own entry here,
        // asking for {1, 3} turns from Yes to No although purpose 1 still has consent.
        if (c.given.vendorInterest) tcf.VendorLegitimateInterests.Ids = {755};
        tcf.PurposeConsents.Ids = {1};
        tcf.PurposeLegitimateInterests.Ids = {3};
        Manager::TcfMap(tcf);
    }
    if (c.given.atp) Manager::AtpMap(std::vector<uint64_t>{1, 35});
    EXPECT_EQ(c.query(), c.expected);
}

// The rows also fix which rule wins. Facebook is declined in the map, yet bypass, no service and
// no legal requirement each turn it into Yes. With a service present, missing data gives Unknown,
// while data that lacks the id gives No for vendors and providers. An empty purpose list is No,
// and {2, 1} is No because purpose 2 is in neither purpose list, even though 1 would pass.
INSTANTIATE_TEST_SUITE_P(
    Queries, GetConsentTest,
    ::testing::Values(
        QueryCase{"TemplateBypassed", kBypassed, [] { return Template("Facebook"); }, UserResponse::Yes},
        QueryCase{"TemplateWithoutService", kNoService, [] { return Template("Facebook"); }, UserResponse::Yes},
        QueryCase{"TemplateNotRequiredHere", kNotRequired, [] { return Template("Facebook"); }, UserResponse::Yes},
        QueryCase{"TemplateWithoutMap", kNoMap, [] { return Template("Adjust"); }, UserResponse::Unknown},
        QueryCase{"TemplateConsented", kPlatform, [] { return Template("Adjust"); }, UserResponse::Yes},
        QueryCase{"TemplateDeclined", kPlatform, [] { return Template("Facebook"); }, UserResponse::No},
        QueryCase{"TemplateNotInMap", kPlatform, [] { return Template("Other"); }, UserResponse::Unknown},
        QueryCase{"VendorBypassed", kBypassed, [] { return Vendor({1}); }, UserResponse::Yes},
        QueryCase{"VendorWithoutService", kNoService, [] { return Vendor({1}); }, UserResponse::Yes},
        QueryCase{"VendorWithoutTcf", kNoTcf, [] { return Vendor({1}); }, UserResponse::Unknown},
        QueryCase{"VendorUnknownToTcf", kPlatform, [] { return Manager::GetConsent(1, {1}); }, UserResponse::No},
        QueryCase{"VendorWithNoPurposes", kPlatform, [] { return Vendor({}); }, UserResponse::No},
        QueryCase{"VendorConsentAndInterest", kPlatform, [] { return Vendor({1, 3}); }, UserResponse::Yes},
        QueryCase{"VendorWithoutInterest", kNoInterest, [] { return Vendor({1, 3}); }, UserResponse::No},
        QueryCase{"VendorStopsAtFirstMissingPurpose", kPlatform, [] { return Vendor({2, 1}); }, UserResponse::No},
        QueryCase{"ProviderBypassed", kBypassed, [] { return Provider(1); }, UserResponse::Yes},
        QueryCase{"ProviderWithoutService", kNoService, [] { return Provider(9); }, UserResponse::Yes},
        QueryCase{"ProviderWithoutAtp", kNoAtp, [] { return Provider(1); }, UserResponse::Unknown},
        QueryCase{"ProviderConsented", kPlatform, [] { return Provider(35); }, UserResponse::Yes},
        QueryCase{"ProviderNotConsented", kPlatform, [] { return Provider(9); }, UserResponse::No}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ConsentTest
