/*
 * Checks the depth count of JsonNestingDepth on small texts, and that JsonNestingError accepts
 * kMaxJsonDepth levels and reports the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonNesting.h"

namespace {

struct DepthCase {
    std::string name;
    std::string text;
    size_t depth;
};

class JsonNestingDepthOf : public testing::TestWithParam<DepthCase> {};

TEST_P(JsonNestingDepthOf, CountsContainersOutsideStrings) {
    EXPECT_EQ(Engine::JsonNestingDepth(GetParam().text), GetParam().depth);
}

// "Siblings" reaches 3 through the outer object, the object under "b" and its array; the closed
// array under "a" no longer counts. In "EscapedBackslashEndsIt" the quote after the two
// backslashes closes the string, so the brackets behind it count.
const DepthCase kDepthCases[] = {
    {"Scalar", "42", 0},
    {"Siblings", R"({"a": [1], "b": {"c": []}})", 3},
    {"BracketsInAString", R"(["[[{{"])", 1},
    {"EscapedQuoteKeepsTheString", R"(["\"[[", {}])", 2},
    {"EscapedBackslashEndsIt", R"(["\\", [[]]])", 3},
    {"StrayClosersDoNotGoBelowZero", "]]}[[", 2},
};
INSTANTIATE_TEST_SUITE_P(JsonNesting, JsonNestingDepthOf, testing::ValuesIn(kDepthCases),
                         [](const auto& info) { return info.param.name; });

TEST(JsonNestingError, EmptyUpToTheLimitThenNamesIt) {
    // Builds balanced text of an exact depth: nested(3) is "[[[]]]".
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_EQ(Engine::JsonNestingError(nested(Engine::kMaxJsonDepth)), "");
    EXPECT_EQ(Engine::JsonNestingError(nested(Engine::kMaxJsonDepth + 1)), Engine::JsonNestingError());
    EXPECT_NE(Engine::JsonNestingError().find("deeper than 512"), std::string::npos);
}

}  // namespace
