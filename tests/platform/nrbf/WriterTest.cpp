#include <gtest/gtest.h>

#include "platform/nrbf/Collections.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Record.h"
#include "platform/nrbf/Writer.h"
#include "tests/platform/nrbf/StreamBuilder.h"

namespace Platform::Nrbf {
namespace {

using NrbfTest::StreamBuilder;

const char* const Mscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string StringArg = std::string("[System.String, ") + Mscorlib + "]";
const std::string ObjectArg = std::string("[System.Object, ") + Mscorlib + "]";
const std::string DictName = "System.Collections.Generic.Dictionary`2[" + StringArg + "," + ObjectArg + "]";
const std::string ComparerName = "System.Collections.Generic.GenericEqualityComparer`1[" + StringArg + "]";
const std::string PairName = "System.Collections.Generic.KeyValuePair`2[" + StringArg + "," + ObjectArg + "]";

// Header, the Dictionary<string, object> record (id 1) with its four members, the comparer
// (id 2) and the start of the pair array (id 3): what every non-empty store begins with.
StreamBuilder DictionaryPrefix(int32_t count) {
    StreamBuilder s;
    s.Header(1);
    s.U8(4).I32(1).Str(DictName).I32(4).Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
    s.U8(0).U8(3).U8(0).U8(3);                             // Primitive, SystemClass, Primitive, SystemClass
    s.U8(8).Str(ComparerName).U8(8).Str(PairName + "[]");  // Int32, comparer, Int32, pair array
    s.I32(count).U8(9).I32(2).I32(3).U8(9).I32(3);         // Version, ref 2, HashSize 3, ref 3
    s.U8(4).I32(2).Str(ComparerName).I32(0);               // comparer: no members
    s.U8(7).I32(3).U8(0).I32(1).I32(count).U8(3).Str(PairName);  // BinaryArray, single, rank 1
    return s;
}

TEST(NrbfWriter, SmallDictionaryMatchesHandAssembledBytes) {
    auto dict = Collections::MakeObjectDictionary({{"a", int32_t{1}}, {"b", "x"}});
    StreamBuilder s = DictionaryPrefix(2);
    // First pair: a struct nested inline with a negative id, key string 5, boxed Int32.
    s.U8(4).I32(-4).Str(PairName).I32(2).Str("key").Str("value").U8(1).U8(2);
    s.U8(6).I32(5).Str("a");
    s.U8(8).U8(8).I32(1);
    // Second pair reuses the first pair's metadata.
    s.U8(1).I32(-6).I32(-4);
    s.U8(6).I32(7).Str("b");
    s.U8(6).I32(8).Str("x");
    s.End();
    EXPECT_EQ(Writer::Serialize(Value(dict)), s.Bytes);
}

// A user record in an object slot: its library is announced before the pair that holds it,
// taking the next id, and the record follows the array by reference.
TEST(NrbfWriter, UserRecordGetsItsLibraryFirstAndIsWrittenAfterItsReferrer) {
    auto foo = Record::Make("Game.Foo", "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    foo->Add("n", int32_t{5});
    auto dict = Collections::MakeObjectDictionary({{"p", foo}});
    StreamBuilder s = DictionaryPrefix(1);
    s.U8(12).I32(5).Str("Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.U8(4).I32(-4).Str(PairName).I32(2).Str("key").Str("value").U8(1).U8(2);
    s.U8(6).I32(6).Str("p");
    s.U8(9).I32(7);
    s.U8(5).I32(7).Str("Game.Foo").I32(1).Str("n").U8(0).U8(8).I32(5).I32(5);  // ..., library 5, n = 5
    s.End();
    EXPECT_EQ(Writer::Serialize(Value(dict)), s.Bytes);
}

TEST(NrbfWriter, EmptyDictionaryHasNoPairArray) {
    StreamBuilder s;
    s.Header(1);
    s.U8(4).I32(1).Str(DictName).I32(3).Str("Version").Str("Comparer").Str("HashSize");
    s.U8(0).U8(3).U8(0).U8(8).Str(ComparerName).U8(8);
    s.I32(0).U8(9).I32(2).I32(0);
    s.U8(4).I32(2).Str(ComparerName).I32(0);
    s.End();
    EXPECT_EQ(Writer::Serialize(Value(Collections::MakeObjectDictionary({}))), s.Bytes);
}

// Runs of null items collapse into one record; shared nodes are written once; strings are not
// shared; the lookup of a node seen before still advances the id counter, as in .NET.
TEST(NrbfWriter, ArraysCollapseNullsAndShareNodes) {
    auto shared = Record::Make("S", "");
    std::vector<Value> items{Value(), "a", Value(), Value(), shared, shared, "a", Value(shared)};
    items.insert(items.end(), 300, Value());
    items.push_back(shared);
    auto array = Array::Make(MemberType::Object(), items);
    StreamBuilder s;
    s.Header(1).U8(16).I32(1).I32(static_cast<int32_t>(items.size()));
    s.U8(10);  // one null
    s.U8(6).I32(2).Str("a");
    s.U8(13).U8(2);               // two nulls
    s.U8(9).I32(3).U8(9).I32(3);  // the same node twice running: no id spent on the repeat
    s.U8(6).I32(4).Str("a");      // an equal string is a new object
    s.U8(9).I32(3);               // a repeat after another object spends id 5
    s.U8(14).I32(300);
    s.U8(9).I32(3);
    s.U8(4).I32(3).Str("S").I32(0);
    s.End();
    EXPECT_EQ(Writer::Serialize(Value(array)), s.Bytes);
}

TEST(NrbfWriter, ChoosesTheArrayRecordByElementType) {
    const auto bytes = [](ArrayPtr a) { return Writer::Serialize(Value(a)); };
    StreamBuilder ints;
    ints.Header(1).U8(15).I32(1).I32(2).U8(8).I32(7).I32(-1).End();
    EXPECT_EQ(bytes(Array::Make(MemberType::Of(PrimitiveType::Int32), {int32_t{7}, int32_t{-1}})),
              ints.Bytes);
    StreamBuilder strings;
    strings.Header(1).U8(17).I32(1).I32(2).U8(6).I32(2).Str("q").U8(10).End();
    EXPECT_EQ(bytes(Array::Make(MemberType::String(), {"q", Value()})), strings.Bytes);
    // A class array: BinaryArray with the element class and its library.
    StreamBuilder classes;
    classes.Header(1).U8(12).I32(2).Str("Lib").U8(7).I32(1).U8(0).I32(1).I32(1).U8(4).Str("C").I32(2);
    classes.U8(9).I32(3).U8(5).I32(3).Str("C").I32(0).I32(2).End();
    EXPECT_EQ(bytes(Array::Make(MemberType::Class("C", "Lib"), {Record::Make("C", "Lib")})), classes.Bytes);
}

TEST(NrbfWriter, BufferIsPaddedWithZerosToItsGrownSize) {
    const Value empty = Collections::MakeObjectDictionary({});
    const auto exact = Writer::Serialize(empty);
    const auto buffer = Writer::SerializeToBuffer(empty);
    ASSERT_EQ(exact.size(), 604u);  // the type names make even an empty dictionary this long
    ASSERT_EQ(buffer.size(), 1024u);
    EXPECT_TRUE(std::equal(exact.begin(), exact.end(), buffer.begin()));
    EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(exact.size()), buffer.end(),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(Writer::SerializeToBuffer("x").size(), 256u);
    EXPECT_EQ(Writer::SerializeToBuffer(std::string(2048 - 25, 'x')).size(),
              2048u);  // 25 bytes of records: exactly full
    EXPECT_EQ(Writer::SerializeToBuffer(std::string(2048 - 24, 'x')).size(), 4096u);
}

TEST(NrbfWriter, RejectsGraphsItCannotExpress) {
    auto badPrimitive = Record::Make("R");
    badPrimitive->Add("n", MemberType::Of(PrimitiveType::Int32), "text");
    auto badString = Record::Make("R");
    badString->Add("s", MemberType::String(), int32_t{1});
    auto badDate = Record::Make("R");
    badDate->Add("d", Engine::DateTime{-1, Engine::DateTimeKind::Utc});
    auto jagged = Array::Make(MemberType::SystemClass("X"), {Array::Make(MemberType::Object())});
    auto deep = Record::Make("D", "", true);
    for (int i = 0; i < Writer::MaxDepth + 1; ++i) {
        auto outer = Record::Make("D", "", true);
        outer->Add("inner", deep);
        deep = outer;
    }
    const Value bad[] = {Value(int32_t{1}), Value(),       Value(badPrimitive), Value(badString),
                         Value(badDate),    Value(jagged), Value(deep)};
    for (const Value& v : bad) EXPECT_THROW(Writer::Serialize(v), NrbfError) << KindName(v.Kind());
    EXPECT_THROW(Collections::MakeObjectDictionary({{"k", 1}, {"k", 2}}), NrbfError);
}

}  // namespace
}  // namespace Platform::Nrbf
