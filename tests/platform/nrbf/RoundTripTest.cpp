/*
 * Sends object graphs through the writer and straight back through the reader, then checks that
 * what returns equals what went in. Collections lays out dictionaries, lists and arrays as
 * .NET-style records before writing and unpacks them after reading, so a failure can lie in the
 * builders, the writer or the reader. Value equality compares content, which lets a rebuilt graph
 * match its source; node identity and the value-type flag need checks of their own. The last test
 * leaves the stream aside and covers value access, type names and growth sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/nrbf/Collections.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Record.h"
#include "platform/nrbf/TypeNames.h"
#include "platform/nrbf/Writer.h"

namespace Platform::Nrbf {
namespace {

// Neither half catches anything, so an NrbfError from the writer or the reader ends the calling
// test as a failure.
Value RoundTrip(const Value& v) {
    return Reader::Deserialize(Writer::Serialize(v));
}

const char* const GameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Every value type a store holds, as a boxed value in Dictionary<string, object>.
TEST(NrbfRoundTrip, EveryValueTypeInAnObjectDictionary) {
    using Engine::DateTime;
    using Engine::DateTimeKind;
    // The order matters: the results are compared index by index, and one check below picks an
    // entry by its position.
    const Collections::Entries entries{
        {"null", Value()},
        {"true", true},
        {"false", false},
        {"int", int32_t{-123456}},
        {"intMin", std::numeric_limits<int32_t>::min()},
        {"ulong", std::numeric_limits<uint64_t>::max()},
        {"double", 3.25},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"single", 1.5f},
        {"byte", uint8_t{200}},
        {"sbyte", int8_t{-5}},
        {"short", int16_t{-300}},
        {"ushort", uint16_t{60000}},
        {"uint", uint32_t{4000000000u}},
        {"long", int64_t{-9000000000LL}},
        {"string", "héllo wörld"},
        {"empty", ""},
        {"long string", std::string(1000, 'z')},  // two-byte length prefix
        {"utc", DateTime::FromParts(2026, 12, 26, 3, 54, 3, 0, DateTimeKind::Utc)},
        {"local", DateTime{DateTime::MaxTicks, DateTimeKind::Local}},
        {"unspecified", DateTime::MinValue()},
        {"span", Engine::TimeSpan{-Engine::TimeSpan::TicksPerDay}},
    };
    const Value back = RoundTrip(Collections::MakeObjectDictionary(entries));
    const Collections::Entries read = Collections::ReadDictionary(back);
    // Must stop the test on a mismatch, because the loop indexes read by the size of entries.
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read[i].first, entries[i].first);
        // The "nan" entry passes here only because Value equality treats NaN as equal to NaN,
        // unlike the == of a plain double.
        EXPECT_TRUE(read[i].second == entries[i].second) << entries[i].first;
    }
    // Index 19 is "local"; an entry inserted above it in the list shifts this number. The kind is
    // checked on its own because it must survive beside the largest tick count.
    EXPECT_EQ(read[19].second.Get<DateTime>().Kind, DateTimeKind::Local);
}

// Taking the entries moves them out in order; a key the taker already holds is refused.
TEST(NrbfRoundTrip, TakingDictionaryEntries) {
    auto badge = Record::Make("Game.Badge", GameLibrary);
    badge->Add("Count", int32_t{3});
    const Collections::Entries entries{{"n", 7}, {"text", std::string(40, 'q')}, {"badge", badge}, {"none", Value()}};
    // Taking empties this value's entries, so it is not read again; the refusal case below builds
    // a fresh dictionary.
    const Value dictionary = RoundTrip(Collections::MakeObjectDictionary(entries));
    Collections::Entries taken;
    Collections::TakeDictionary(dictionary, [&](std::string&& key, Value&& value) {
        taken.emplace_back(std::move(key), std::move(value));
        return true;
    });
    // The badge that comes back is a new record, so this match rests on comparing records by
    // content.
    EXPECT_TRUE(taken == entries);

    int offered = 0;
    // The first call makes offered 1 and accepts, the second makes it 2 and refuses. A final count
    // of 2 shows that the remaining two of the four entries were not offered after the refusal.
    const auto refuseSecond = [&](std::string&&, Value&&) { return ++offered < 2; };
    EXPECT_THROW(Collections::TakeDictionary(RoundTrip(Collections::MakeObjectDictionary(entries)), refuseSecond),
                 NrbfError);
    EXPECT_EQ(offered, 2);
}

// A repeated key is found wherever it stands among many.
TEST(NrbfRoundTrip, RepeatedKeyAmongManyIsRefused) {
    Collections::Entries entries;
    for (int i = 0; i < 1000; ++i) entries.emplace_back("key" + std::to_string(i), i);
    // The thousand distinct keys must pass first, so that the later throw can only come from the
    // one added key.
    EXPECT_NO_THROW(Collections::MakeObjectDictionary(entries));
    // The repeat sits at index 1000 and its twin at 517, so comparing neighbours alone would miss
    // it.
    entries.emplace_back("key517", 0);
    try {
        Collections::MakeObjectDictionary(entries);
        // Reached only when nothing was thrown. The handler then checks that the message names the
        // repeated key.
        ADD_FAILURE() << "a repeated key was accepted";
    } catch (const NrbfError& e) {
        EXPECT_STREQ(e.what(), "duplicate dictionary key key517");
    }
}

TEST(NrbfRoundTrip, RecordWithTypedMembersNestedStructsAndNullables) {
    // The last argument marks the record as a struct, which decides whether a member holds it
    // inline or by reference.
    auto point = Record::Make("Game.Point", GameLibrary, true);
    point->Add("x", 1.0f).Add("y", -2.0f);
    auto item = Record::Make("Game.Item", GameLibrary);
    item->Add("id", "sword")
        .Add("count", uint64_t{3})
        .Add("at", point)  // inline struct
        .Add("bonus", MemberType::Nullable(PrimitiveType::Int32), int32_t{7})
        .Add("penalty", MemberType::Nullable(PrimitiveType::Int32), Value())
        .Add("owner", MemberType::Class("Game.Player", GameLibrary), Value())
        .Add("note", MemberType::String(), Value())
        .Add("anything", MemberType::Object(), point);  // boxed struct: written by reference
    const Value back = RoundTrip(item);
    // Holds although the boxed point returns without its value-type flag, so equality does not
    // count that flag.
    EXPECT_TRUE(back == Value(item));
    const Record& r = back.AsRecord();
    EXPECT_EQ(r.LibraryName, GameLibrary);
    EXPECT_TRUE(r.Get("at").AsRecord().IsValueType);
    // The same point was put in both members. In the object slot it was written as a separate
    // referenced record, and the reader has no sign there that it was a struct.
    EXPECT_FALSE(r.Get("anything").AsRecord().IsValueType);
    // A nullable with a value reads back as the plain int32, with no wrapper record; one without a
    // value reads back as null.
    EXPECT_EQ(r.Get("bonus").Get<int32_t>(), 7);
    EXPECT_TRUE(r.Get("penalty").IsNull());
}

TEST(NrbfRoundTrip, ListsArraysAndStringBoolDictionaries) {
    auto level = [](int n) {
        auto r = Record::Make("Game.Level", GameLibrary);
        r->Add("n", int32_t{n});
        return r;
    };
    const MemberType levelType = MemberType::Class("Game.Level", GameLibrary);
    auto holder = Record::Make("Game.Save", GameLibrary);
    // Covers five typed items, two primitives, an empty list, an array with a gap and a
    // specialised dictionary, all as members of one record so that they share one stream.
    holder
        ->Add("levels", Collections::MakeList(levelType, {level(1), level(2), level(3), level(4), level(5)}))
        .Add("scores", Collections::MakeList(MemberType::Of(PrimitiveType::Int32), {int32_t{9}, int32_t{8}}))
        .Add("names", Collections::MakeList(MemberType::String(), {}))
        .Add("grid", Collections::MakeArray(levelType, {level(7), Value(), level(8)}))
        .Add("flags", Collections::MakeStringBoolDictionary({{"sound", true}, {"music", false}}));
    const Value back = RoundTrip(holder);
    EXPECT_TRUE(back == Value(holder));
    const Record& r = back.AsRecord();
    const auto levels = Collections::ReadList(r.Get("levels"));
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(levels[4].AsRecord().Get("n").Get<int32_t>(), 5);
    // The backing array is longer than the list: five items need capacity 8, after 4 is doubled.
    // ReadList must therefore go by the stored size and drop the three unused slots.
    EXPECT_EQ(Collections::ReadArray(r.Get("levels").AsRecord().Get("_items")).size(), 8u);  // capacity
    EXPECT_EQ(Collections::ReadList(r.Get("scores")).size(), 2u);
    EXPECT_TRUE(Collections::ReadList(r.Get("names")).empty());
    // A null inside an array is an element and keeps its place, unlike the spare slots of a list.
    EXPECT_TRUE(Collections::ReadArray(r.Get("grid"))[1].IsNull());
    const auto flags = Collections::ReadStringBoolDictionary(r.Get("flags"));
    EXPECT_EQ(flags, (std::vector<std::pair<std::string, bool>>{{"sound", true}, {"music", false}}));
}

// A node referenced twice comes back as one node; libraries and metadata repeat correctly
// across many records of a few classes.
TEST(NrbfRoundTrip, SharedNodesAndRepeatedClasses) {
    auto shared = Record::Make("Game.Shared", GameLibrary);
    shared->Add("v", int32_t{1});
    Collections::Entries entries;
    for (int i = 0; i < 50; ++i) {
        // Odd numbers use one class and library and even numbers the other, so 25 records of each
        // alternate and class metadata has to be found again after a different class came between.
        auto r = Record::Make(i % 2 ? "Game.A" : "Other.B", i % 2 ? GameLibrary : "Other");
        r->Add("i", int32_t{i}).Add("s", MemberType::Class("Game.Shared", GameLibrary), shared);
        entries.emplace_back("k" + std::to_string(i), r);
    }
    const Value back = RoundTrip(Collections::MakeObjectDictionary(entries));
    const auto read = Collections::ReadDictionary(back);
    ASSERT_EQ(read.size(), 50u);
    // Compares the record pointers and not their content, since two equal copies would pass a
    // content check.
    EXPECT_EQ(read[0].second.AsRecord().Get("s").Get<RecordPtr>(),
              read[49].second.AsRecord().Get("s").Get<RecordPtr>());
    for (size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(read[i].second == entries[i].second) << i;
}

TEST(NrbfRoundTrip, BytesAfterTheEndAreIgnored) {
    auto dict = Collections::MakeObjectDictionary({{"a", 1}});
    // This buffer is already longer than the stream, being padded with zeros to its grown size.
    std::vector<uint8_t> bytes = Writer::SerializeToBuffer(dict);
    const size_t exact = Writer::Serialize(dict).size();
    // These bytes land after the padding, so the reader meets both zeros and junk beyond the end
    // record.
    bytes.insert(bytes.end(), {0xde, 0xad, 0xbe, 0xef});
    size_t consumed = 0;
    EXPECT_TRUE(Reader::Deserialize(bytes, consumed) == Value(dict));
    // The consumed count stops at the end record, which is the length Serialize gives without
    // padding.
    EXPECT_EQ(consumed, exact);
}

// The root need not be a record: a bare string and a primitive array can each be the whole graph.
TEST(NrbfRoundTrip, StringAndArrayRoots) {
    EXPECT_TRUE(RoundTrip("just text") == Value("just text"));
    auto bytes = Collections::MakeArray(MemberType::Of(PrimitiveType::Byte), {uint8_t{0}, uint8_t{255}});
    EXPECT_TRUE(RoundTrip(bytes) == Value(bytes));
}

TEST(NrbfValues, GetChecksTheTypeAndTypeNamesAreQualified) {
    const Value v = int32_t{4};
    EXPECT_EQ(v.Get<int32_t>(), 4);
    // Get and AsRecord throw on the wrong kind, while TryGet reports it with a null pointer.
    EXPECT_THROW(v.Get<bool>(), NrbfError);
    EXPECT_THROW(v.AsRecord(), NrbfError);
    EXPECT_EQ(v.TryGet<std::string>(), nullptr);
    // An empty record pointer becomes a null value, so there is one form of null to test for.
    EXPECT_TRUE(Value(RecordPtr()).IsNull());
    // Both hold 5 ticks and differ only in kind, which is enough to make them unequal.
    EXPECT_FALSE(Value(Engine::DateTime{5, Engine::DateTimeKind::Utc}) == Value(Engine::DateTime{5}));
    EXPECT_EQ(TypeNames::Qualified(MemberType::Class("Game.Level", "Lib")), "Game.Level, Lib");
    EXPECT_EQ(MemberType::Nullable(PrimitiveType::Int32).TypeName,
              "System.Nullable`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");
    EXPECT_EQ(Collections::MakeList(MemberType::String(), {"a"})->TypeName,
              "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");
    EXPECT_EQ(Collections::DictionaryHashSize(3), 3);
    EXPECT_EQ(Collections::DictionaryHashSize(4), 7);
    // Sizes follow growth by doubling to the next prime: 3, 7, 17, 37. Eighteen entries outgrow 17
    // and land on 37, although smaller primes would hold them.
    EXPECT_EQ(Collections::DictionaryHashSize(18), 37);
    EXPECT_EQ(Collections::ListCapacity(5), 8);
    EXPECT_THROW(Collections::ReadDictionary(Value("text")), NrbfError);
    // The type name alone is not enough; a list record without its members is refused.
    EXPECT_THROW(Collections::ReadList(Value(Record::Make("System.Collections.Generic.List`1[[x]]"))),
                 NrbfError);
}

}  // namespace
}  // namespace Platform::Nrbf
