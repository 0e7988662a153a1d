/*
 * Checks the ad records by themselves, without starting the ads module: what a new ad holds, how
 * revenue and eCPM convert into each other, and which operation an error carries.
 */
#include <gtest/gtest.h>

#include "publisher/ads/AdDTO.h"
#include "publisher/ads/AdErrorDTO.h"
#include "publisher/ads/AdRevenueDTO.h"
#include "tests/publisher/ModuleFixture.h"

namespace {

using namespace OrvendellGames::ZelvarModule;

class AdRecordsTest : public ModuleTesting::ModuleFixture {};

TEST_F(AdRecordsTest, NewAdRecordHasItsOwnIdentityAndEmptyValues) {
    AdDTO a;
    AdDTO b;
    EXPECT_EQ(a.UID.size(), 36u);
    EXPECT_NE(a.UID, b.UID);
    EXPECT_TRUE(a.Id.empty() && a.Format.empty() && a.Tag.empty() && a.MediationSource.empty() && a.Source.empty() &&
                a.CreativeId.empty() && a.Country.empty() && a.NetworkPlacement.empty() && a.RawData.empty());
    EXPECT_EQ(a.WaterfallLatency, 0);
    EXPECT_EQ(a.Ecpm(), 0);
    EXPECT_NEAR(a.LoadingDuration(), 0, 0.01);
    EXPECT_NEAR(a.DisplayDuration(), 0, 0.01);
}

TEST_F(AdRecordsTest, RevenueAndEcpmStayConsistent) {
    AdDTO ad;
    // SetEcpm takes the revenue of a single impression, while Ecpm answers in cents per thousand:
    // 0.0125 * 1000 * 100 = 1250, or 12.5 in dollars.
    ad.SetEcpm(0.0125);
    EXPECT_DOUBLE_EQ(ad.Ecpm(), 1250);

    AdRevenueDTO revenue;
    EXPECT_EQ(revenue.Revenue(), 0);
    EXPECT_EQ(revenue.Ecpm(), 0);
    revenue.Revenue(0.0125);
    EXPECT_DOUBLE_EQ(revenue.Ecpm(), 1250);
    EXPECT_DOUBLE_EQ(revenue.EcpmInDollar(), 12.5);
    AdRevenueDTO fromEcpm;
    fromEcpm.Ecpm(1250);
    EXPECT_DOUBLE_EQ(fromEcpm.Revenue(), 0.0125);
}

TEST_F(AdRecordsTest, ErrorRecordNamesItsOperation) {
    AdErrorDTO none;
    EXPECT_FALSE(none.Reason.has_value());
    EXPECT_EQ(none.OpType, AdOpError::Unspecified);
    // The casts pin the numbers behind the enum, Load as 1 and Display as 2, so reordering its
    // values fails here.
    EXPECT_EQ(static_cast<int>(AdErrorDTO("-1", AdOpError::Display).OpType), 2);
    EXPECT_EQ(static_cast<int>(AdErrorDTO("204", AdOpError::Load).OpType), 1);
}

}  // namespace
