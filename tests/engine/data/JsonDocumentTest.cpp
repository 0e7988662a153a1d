/*
 * Pins the JSON form of reflected records in both directions. Doc and Inner describe their fields
 * once in Reflect, and that description drives writing as well as reading. Reading starts from a
 * record's defaults, not from the target's old values, and a failed read leaves the target as it
 * was. Two parameterized suites hold the rules as small texts, one for accepted input and one for
 * refused input with the message it must give. The remaining tests cover the key and value array
 * form, large objects, nesting depth and broken UTF-8.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonNesting.h"
#include "engine/data/JsonDocument.h"

namespace DataTest {
// Zero is not an enumerator and the numbers differ from the list positions, so mixing up value and
// index shows.
enum class Suit { Hearts = 1, Spades = 2 };
}
PQ_ENUM_NAMES(DataTest::Suit, {"Hearts", 1}, {"Spades", 2});

namespace DataTest {
using Engine::Json;
using Engine::JsonDocument;

// Both defaults differ from zero and empty, so a test can tell a member left at its default from
// one that was cleared.
struct Inner {
    int32_t a = 1;
    std::string s = "x";
    void Reflect(Engine::Visitor& v) {
        v.Field("a", a);
        v.Field("s", s);
    }
    friend bool operator==(const Inner&, const Inner&) = default;
};

struct Doc {
    bool flag = false;
    int32_t count = 7;
    uint8_t small = 0;
    float ratio = 0.5f;
    double precise = 0;
    std::string title = "t";
    Suit suit = Suit::Hearts;
    Engine::DateTime when;
    Engine::TimeSpan span;
    Engine::Vector2 pos;
    Engine::Vector2Int cell;
    Engine::Color tint;
    Engine::Rect area;
    Engine::Quaternion rot;
    std::vector<int32_t> numbers;
    std::vector<Inner> items;
    Engine::Dictionary<int32_t, std::string> names;
    Engine::Dictionary<std::string, Inner> byKey;
    std::optional<int32_t> maybe;
    Inner inner;
    Engine::Ref<Engine::GameObject> target;
    // The order of these calls is the order of members in the written text, and the strings are
    // the JSON keys. Reordering or renaming one changes the stored format and breaks the exact
    // text expected below.
    void Reflect(Engine::Visitor& v) {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("small", small);
        v.Field("ratio", ratio);
        v.Field("precise", precise);
        v.Field("title", title);
        v.Field("suit", suit);
        v.Field("when", when);
        v.Field("span", span);
        v.Field("pos", pos);
        v.Field("cell", cell);
        v.Field("tint", tint);
        v.Field("area", area);
        v.Field("rot", rot);
        v.Field("numbers", numbers);
        v.Field("items", items);
        v.Field("names", names);
        v.Field("byKey", byKey);
        v.Field("maybe", maybe);
        v.Field("inner", inner);
        v.Field("target", target);
    }
};

// Moves the fields away from their defaults so that one lost in a round trip is noticed; target is
// left empty and is written as null.
Doc Filled() {
    Doc d;
    d.flag = true;
    d.count = -3;
    // Above 127, so treating the byte as signed would give -56.
    d.small = 200;
    d.ratio = 0.1f;
    d.precise = 2.25;
    d.title = "h\"i";
    d.suit = Suit::Spades;
    d.when = Engine::DateTime::FromParts(2026, 12, 26, 3, 54, 3, 0, Engine::DateTimeKind::Utc);
    d.span = Engine::TimeSpan::FromSeconds(2);
    d.pos = {1.5f, -2};
    d.cell = {3, 4};
    d.tint = {0.25f, 0.5f, 0.75f, 1};
    d.area = {1, 2, 3, 4};
    d.rot = {0, 0, 0.5f, 0.5f};
    d.numbers = {3, 1, 2};
    d.items = {{5, "five"}, {6, "six"}};
    // Inserted out of sorted order, 10 before 2 and below z before a, so a dictionary that sorted
    // its keys would change the text.
    d.names[10] = "ten";
    d.names[2] = "two";
    d.byKey["z"] = {1, "one"};
    d.byKey["a"] = {2, "two"};
    d.maybe = 9;
    d.inner = {42, "deep"};
    return d;
}

// The exact text fixes several choices: enums are written as numbers, dates as ISO text with seven
// decimals, whole floats with a trailing .0, and integer map keys as strings. A span is written in
// ticks of 100 ns, so 2 seconds become 20000000.
TEST(JsonDocumentWrite, CompactTextInDeclarationOrder) {
    Doc d = Filled();
    EXPECT_EQ(JsonDocument::ToJson(d),
              R"({"flag":true,"count":-3,"small":200,"ratio":0.1,"precise":2.25,"title":"h\"i","suit":2,)"
              R"("when":"2026-12-26T03:54:03.0000000Z","span":20000000,"pos":{"x":1.5,"y":-2.0},"cell":{"x":3,"y":4},)"
              R"("tint":{"r":0.25,"g":0.5,"b":0.75,"a":1.0},"area":{"x":1.0,"y":2.0,"width":3.0,"height":4.0},)"
              R"("rot":{"x":0.0,"y":0.0,"z":0.5,"w":0.5},"numbers":[3,1,2],"items":[{"a":5,"s":"five"},{"a":6,"s":"six"}],)"
              R"("names":{"10":"ten","2":"two"},"byKey":{"z":{"a":1,"s":"one"},"a":{"a":2,"s":"two"}},"maybe":9,)"
              R"("inner":{"a":42,"s":"deep"},"target":null})");
    d.maybe.reset();
    // An empty optional is written as null rather than left out.
    EXPECT_NE(JsonDocument::ToJson(d).find(R"("maybe":null)"), std::string::npos);
}

TEST(JsonDocumentRead, RoundTripKeepsEveryValue) {
    Doc in = Filled();
    Doc out;
    std::string error;
    ASSERT_TRUE(JsonDocument::FromJson(JsonDocument::ToJson(in), out, &error)) << error;
    // Doc has no equality operator, so the two written texts stand in for it. Key order and items
    // are then checked directly.
    EXPECT_EQ(JsonDocument::ToJson(out), JsonDocument::ToJson(in));
    EXPECT_EQ(out.names.Keys(), (std::vector<int32_t>{10, 2}));
    EXPECT_EQ(out.byKey.Keys(), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(out.items, in.items);
    EXPECT_EQ(out.when.Ticks, in.when.Ticks);
}

// JSON has no form for NaN or infinity. The written text must still parse, and the affected
// members then read as their defaults while their neighbours keep their values.
TEST(JsonDocumentRead, NonFiniteNumbersStillReadBack) {
    Doc in = Filled();
    in.ratio = std::numeric_limits<float>::quiet_NaN();
    in.precise = -std::numeric_limits<double>::infinity();
    in.pos.x = std::numeric_limits<float>::infinity();
    std::string text = JsonDocument::ToJson(in);
    Doc out;
    std::string error;
    ASSERT_TRUE(JsonDocument::FromJson(text, out, &error)) << error;
    // This is the default of ratio and not zero, which shows that the member was left alone rather
    // than set to 0.
    EXPECT_FLOAT_EQ(out.ratio, 0.5f);
    EXPECT_EQ(out.precise, 0);
    EXPECT_EQ(out.pos.x, 0);
    EXPECT_EQ(out.pos.y, -2);
    EXPECT_EQ(out.title, in.title);
}

// The name becomes part of the GoogleTest test name, so it must be unique within the suite and
// hold just letters, digits and underscores.
struct ReadCase {
    const char* name;
    const char* text;
    std::function<void(const Doc&)> check;
};
// GoogleTest finds this through argument-dependent lookup and prints the name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }


class JsonReadCases : public testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadCases, Reads) {
    Doc d = Filled();  // whatever was there is replaced by a fresh read
    std::string error;
    ASSERT_TRUE(JsonDocument::FromJson(GetParam().text, d, &error)) << error;
    GetParam().check(d);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, JsonReadCases,
    testing::Values(
        ReadCase{"UnknownMembersIgnored", R"({"count":5,"nope":{"deep":[1,2]},"alsoNot":"x"})",
                 [](const Doc& d) { EXPECT_EQ(d.count, 5); }},
        ReadCase{"MissingMembersKeepDefaults", R"({"title":"only"})",
                 [](const Doc& d) {
                     EXPECT_EQ(d.title, "only");
                     // Filled() had put -3 here and 0.1 in ratio. Seeing 7 and 0.5 proves that
                     // missing members fall back to the defaults of Doc, not to what the target
                     // held before.
                     EXPECT_EQ(d.count, 7);
                     EXPECT_FLOAT_EQ(d.ratio, 0.5f);
                     EXPECT_EQ(d.inner, Inner{});
                     EXPECT_FALSE(d.maybe.has_value());
                 }},
        ReadCase{"NullListsAndMapsAreEmpty", R"({"numbers":null,"names":null,"byKey":null,"items":null})",
                 [](const Doc& d) {
                     EXPECT_TRUE(d.numbers.empty());
                     EXPECT_TRUE(d.names.empty());
                     EXPECT_TRUE(d.items.empty());
                 }},
        ReadCase{"NullableNullAndValue", R"({"maybe":null,"inner":null})",
                 [](const Doc& d) {
                     EXPECT_FALSE(d.maybe.has_value());
                     // For a plain record null means its defaults, whereas for an optional it
                     // means no value.
                     EXPECT_EQ(d.inner, Inner{});
                 }},
        ReadCase{"EnumByIntegerOrName", R"({"suit":"Spades"})", [](const Doc& d) { EXPECT_EQ(d.suit, Suit::Spades); }},
        ReadCase{"DateAsTicks", R"({"when":621355968000000000})",
                 [](const Doc& d) { EXPECT_EQ(d.when.Ticks, Engine::DateTime::UnixEpochTicks); }},
        ReadCase{"IntegerMapKeysAndListsOfRecords", R"({"names":{"-4":"m","07":"s"},"items":[{"a":9},{"s":"q"}]})",
                 [](const Doc& d) {
                     // Keys are parsed as numbers, so "07" becomes 7 and a minus sign is accepted.
                     // Their order is that of the text.
                     EXPECT_EQ(d.names.Keys(), (std::vector<int32_t>{-4, 7}));
                     ASSERT_EQ(d.items.size(), 2u);
                     // Each element starts from the defaults of Inner: the first keeps s as "x",
                     // the second keeps a as 1.
                     EXPECT_EQ(d.items[0], (Inner{9, "x"}));
                     EXPECT_EQ(d.items[1], (Inner{1, "q"}));
                 }},
        ReadCase{"PartialVectorKeepsOtherAxes", R"({"pos":{"y":3},"tint":{"a":0}})",
                 [](const Doc& d) {
                     // The axis that is not named takes the field's default of 0, not the 1.5 from
                     // Filled(). In the same way tint.r is 1 and not 0.25.
                     EXPECT_EQ(d.pos.x, 0);
                     EXPECT_EQ(d.pos.y, 3);
                     EXPECT_EQ(d.tint.r, 1);
                     EXPECT_EQ(d.tint.a, 0);
                 }},
        ReadCase{"RepeatedKeyTakesLastValueAtFirstPlace", R"({"byKey":{"z":{"a":1},"a":{"a":2},"z":{"a":3}},"count":1,"count":4})",
                 [](const Doc& d) {
                     // The second z overwrites the value of the first but does not move it behind
                     // a, so the order stays z, a with 3 under z.
                     EXPECT_EQ(d.byKey.Keys(), (std::vector<std::string>{"z", "a"}));
                     EXPECT_EQ(d.byKey.at("z").a, 3);
                     EXPECT_EQ(d.count, 4);
                 }},
        ReadCase{"IntegerIntoFloatAndNullString", R"({"ratio":2,"title":null})",
                 [](const Doc& d) {
                     EXPECT_FLOAT_EQ(d.ratio, 2.0f);
                     // A null string reads as empty text, which differs from a missing one, where
                     // the default "t" would stay.
                     EXPECT_EQ(d.title, "");
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that must be refused, with a fragment of the expected message rather than the whole, so the
// wording around it may change.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* errorPart;  // what the message must name
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }


class JsonErrorCases : public testing::TestWithParam<ErrorCase> {};

TEST_P(JsonErrorCases, FailsAndLeavesTargetUntouched) {
    Doc d = Filled();
    // The target starts from Filled() because a failed read that reset it to defaults would go
    // unnoticed on a fresh Doc.
    std::string before = JsonDocument::ToJson(d);
    std::string error;
    EXPECT_FALSE(JsonDocument::FromJson(GetParam().text, d, &error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    EXPECT_EQ(JsonDocument::ToJson(d), before);
}

// The messages name the path to the fault, such as items[1].a, where the first element is good and
// the second is not. The range cases sit past their limits: 256 is one above the uint8_t maximum,
// 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, and 1e300 exceeds the largest float.
INSTANTIATE_TEST_SUITE_P(
    Rules, JsonErrorCases,
    testing::Values(ErrorCase{"Malformed", R"({"count":5,)", "parse"},
                    ErrorCase{"Truncated", R"({"items":[{"a":1})", "parse"},
                    ErrorCase{"Empty", "", "parse"},
                    ErrorCase{"NumberForString", R"({"title":12})", "'title': expected a string, got number"},
                    ErrorCase{"StringForNumber", R"({"count":"12"})", "'count'"},
                    ErrorCase{"FloatForInteger", R"({"count":1.5})", "expected an integer"},
                    ErrorCase{"OutOfRange", R"({"small":256})", "out of range"},
                    ErrorCase{"NumberForBool", R"({"flag":1})", "'flag'"},
                    ErrorCase{"BadMapKey", R"({"names":{"x1":"a"}})", "bad map key 'x1'"},
                    ErrorCase{"MapKeyOutOfRange", R"({"names":{"4294967297":"a"}})", "bad map key"},
                    ErrorCase{"ArrayForRecord", R"({"inner":[1]})", "'inner'"},
                    ErrorCase{"DeepMismatchNamesPath", R"({"items":[{"a":1},{"a":"no"}]})", "'items[1].a'"},
                    ErrorCase{"UnknownEnumName", R"({"suit":"Clubs"})", "Clubs"},
                    ErrorCase{"BadDate", R"({"when":"yesterday"})", "'when'"},
                    ErrorCase{"ObjectForList", R"({"numbers":{}})", "expected an array"},
                    ErrorCase{"FloatOverflow", R"({"ratio":1e300})", "'ratio'"}),
    [](const auto& info) { return std::string(info.param.name); });

// This form stores a dictionary as two parallel arrays, where the key at one index belongs to the
// value at the same index. Insertion order is kept, so 3 comes before -1.
TEST(JsonKeyValueForm, RoundTripAndFaults) {
    Engine::Dictionary<int32_t, Inner> d;
    d[3] = {1, "a"};
    d[-1] = {2, "b"};
    Json j = Engine::DictionaryToKeyValueJson(d);
    EXPECT_EQ(JsonDocument::Dump(j), R"({"m_keys":[3,-1],"m_values":[{"a":1,"s":"a"},{"a":2,"s":"b"}]})");
    Engine::Dictionary<int32_t, Inner> back;
    std::string error;
    ASSERT_TRUE(Engine::FromKeyValueJson(j, back, &error)) << error;
    EXPECT_TRUE(back == d);

    // In turn: two keys for one value, a repeated key, a key that is not an integer, and a text
    // that is not an object. All four are valid JSON, so the parse below succeeds and the fault is
    // left for FromKeyValueJson to find.
    for (const char* bad : {R"({"m_keys":[1,2],"m_values":[{"a":1}]})", R"({"m_keys":[1,1],"m_values":[{},{}]})",
                            R"({"m_keys":["x"],"m_values":[{}]})", R"([1])"}) {
        Json in = Json::parse(bad);
        // Cleared so that a message from the previous text cannot satisfy the check that this one
        // reported something.
        error.clear();
        EXPECT_FALSE(Engine::FromKeyValueJson(in, back, &error)) << bad;
        EXPECT_FALSE(error.empty());
        // The dictionary still holds the good result from above, so a partial read would show
        // here.
        EXPECT_TRUE(back == d) << bad;
    }
}

// Past a handful of members repeats are found through a hash table; order and merging stay the same.
TEST(JsonDocumentRead, LargeObjectKeepsOrderAndMergesRepeats) {
    std::string text = R"({"byKey":{)";
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) {
        // 7 shares no factor with 1000, so this yields 1000 different keys out of numeric order:
        // k0, k7, k14, and after k994 comes k1.
        keys.push_back("k" + std::to_string((i * 7) % 1000));
        text += "\"" + keys.back() + "\":{\"a\":" + std::to_string(i) + "},";
    }
    // Repeats two keys from the start of the object: k7 held 1 and k0 held 0.
    text += R"("k7":{"a":-1},"k0":{"s":"last"}}})";
    Doc d;
    std::string error;
    ASSERT_TRUE(JsonDocument::FromJson(text, d, &error)) << error;
    // The list was filled before the two repeats were appended, so equality means they neither
    // added keys nor moved them.
    EXPECT_EQ(d.byKey.Keys(), keys);
    EXPECT_EQ(d.byKey.at("k7").a, -1);
    // The a of 1 is the default of Inner. The first k0 had 0, so a repeated key replaces the whole
    // record and does not fill in the earlier one.
    EXPECT_EQ(d.byKey.at("k0"), (Inner{1, "last"}));
    EXPECT_EQ(d.byKey.at("k14").a, 2);
}

// Copying or writing a document recurses per level: past the limit the text is refused, unread.
TEST(JsonDocumentRead, NestingPastTheLimitIsRefused) {
    // Builds a valid text of empty arrays one inside another; a depth of 3 gives [[[]]].
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Json json;
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse(nested(200'000), json, &error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
    // The limit itself is still accepted, so the refusal begins one level deeper.
    EXPECT_TRUE(JsonDocument::Parse(nested(Engine::kMaxJsonDepth), json, &error)) << error;
    // One bracket more than the limit allows, but placed inside a string. The escaped quote after
    // them belongs to the string too and must not be taken for its end.
    const std::string brackets(Engine::kMaxJsonDepth + 1, '[');
    EXPECT_TRUE(JsonDocument::Parse(R"([")" + brackets + R"(\"x"])", json, &error)) << "brackets in text do not nest";
}

TEST(JsonDocumentWrite, InvalidUtf8IsReplacedNotThrown) {
    // The literal is split because a hex escape takes in all hex digits that follow: written
    // together, the b would become part of it.
    Inner i{1, std::string("a\xff") + "b"};
    std::string text;
    EXPECT_NO_THROW(text = JsonDocument::ToJson(i));
    // The bad byte becomes U+FFFD; the bytes around it stay.
    const std::string replaced = "a\xEF\xBF\xBD" "b";
    EXPECT_EQ(text, R"({"a":1,"s":")" + replaced + R"("})");
    Inner back;
    ASSERT_TRUE(JsonDocument::FromJson(text, back));
    // The replacement is permanent: reading back gives U+FFFD, not the original byte.
    EXPECT_EQ(back.s, replaced);
}

}  // namespace DataTest
