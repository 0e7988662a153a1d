/*
 * Checks how remote values are read from JSON text, turned into typed values and loaded from the
 * shipped simulation folder. A parameterised test feeds RemoteValues::Parse a table of inputs and
 * compares the map, the returned flag and the error text. Plain tests then cover the conversions
 * between text and typed values, and load the real asset files, so an edit to those assets can
 * fail here too.
 */
#include <gtest/gtest.h>

#include "platform/sdk/kit/SimulationFile.h"
#include "platform/sdk/remote-values/RemoteValues.h"
#include "tests/support/SourceTree.h"

namespace {

using Platform::Sdk::RemoteValueMap;
using Platform::Sdk::RemoteValues;

struct ParseCase {
    std::string name;
    std::string text;
    bool ok;
    RemoteValueMap values;
};

class RemoteValuesParse : public testing::TestWithParam<ParseCase> {};

// The map starts with an entry of its own so that both outcomes show: a successful parse must
// replace the old content, not merge into it, and a failed one must leave it as it was. The error
// text has to be empty exactly when the parse succeeds.
TEST_P(RemoteValuesParse, KeepsEveryValueAsTextOrSaysWhatIsWrong) {
    const RemoteValueMap before{{"before", "kept"}};
    RemoteValueMap out = before;
    std::string error;
    EXPECT_EQ(RemoteValues::Parse(GetParam().text, out, error), GetParam().ok) << error;
    EXPECT_EQ(out, GetParam().ok ? GetParam().values : before);
    EXPECT_EQ(error.empty(), GetParam().ok);
}

// An object without "values" is valid and gives an empty map, but a misspelt member or a null
// value fails the whole parse. The last case nests 200,000 arrays and expects an ordinary failure,
// not an exhausted stack.
const ParseCase kParseCases[] = {
    {"Empty", "{}", true, {}},
    {"Scalars", R"({"values": {"a": "text", "b": 3, "c": 2.5, "d": true}})", true,
     {{"a", "text"}, {"b", "3"}, {"c", "2.5"}, {"d", "true"}}},
    {"StructuredAsCompactJson", R"({"values": {"list": [1, 2], "record": {"n": "x"}}})", true,
     {{"list", "[1,2]"}, {"record", R"({"n":"x"})"}}},
    {"NotJson", "{", false, {}},
    {"NotAnObject", "[]", false, {}},
    {"UnknownMember", R"({"value": {}})", false, {}},
    {"ValuesNotAnObject", R"({"values": []})", false, {}},
    {"NullValue", R"({"values": {"a": null}})", false, {}},
    {"NestedTooDeep", R"({"values": {"a": )" + std::string(200'000, '[') + std::string(200'000, ']') + "}}", false, {}},
};
INSTANTIATE_TEST_SUITE_P(RemoteValues, RemoteValuesParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(RemoteValues, TypedReadsTakeOnlyTheirKind) {
    EXPECT_EQ(RemoteValues::ToBool("TRUE"), true);
    EXPECT_EQ(RemoteValues::ToBool("0"), false);
    EXPECT_EQ(RemoteValues::ToBool("maybe"), std::nullopt);
    EXPECT_EQ(RemoteValues::ToLong("-42"), -42);
    // A fraction is refused rather than cut down to 4, and empty text is no number rather than 0.
    EXPECT_EQ(RemoteValues::ToLong("4.2"), std::nullopt);
    EXPECT_EQ(RemoteValues::ToLong(""), std::nullopt);
    EXPECT_EQ(RemoteValues::ToDouble("4.25"), 4.25);
    EXPECT_EQ(RemoteValues::ToDouble("x"), std::nullopt);
    // The nearest float to 0.1 widens to about 0.10000000149 as a double, so the text has to be
    // made at float precision.
    EXPECT_EQ(RemoteValues::TextOf(Platform::Nrbf::Value(0.1f)), "0.1");
    EXPECT_EQ(RemoteValues::TextOf(Platform::Nrbf::Value(int32_t{-3})), "-3");
    EXPECT_EQ(RemoteValues::TextOf(Platform::Nrbf::Value(false)), "false");
    EXPECT_EQ(RemoteValues::TextOf(Platform::Nrbf::Value()), std::nullopt);
}

// The desktop build's files parse: the shared values and both clients' answer plans.
TEST(RemoteValues, ShippedSimulationFilesAreValid) {
    const std::string folder = TestSupport::SourcePath("assets/Simulation").string();
    RemoteValueMap values;
    std::string error;
    EXPECT_TRUE(RemoteValues::LoadFolder(folder, values, error)) << error;
    for (const char* client : {"FirebaseRemoteConfig", "Admost"}) {
        Platform::Sdk::AnswerPlans plans;
        EXPECT_TRUE(Platform::Sdk::SimulationFile::Load(folder + "/" + client + ".json", plans, error))
            << client << ": " << error;
    }
}

}  // namespace
