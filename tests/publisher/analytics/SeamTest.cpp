/*
 * Checks two places the analytics code reads through: a static holder for the device token source,
 * and the shared placeholder attribution. One test takes a single source through set, read, clear
 * and registry reset; the other fetches the placeholder twice and reads a few of its values.
 */
#include <gtest/gtest.h>

#include "publisher/analytics/IAttributionInfo.h"
#include "publisher/analytics/IDeviceTokenSource.h"
#include "tests/publisher/analytics/QuintrelFixture.h"

namespace QuintrelTesting {
namespace {

using OrvendellGames::QuintrelModule::DeviceTokenSource;
using OrvendellGames::QuintrelModule::IDeviceTokenSource;
using OrvendellGames::QuintrelModule::Services::Adjust::NullAttribution;

// What the notification module would put in the seam.
class TokenSource : public IDeviceTokenSource {
public:
    std::string token;
    std::vector<std::function<void()>> waiting;
    // Callbacks are stored, not run, so the test decides when the source counts as initialized.
    void WhenInitialized(std::function<void()> callback) override { waiting.push_back(std::move(callback)); }
    std::string DeviceToken() const override { return token; }
};

using SeamTest = QuintrelFixture;

TEST_F(SeamTest, DeviceTokenSourceIsEmptyUntilFilledAndResetForTheNextTest) {
    EXPECT_EQ(DeviceTokenSource::Get(), nullptr);
    auto source = std::make_shared<TokenSource>();
    source->token = "push-token";
    DeviceTokenSource::Set(source);
    auto read = DeviceTokenSource::Get();
    ASSERT_TRUE(read);
    std::string seen;
    read->WhenInitialized([&] { seen = read->DeviceToken(); });
    // The token is read when the callback runs, so `seen` stays empty up to this loop.
    for (auto& callback : source->waiting) callback();
    EXPECT_EQ(seen, "push-token");
    DeviceTokenSource::Set(nullptr);
    EXPECT_EQ(DeviceTokenSource::Get(), nullptr);
    // Filled again first, because resetting an already empty holder would prove nothing.
    DeviceTokenSource::Set(source);
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
    EXPECT_EQ(DeviceTokenSource::Get(), nullptr);
}

TEST(NullAttributionTest, OneSharedPlaceholderWithEmptyTextsAndZeroCost) {
    const auto& placeholder = NullAttribution::Instance();
    // Compares pointers, so two separate objects with equal contents would fail.
    EXPECT_EQ(placeholder, NullAttribution::Instance());
    EXPECT_EQ(placeholder->trackerName(), "");
    EXPECT_EQ(placeholder->fbInstallReferrer(), "");
    EXPECT_EQ(placeholder->costAmount(), 0.0);
}

}  // namespace
}  // namespace QuintrelTesting
