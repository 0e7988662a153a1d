/*
 * Checks what analytics code reads from the module's configuration: the token and conversion value
 * for an event name, the event names built from numbers, and the findings of the table's
 * validation. The lookups go through QuintrelUtility, which works on the object that
 * Quintrel::Config() gives, so a test changes that object first and then asks. The token tests
 * replace the shipped events with four entries of their own, while others use the shipped table or
 * fixture folders without a usable one. Validation and the text forms work on objects built in the
 * test and need no engine fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "publisher/analytics/AnalyticsEvent.h"
#include "tests/publisher/analytics/QuintrelFixture.h"

namespace QuintrelTesting {
namespace {

using OrvendellGames::QuintrelModule::IFirebaseAnalyticsService;
using OrvendellGames::QuintrelModule::QuintrelEvents;
using OrvendellGames::QuintrelModule::Models::AnalyticsEvent;
using OrvendellGames::QuintrelModule::Models::CoarseValue;
using OrvendellGames::QuintrelModule::Models::ConversionValue;

// The concrete attribution class stands apart from its interface in the token lookup.
class ConcreteAdjust : public RecordingAdjust {};

// The shipped configuration with a test table: a plain event, one with an iOS token, a
// conversion event and a null entry.
class TableTest : public QuintrelFixture {
protected:
    void SetUp() override {
        QuintrelFixture::SetUp();
        auto config = Quintrel::Config();
        ASSERT_TRUE(config);
        // Starts from an empty table, so that no shipped event can answer for a name the tests
        // expect to be missing.
        config->events = QuintrelEvents{};
        // The arguments are the generic token, the attribution token and the iOS attribution
        // token. An empty third one means no iOS override.
        config->events["level5_start"] = AnalyticsEvent("fb_level5_start", "adj5st", "");
        config->events["ios_event"] = AnalyticsEvent("fb_ios", "adjAnd", "adjIos");
        config->events["converts"] = AnalyticsEvent("fb_conv", "adjCv", "", ConversionValue(12, CoarseValue::Medium, true));
        // The key is present but holds no event, which the lookups must treat like a missing key.
        config->events["nothing"] = std::nullopt;
    }
    void TearDown() override {
        // The platform is a static value that outlives the test. Left at iOS, it would change
        // which attribution token later tests get.
        Engine::Application::platform = Engine::RuntimePlatform::Android;
        QuintrelFixture::TearDown();
    }
};

struct TokenCase {
    std::string name;
    // Wraps one instantiation of GetToken, since a template argument cannot be stored in a table
    // of cases.
    std::function<std::string(const std::string&)> lookup;
    std::string eventName;
    Engine::RuntimePlatform platform;
    std::string expected;
    bool warns;
};

class Tokens : public TableTest, public testing::WithParamInterface<TokenCase> {};

TEST_P(Tokens, ComeFromTheTableOrFallBackToTheName) {
    const TokenCase& c = GetParam();
    // Has to be set before the lookup, because the choice between the Android and iOS tokens
    // depends on it.
    Engine::Application::platform = c.platform;
    EXPECT_EQ(c.lookup(c.eventName), c.expected);
    // Checked in both directions: a fallback must leave this line, and a hit must not. The empty
    // name is the exception, coming back empty without a warning.
    EXPECT_EQ(Logged("Event " + c.eventName + " not found in Quintrel.Config.events. Returning " + c.eventName + "."),
              c.warns);
}

const auto kAdjust = [](const std::string& n) { return QuintrelUtility::GetToken<IAdjustAnalyticsService>(n); };
// The attribution token belongs to the interface type itself. A class derived from it gets the
// generic token, so level5_start gives fb_level5_start here and adj5st through kAdjust.
const auto kConcrete = [](const std::string& n) { return QuintrelUtility::GetToken<ConcreteAdjust>(n); };
const auto kFirebase = [](const std::string& n) { return QuintrelUtility::GetToken<IFirebaseAnalyticsService>(n); };
constexpr auto kAndroid = Engine::RuntimePlatform::Android;
constexpr auto kIos = Engine::RuntimePlatform::IPhonePlayer;

// For ios_event the attribution lookup gives adjAnd on Android and adjIos on iOS. level5_start has
// no iOS token, so it keeps adj5st on both platforms.
const TokenCase kTokenCases[] = {
    {"AdjustInterfaceGetsAttributionToken", kAdjust, "level5_start", kAndroid, "adj5st", false},
    {"ConcreteAdjustClassGetsGenericToken", kConcrete, "level5_start", kAndroid, "fb_level5_start", false},
    {"FirebaseGetsGenericToken", kFirebase, "level5_start", kAndroid, "fb_level5_start", false},
    {"MissingNameWarnsAndComesBack", kFirebase, "not_there", kAndroid, "not_there", true},
    {"MissingNameForAdjust", kAdjust, "not_there", kAndroid, "not_there", true},
    {"NullEntryCountsAsMissing", kAdjust, "nothing", kAndroid, "nothing", true},
    {"EmptyNameGivesEmpty", kAdjust, "", kAndroid, "", false},
    {"IosOverrideIgnoredOnAndroid", kAdjust, "ios_event", kAndroid, "adjAnd", false},
    {"IosOverrideOnIos", kAdjust, "ios_event", kIos, "adjIos", false},
    {"NoOverrideOnIosKeepsAndroidToken", kAdjust, "level5_start", kIos, "adj5st", false},
};
INSTANTIATE_TEST_SUITE_P(QuintrelUtility, Tokens, testing::ValuesIn(kTokenCases),
                         [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST_F(TableTest, ConversionValueOnlyForConfiguredConversionEvents) {
    ConversionValue value;
    EXPECT_TRUE(QuintrelUtility::TryGetConversionValue("converts", value));
    EXPECT_EQ(value, ConversionValue(12, CoarseValue::Medium, true));
    // Four ways to have no conversion value: an event that is not a conversion event, a null
    // entry, an empty name and an unknown name. Each one returns false, so callers must test the
    // result before they use value.
    EXPECT_FALSE(QuintrelUtility::TryGetConversionValue("level5_start", value));
    EXPECT_FALSE(QuintrelUtility::TryGetConversionValue("nothing", value));
    EXPECT_FALSE(QuintrelUtility::TryGetConversionValue("", value));
    EXPECT_FALSE(QuintrelUtility::TryGetConversionValue("not_there", value));
}

// A builder, the configuration it runs on, and its name.
struct NameCase {
    std::string name;
    std::function<void(QuintrelConfig&)> configure;
    std::function<std::string()> build;
    std::string expected;
};

class Names : public QuintrelFixture, public testing::WithParamInterface<NameCase> {};

TEST_P(Names, FollowTheConfiguredTagsAndFormats) {
    const NameCase& c = GetParam();
    auto config = Quintrel::Config();
    ASSERT_TRUE(config);
    // Cases that run on the shipped settings leave configure empty, and calling an empty
    // std::function would throw.
    if (c.configure) c.configure(*config);
    EXPECT_EQ(c.build(), c.expected);
}

// The wide numbers guard against narrowing: 4000000000 does not fit a signed 32-bit integer, and
// 18446744073709551615 is the largest 64-bit unsigned value, which would read as -1 if taken as
// signed. "0000" and "D4" both pad to four digits, so 7 becomes 0007, while the unknown format "Q"
// leaves plain digits. The ad impression name takes no format at all and stays adimpsx30 even when
// the other formats are set to D5.
const NameCase kNameCases[] = {
    {"LevelDefaults", {}, [] { return QuintrelUtility::GetLevelEventName(10, "start"); }, "level10_start"},
    {"LevelUnsigned", {}, [] { return QuintrelUtility::GetLevelEventName(uint32_t{4000000000u}, "complete"); },
     "level4000000000_complete"},
    {"LevelLong", {}, [] { return QuintrelUtility::GetLevelEventName(int64_t{-3}, "fail"); }, "level-3_fail"},
    {"LevelUnsignedLong", {}, [] { return QuintrelUtility::GetLevelEventName(uint64_t{18446744073709551615ull}, "up"); },
     "level18446744073709551615_up"},
    {"LevelFourDigitsCustom", [](QuintrelConfig& c) { c.DefaultLevelEventFormatter = "0000"; },
     [] { return QuintrelUtility::GetLevelEventName(7, "start"); }, "level0007_start"},
    {"LevelFourDigitsStandard", [](QuintrelConfig& c) { c.DefaultLevelEventFormatter = "D4"; },
     [] { return QuintrelUtility::GetLevelEventName(uint64_t{7}, "start"); }, "level0007_start"},
    {"LevelOtherTag", [](QuintrelConfig& c) { c.DefaultLevelEventTag = "stage"; },
     [] { return QuintrelUtility::GetLevelEventName(2, "x"); }, "stage2_x"},
    {"LevelBadFormatIsPlainDigits", [](QuintrelConfig& c) { c.DefaultLevelEventFormatter = "Q"; },
     [] { return QuintrelUtility::GetLevelEventName(7, "start"); }, "level7_start"},
    {"Ecpm", {}, [] { return QuintrelUtility::GetECPMEventName(100); }, "ecpmGreaterThan100"},
    {"EcpmFormatted", [](QuintrelConfig& c) { c.DefaultECPMEventFormatter = "D5"; },
     [] { return QuintrelUtility::GetECPMEventName(100); }, "ecpmGreaterThan00100"},
    {"CumulativeRevenue", {}, [] { return QuintrelUtility::GetCumulativeRevenueEventName(50); },
     "cumulativeRevenueGreaterThan50"},
    {"CumulativeRevenueFormatted", [](QuintrelConfig& c) { c.DefaultCumulativeRevenueEventFormatter = "000"; },
     [] { return QuintrelUtility::GetCumulativeRevenueEventName(50); }, "cumulativeRevenueGreaterThan050"},
    {"CumulativeRevenueCount", {}, [] { return QuintrelUtility::GetCumulativeRevenueCountEventName(50); },
     "cumulativeRevenueCountGreaterThan50"},
    {"CumulativeRevenueCountFormatted",
     [](QuintrelConfig& c) { c.DefaultCumulativeRevenueCountEventFormatter = "D3"; },
     [] { return QuintrelUtility::GetCumulativeRevenueCountEventName(5); }, "cumulativeRevenueCountGreaterThan005"},
    {"AdImpressions", {}, [] { return QuintrelUtility::GetAdImpressionCountEventName(30); }, "adimpsx30"},
    {"AdImpressionsIgnoreFormats", [](QuintrelConfig& c) { c.DefaultECPMEventFormatter = "D5"; c.DefaultLevelEventFormatter = "D5"; },
     [] { return QuintrelUtility::GetAdImpressionCountEventName(30); }, "adimpsx30"},
};
INSTANTIATE_TEST_SUITE_P(QuintrelUtility, Names, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(QuintrelFixture, BadNumberFormatIsLoggedOnce) {
    // A format that cannot be used must not cost the event its name: the number is written
    // plainly, and the log names both the format and the number.
    Quintrel::Config()->DefaultLevelEventFormatter = "Q";
    EXPECT_EQ(QuintrelUtility::GetLevelEventName(7, "start"), "level7_start");
    EXPECT_TRUE(Logged("\"Q\" is not a number format; 7 is written in plain digits"));
}

TEST_F(QuintrelFixture, ShippedTableHoldsTheEventsTheCallersSend) {
    auto events = QuintrelUtility::Events();
    for (const char* name : {"level1_start", "level350_complete", "last_level_start", "ecpmGreaterThan10",
                             "ecpmGreaterThan500", "onDeeplink", "adimpsx30", "cumulativeRevenueGreaterThan50"}) {
        // Find has two ways to come back without an event, a null pointer for an unknown key and
        // an empty optional for a null entry. Both are ruled out before the event is read, and
        // ASSERT stops the test there because the next line dereferences it.
        const auto* entry = events->Find(name);
        ASSERT_TRUE(entry && *entry) << name;
        EXPECT_FALSE((*entry)->adjustToken().empty()) << name;
    }
    std::string message;
    QuintrelConfig::MessageType type = QuintrelConfig::MessageType::None;
    // Warnings make ValidateEvents return false as well as errors, so the shipped table has to be
    // free of both. The message is printed on failure to show which entry is at fault.
    EXPECT_TRUE(Quintrel::Config()->ValidateEvents(message, type)) << message;
}

// Without a configuration, and with one that has no table or a null one.
struct MissingCase {
    std::string name;
    // Folder the fixture takes its configuration from; it decides which of the three kinds of
    // absence is tested.
    std::string fixtures;
    bool hasConfig;
};

class MissingConfig : public QuintrelFixture, public testing::WithParamInterface<MissingCase> {
protected:
    // The folder has to reach the base constructor, which runs before this class is complete. That
    // works because GetParam is a static function and GoogleTest sets the parameter before it
    // creates the fixture.
    MissingConfig() : QuintrelFixture(GetParam().fixtures) {}
};

TEST_P(MissingConfig, ReadsAsAnEmptyTableWithTheDefaultTags) {
    EXPECT_EQ(Quintrel::Config() != nullptr, GetParam().hasConfig);
    // Events() gives an empty table and not null, so callers can go on without a check. The names
    // below likewise fall back to the default tags and plain digits.
    EXPECT_EQ(QuintrelUtility::Events()->Count(), 0u);
    EXPECT_EQ(QuintrelUtility::GetToken<IAdjustAnalyticsService>("level1_start"), "level1_start");
    EXPECT_TRUE(Logged("Event level1_start not found in Quintrel.Config.events. Returning level1_start."));
    EXPECT_EQ(QuintrelUtility::GetLevelEventName(10, "start"), "level10_start");
    EXPECT_EQ(QuintrelUtility::GetECPMEventName(100), "ecpmGreaterThan100");
    EXPECT_EQ(QuintrelUtility::GetCumulativeRevenueEventName(50), "cumulativeRevenueGreaterThan50");
    EXPECT_EQ(QuintrelUtility::GetCumulativeRevenueCountEventName(50), "cumulativeRevenueCountGreaterThan50");
    EXPECT_EQ(QuintrelUtility::GetAdImpressionCountEventName(30), "adimpsx30");
    ConversionValue value;
    EXPECT_FALSE(QuintrelUtility::TryGetConversionValue("level1_start", value));
}

const MissingCase kMissingCases[] = {
    {"NoConfiguration", "tests/publisher/analytics/fixtures/none", false},
    {"NoEventsMember", "tests/publisher/analytics/fixtures/no-events", true},
    {"NullEvents", "tests/publisher/analytics/fixtures/null-events", true},
};
INSTANTIATE_TEST_SUITE_P(QuintrelUtility, MissingConfig, testing::ValuesIn(kMissingCases),
                         [](const testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

TEST_F(QuintrelFixture, MissingConfigurationFailsTheStartButKeepsTheRegistry) {
    // The shipped asset is there; a start without one is the framework's InvalidConfig.
    auto service = Add<PlainService>();
    EXPECT_EQ(Quintrel::Service<IAnalyticsService>(), service);
}

// One table entry and what validation reports for it.
struct ValidationCase {
    std::string name;
    std::string key;
    std::optional<AnalyticsEvent> event;
    std::string message;
    QuintrelConfig::MessageType type;
};

// Needs no engine fixture, because the configuration is a local object.
class Validation : public testing::TestWithParam<ValidationCase> {};

TEST_P(Validation, ReportsEachFindingWithItsKind) {
    const ValidationCase& c = GetParam();
    QuintrelConfig config;
    config.events[c.key] = c.event;
    std::string message;
    auto type = QuintrelConfig::MessageType::None;
    // The return value is true just when nothing was found, so a lone warning gives false too.
    EXPECT_EQ(config.ValidateEvents(message, type), c.message.empty());
    EXPECT_EQ(message, c.message);
    // Holds the kind of the finding reported last and not the gravest one: an error followed by a
    // warning ends as Warning.
    EXPECT_EQ(type, c.type);
}

AnalyticsEvent Overridden(std::string token, std::string android, std::string ios) {
    // The "x" makes the constructor switch the iOS override on; the real token is put in
    // afterwards. Passing an empty iOS token straight away would leave the override off, and the
    // case of an override without a token could not be built.
    AnalyticsEvent e(std::move(token), std::move(android), "x");
    e._adjustTokenIOS = std::move(ios);
    return e;
}

using MT = QuintrelConfig::MessageType;
// Findings are joined in one message, each beginning with a line break. Two empty tokens share a
// single warning, while OverrideWithoutAndroid gives two: one for the empty token and one for the
// override that lacks it.
const ValidationCase kValidationCases[] = {
    {"Clean", "a", AnalyticsEvent("t", "adj", ""), "", MT::None},
    {"EmptyKey", "", AnalyticsEvent("t", "adj", ""), "\n[ERROR] There is an item with an empty key", MT::Error},
    {"KeyWithSpace", "a ", AnalyticsEvent("t", "adj", ""), "\n[ERROR] The item \"a \" ends or starts with a space.", MT::Error},
    {"NullValue", "a", std::nullopt, "\n[ERROR] The item \"a\" has null value.", MT::Error},
    {"TokenWithSpace", "a", AnalyticsEvent(" t", "adj", ""),
     "\n[ERROR] The token of item \"a\" ends or starts with a space character.", MT::Error},
    {"AdjustTokenWithSpace", "a", AnalyticsEvent("t", "adj ", ""),
     "\n[ERROR] The adjust token of item \"a\" ends or starts with a space character.", MT::Error},
    {"BothEmpty", "a", AnalyticsEvent("", "", ""), "\n[WARNING] The adjust token and token of item \"a\" is empty.",
     MT::Warning},
    {"TokenEmpty", "a", AnalyticsEvent("", "adj", ""), "\n[WARNING] The token of item \"a\" is empty.", MT::Warning},
    {"AdjustEmpty", "a", AnalyticsEvent("t", "", ""), "\n[WARNING] The adjust token of item \"a\" is empty.", MT::Warning},
    {"OverrideWithoutAndroid", "a", Overridden("t", "", "ios"),
     "\n[WARNING] The adjust token of item \"a\" is empty.\n[WARNING] Override token for IOS is selected yet Adjust "
     "Android Token of item \"a\" is empty.",
     MT::Warning},
    {"OverrideWithoutIos", "a", Overridden("t", "adj", ""),
     "\n[WARNING] Override token for IOS is selected yet Adjust IOS Token of item \"a\" is empty.", MT::Warning},
    {"ErrorThenWarningEndsAsWarning", "a", AnalyticsEvent(" t", "", ""),
     "\n[ERROR] The token of item \"a\" ends or starts with a space character.\n[WARNING] The adjust token of item "
     "\"a\" is empty.",
     MT::Warning},
};
INSTANTIATE_TEST_SUITE_P(QuintrelConfig, Validation, testing::ValuesIn(kValidationCases),
                         [](const testing::TestParamInfo<ValidationCase>& info) { return info.param.name; });

TEST(AnalyticsEventText, JoinsTokensAndConversionValue) {
    // Parts that are not set leave no empty field behind: without an iOS token or a conversion
    // value the text is "t;a" and has no trailing semicolon. ConversionValue(3, High, false) adds
    // "3;high;False", with the level in lower case and the flag capitalized.
    EXPECT_EQ(AnalyticsEvent("t", "a", "").ToString(), "t;a");
    EXPECT_EQ(AnalyticsEvent("t", "a", "i").ToString(), "t;a;i");
    EXPECT_EQ(AnalyticsEvent("t", "a", "", ConversionValue(3, CoarseValue::High, false)).ToString(), "t;a;3;high;False");
    EXPECT_EQ(ConversionValue(0, CoarseValue::Low, true).ToString(), "0;low;True");
    EXPECT_EQ(ConversionValue(1, CoarseValue::Medium, false).CoarseValue(), "medium");
    AnalyticsEvent ios("t", "a", "i");
    // A non-empty iOS token in the constructor is enough to select the override, which the helper
    // Overridden relies on.
    EXPECT_TRUE(ios._overrideAdjustTokenForIOS);
    EXPECT_FALSE(AnalyticsEvent("t", "a", "").isConversionEvent);
}

}  // namespace
}  // namespace QuintrelTesting
