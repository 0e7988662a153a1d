/*
 * Checks that an analytics value keeps the type it was built from and writes the expected text for
 * it. A table compares kind and text, and a second test covers equality, typed access and
 * parameters built from a brace list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "publisher/framework/AnalyticsValue.h"

namespace {

using OrvendellGames::Utilities::AnalyticsParameters;
using OrvendellGames::Utilities::AnalyticsValue;
using Kind = AnalyticsValue::Kind;

struct ValueCase {
    const char* name;
    AnalyticsValue value;
    Kind kind;
    const char* text;
};

class AnalyticsValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(AnalyticsValueTest, KeepsItsTypeAndWritesItsText) {
    EXPECT_EQ(GetParam().value.GetKind(), GetParam().kind);
    EXPECT_EQ(GetParam().value.ToString(), GetParam().text);
}

// Typed as const char*, so it is taken as text; a bare nullptr has a type of its own and could
// pick another constructor.
const char* const kNoText = nullptr;

// Narrow integers are reported as their 32-bit kinds. The float 0.1f must write 0.1 and not the
// digits it gains as a double, 0.10000000149. LiteralIsText matters because a const char* converts
// to bool more readily than to std::string, so without a constructor for it "hard" could end up as
// True.
INSTANTIATE_TEST_SUITE_P(
    Values, AnalyticsValueTest,
    testing::Values(ValueCase{"Null", AnalyticsValue(), Kind::Null, "null"},
                    ValueCase{"NullPointerText", AnalyticsValue(kNoText), Kind::Null, "null"},
                    ValueCase{"Int32", AnalyticsValue(-5), Kind::Int32, "-5"},
                    ValueCase{"Int16WidensToInt32", AnalyticsValue(int16_t{-7}), Kind::Int32, "-7"},
                    ValueCase{"UInt32", AnalyticsValue(uint32_t{4000000000u}), Kind::UInt32, "4000000000"},
                    ValueCase{"UInt8WidensToUInt32", AnalyticsValue(uint8_t{200}), Kind::UInt32, "200"},
                    ValueCase{"Int64", AnalyticsValue(std::numeric_limits<int64_t>::min()), Kind::Int64,
                              "-9223372036854775808"},
                    ValueCase{"LongLong", AnalyticsValue(3LL), Kind::Int64, "3"},
                    ValueCase{"UInt64", AnalyticsValue(std::numeric_limits<uint64_t>::max()), Kind::UInt64,
                              "18446744073709551615"},
                    ValueCase{"Float", AnalyticsValue(0.1f), Kind::Float, "0.1"},
                    ValueCase{"Double", AnalyticsValue(1e14), Kind::Double, "100000000000000"},
                    ValueCase{"SmallDouble", AnalyticsValue(1e-5), Kind::Double, "1E-05"},
                    ValueCase{"Bool", AnalyticsValue(true), Kind::Bool, "True"},
                    ValueCase{"LiteralIsText", AnalyticsValue("hard"), Kind::String, "hard"},
                    ValueCase{"EmptyText", AnalyticsValue(std::string()), Kind::String, ""}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(AnalyticsValueEquality, TypeCountsAsWellAsValue) {
    EXPECT_EQ(AnalyticsValue(3), AnalyticsValue(3));
    EXPECT_NE(AnalyticsValue(3), AnalyticsValue(int64_t{3}));
    EXPECT_NE(AnalyticsValue(1.0f), AnalyticsValue(1.0));
    // Empty text is still text, and so differs from a value that is null.
    EXPECT_NE(AnalyticsValue(""), AnalyticsValue());
    ASSERT_NE(AnalyticsValue(int64_t{9}).Get<int64_t>(), nullptr);
    // The temporary lives to the end of the full expression, so the pointer into it is still valid
    // when it is read.
    EXPECT_EQ(*AnalyticsValue(int64_t{9}).Get<int64_t>(), 9);
    // Get answers only for the exact stored type: a 32-bit 9 is not widened but gives null.
    EXPECT_EQ(AnalyticsValue(9).Get<int64_t>(), nullptr);

    // A nullptr entry stays in the map with a null value and is not dropped.
    AnalyticsParameters parameters{{"stars", 3}, {"mode", "hard"}, {"none", nullptr}};
    EXPECT_EQ(parameters.at("mode").ToString(), "hard");
    EXPECT_TRUE(parameters.at("none").IsNull());
}

}  // namespace
