#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "platform/nrbf/Collections.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Record.h"
#include "platform/nrbf/Writer.h"
#include "tests/platform/nrbf/StreamBuilder.h"

namespace Platform::Nrbf {
namespace {

using NrbfTest::StreamBuilder;

// A graph that uses most record kinds: libraries, both class kinds, ClassWithId, strings,
// boxed primitives, references, null runs and every array kind.
std::vector<uint8_t> RichStream() {
    auto point = Record::Make("Game.Point", "Game", true);
    point->Add("x", int32_t{1});
    auto item = Record::Make("Game.Item", "Game");
    item->Add("at", point).Add("when", Engine::DateTime{42, Engine::DateTimeKind::Utc}).Add("tag", "t");
    auto items =
        Collections::MakeArray(MemberType::Class("Game.Item", "Game"), {item, Value(), Value(), item});
    return Writer::Serialize(Collections::MakeObjectDictionary({
        {"items", items},
        {"list", Collections::MakeList(MemberType::String(), {"a", "b"})},
        {"bytes", Collections::MakeArray(MemberType::Of(PrimitiveType::Byte), {uint8_t{1}, uint8_t{2}})},
        {"objects", Collections::MakeArray(MemberType::Object(), {1.5, Value(), "s"})},
        {"flags", Collections::MakeStringBoolDictionary({{"f", true}})},
        {"span", Engine::TimeSpan{5}},
    }));
}

// Parses or reports: anything else (a crash, a sanitizer report, another exception) fails.
bool Parses(const std::vector<uint8_t>& bytes, const ReaderLimits& limits = {}) {
    try {
        Reader::Deserialize(bytes, limits);
        return true;
    } catch (const NrbfError&) {
        return false;
    }
}

TEST(NrbfReader, EveryTruncationOfAValidStreamIsAnError) {
    const auto bytes = RichStream();
    ASSERT_TRUE(Parses(bytes));
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(
            Parses(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))))
            << "prefix of " << n << " bytes";
}

// Every single-byte change of a valid stream either still parses or is reported.
TEST(NrbfReader, CorruptedBytesNeverCrash) {
    const auto bytes = RichStream();
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (int v : {0x00, 0x01, 0x7f, 0x80, 0xff, bytes[i] ^ 0x01}) {
            auto copy = bytes;
            copy[i] = static_cast<uint8_t>(v);
            Parses(copy);
        }
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::vector<uint8_t> garbage(rng() % 64);
        for (auto& b : garbage) b = static_cast<uint8_t>(rng() % 20);  // mostly valid record kinds
        if (!garbage.empty()) garbage[0] = 0;
        Parses(garbage);
    }
}

// A malformed stream and the reason its error must give: the check that should catch it, not
// one that a later step happens to hit.
struct BadStream {
    const char* Name;
    StreamBuilder Stream;
    const char* Reason;
};

void PrintTo(const BadStream& bad, std::ostream* os) {
    *os << bad.Name;
}

StreamBuilder Header(int32_t root = 1) {
    return StreamBuilder().Header(root);
}

std::vector<BadStream> BadStreams() {
    const std::string_view lib = "L";
    const char* const cut = "unexpected end of data";
    return {
        {"Empty", StreamBuilder(), cut},
        {"NoHeader", StreamBuilder().U8(11), "missing serialization header"},
        {"WrongVersion", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "unknown format version"},
        {"NoEnd", Header().U8(6).I32(1).Str("s"), cut},
        {"RootMissing", Header(9).U8(6).I32(1).Str("s").End(), "root id 9 names no object"},
        {"DuplicateId", Header().U8(6).I32(1).Str("s").U8(6).I32(1).Str("t").End(), "object id 1 used twice"},
        {"IdZero", Header(0).U8(6).I32(0).Str("s").End(), "object id 0"},
        {"UnknownReference", Header().U8(16).I32(1).I32(1).U8(9).I32(77).End(), "reference to unknown id 77"},
        {"UnknownLibrary", Header().U8(5).I32(1).Str("C").I32(0).I32(3).End(), "unknown library id 3"},
        {"UnknownMetadata", Header().U8(1).I32(1).I32(5).End(), "ClassWithId names unknown metadata"},
        {"LibraryIdClash", Header().U8(12).I32(1).Str(lib).U8(6).I32(1).Str("s").End(),
         "object id 1 used twice"},
        {"ObjectIdClashesWithLibrary", Header().U8(6).I32(1).Str("s").U8(12).I32(1).Str(lib).End(),
         "bad library id"},
        {"UnknownRecordKind", Header().U8(21).End(), "unsupported record kind 21"},
        {"UntypedClassKind", Header().U8(2).I32(1).Str("C").I32(0).End(), "unsupported record kind 2"},
        {"TopLevelNull", Header().U8(10).End(), "a top-level record must be a class, an array or a string"},
        {"CharPrimitive", Header().U8(15).I32(1).I32(1).U8(3).U8('a').End(), "unsupported primitive type 3"},
        {"DecimalPrimitive", Header().U8(16).I32(1).I32(1).U8(8).U8(5).Str("1.0").End(),
         "unsupported primitive type 5"},
        {"BadBoolean", Header().U8(15).I32(1).I32(1).U8(1).U8(2).End(), "bad Boolean"},
        {"DateBeyondMax", Header().U8(15).I32(1).I32(1).U8(13).I64(0x3fffffffffffffffULL).End(),
         "date-time out of range"},
        {"UnknownBinaryType", Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(8).End(),
         "unknown binary type"},
        {"NullRunInMember", Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(2).U8(13).U8(2).End(),
         "a run of nulls outside an array"},
        {"StringMemberHoldsRecord",
         Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(1).U8(4).I32(2).Str("D").I32(0).End(),
         "a record where the declared type does not allow it"},
        {"StringMemberReferencesRecord",
         Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(1).U8(9).I32(2).U8(4).I32(2).Str("D").I32(0).End(),
         "a reference to an object of the wrong kind"},
        {"JaggedArray", Header().U8(7).I32(1).U8(1).I32(1).I32(0).U8(5).End(),
         "only single-dimensional arrays with lower bound 0"},
        {"ArrayOfArrays", Header().U8(7).I32(1).U8(0).I32(1).I32(0).U8(5).End(), "arrays of arrays"},
        {"RectangularRank", Header().U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).U8(2).End(), "bad array rank"},
        {"NullsPastLength", Header().U8(16).I32(1).I32(3).U8(13).U8(4).End(),
         "more items than the array's length"},
        {"NullCountZero", Header().U8(16).I32(1).I32(3).U8(13).U8(0).End(), "bad null count"},
        {"NegativeLength", Header().U8(16).I32(1).I32(-1).End(), "negative array length"},
        {"NegativeMemberCount", Header().U8(4).I32(1).Str("C").I32(-1).End(), "negative member count"},
        {"HugePrimitiveArray", Header().U8(15).I32(1).I32(0x7fffffff).U8(9).End(), cut},
        {"HugeMemberCount", Header().U8(4).I32(1).Str("C").I32(0x7fffffff).End(), cut},
        {"HugeNullRun", Header().U8(16).I32(1).I32(0x7fffffff).U8(14).I32(0x7fffffff).End(),
         "bytes of memory, the limit for an input of this size"},
        {"SixByteLength", Header().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0).End(),
         "string length over 2 GiB"},
        {"LengthOver2GiB", Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x0f).End(),
         "string length over 2 GiB"},
        {"LengthPastEnd", Header().U8(6).I32(1).U8(0xff).U8(0x7f).Str("short").End(), cut},
        {"SelfReference", Header().U8(16).I32(1).I32(1).U8(9).I32(1).End(), "a reference cycle"},
        {"TwoNodeCycle", Header().U8(16).I32(1).I32(1).U8(9).I32(2).U8(16).I32(2).I32(1).U8(9).I32(1).End(),
         "a reference cycle"},
    };
}

class NrbfMalformed : public ::testing::TestWithParam<BadStream> {};

TEST_P(NrbfMalformed, IsReportedWithItsReason) {
    const BadStream& bad = GetParam();
    try {
        Reader::Deserialize(bad.Stream.Bytes);
        FAIL() << "read without an error";
    } catch (const NrbfError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(bad.Reason));
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, NrbfMalformed, ::testing::ValuesIn(BadStreams()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Sanity check for the table above: the same shapes, well formed, parse.
TEST(NrbfReader, WellFormedNeighboursParse) {
    EXPECT_TRUE(Parses(Header().U8(16).I32(1).I32(3).U8(13).U8(3).End().Bytes));
    EXPECT_TRUE(Parses(Header().U8(12).I32(2).Str("L").U8(5).I32(1).Str("C").I32(0).I32(2).End().Bytes));
    EXPECT_TRUE(
        Parses(Header().U8(6).I32(1).U8(0x81).U8(0x00).U8('x').End().Bytes));   // long form of length 1
    EXPECT_FALSE(Parses(Header().U8(6).I32(1).U8(0x81).U8(0x00).End().Bytes));  // its one byte is the end
}

// .NET refers only to top-level objects, but a reference may name one created inline: it gets
// that same node (or an equal string), in an array item and in a member alike.
TEST(NrbfReader, ReferencesToObjectsCreatedInlineShareThem) {
    StreamBuilder items = Header().U8(16).I32(1).I32(4);
    items.U8(4).I32(2).Str("D").I32(0);  // item 0: a record, inline
    items.U8(9).I32(2);                  // item 1: a reference to it
    items.U8(6).I32(3).Str("s");         // item 2: a string
    items.U8(9).I32(3);
    const Value array = Reader::Deserialize(items.End().Bytes);
    const auto& values = array.AsArray().Items;
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].Get<RecordPtr>(), values[1].Get<RecordPtr>());
    EXPECT_EQ(values[3].AsString(), "s");

    StreamBuilder members = Header().U8(4).I32(1).Str("C").I32(2).Str("a").Str("b").U8(2).U8(2);
    members.U8(4).I32(2).Str("D").I32(0);  // member a: a record, inline
    members.U8(9).I32(2);                  // member b: a reference to it
    const Value record = Reader::Deserialize(members.End().Bytes);
    EXPECT_EQ(record.AsRecord().Get("a").Get<RecordPtr>(), record.AsRecord().Get("b").Get<RecordPtr>());
}

// Arrays that reference the next one twice: small input, a tree of 2^40 values.
TEST(NrbfReader, ExponentialSharingIsRefused) {
    StreamBuilder s = Header();
    const int levels = 40;
    for (int i = 1; i <= levels; ++i) {
        s.U8(16).I32(i).I32(2);
        if (i < levels)
            s.U8(9).I32(i + 1).U8(9).I32(i + 1);
        else
            s.U8(13).U8(2);
    }
    EXPECT_FALSE(Parses(s.End().Bytes));
    ReaderLimits roomy;
    roomy.ExpandedValuesFloor = size_t{1} << 50;
    EXPECT_TRUE(Parses(s.Bytes, roomy));  // it is the expansion limit that refuses it
}

TEST(NrbfReader, NestingIsLimitedInlineAndByReference) {
    // Records whose object member "next" holds the next record by reference ...
    const auto referenceChain = [](int depth) {
        StreamBuilder s = Header();
        for (int i = 1; i <= depth; ++i) {
            s.U8(4).I32(i).Str("N").I32(1).Str("next").U8(2);
            if (i == depth)
                s.U8(10);
            else
                s.U8(9).I32(i + 1);
        }
        return s.End().Bytes;
    };
    // ... or inline, each record nested in the one before.
    const auto inlineChain = [](int depth) {
        StreamBuilder s = Header();
        for (int i = 1; i <= depth; ++i) s.U8(4).I32(i).Str("N").I32(1).Str("next").U8(2);
        s.U8(10);
        return s.End().Bytes;
    };
    EXPECT_TRUE(Parses(referenceChain(60)));
    EXPECT_FALSE(Parses(referenceChain(65)));
    EXPECT_TRUE(Parses(inlineChain(60)));
    EXPECT_FALSE(Parses(inlineChain(65)));
    EXPECT_FALSE(Parses(inlineChain(100000)));  // deep input must not exhaust the stack
}

// The error a reader throws for the bytes; empty when they parse.
std::string Refusal(const std::vector<uint8_t>& bytes, const ReaderLimits& limits = {}) {
    try {
        Reader::Deserialize(bytes, limits);
        return {};
    } catch (const NrbfError& e) {
        return e.what();
    }
}

// An array of five million null slots (200 MB of values) in a 4 MiB input, whose share per input
// byte (256 MiB) would allow it: the fixed ceiling refuses it before the slots are allocated.
TEST(NrbfReader, AllocationHasAFixedCeilingWhateverTheInputSize) {
    StreamBuilder s = Header().U8(16).I32(1).I32(5'000'000).U8(14).I32(5'000'000).End();
    s.Bytes.resize(size_t{4} << 20);  // bytes after MessageEnd are not read
    EXPECT_THAT(Refusal(s.Bytes), testing::HasSubstr("would take more than 134217728 bytes of memory, the reader's ceiling"));
    ReaderLimits higher;
    higher.AllocationCeiling = size_t{1} << 30;
    EXPECT_EQ(Refusal(s.Bytes, higher), "");
}

TEST(NrbfReader, AllocationIsLimitedRelativeToInput) {
    // 5 bytes of ObjectNullMultiple standing for ten million null slots.
    StreamBuilder s = Header().U8(16).I32(1).I32(10'000'000).U8(14).I32(10'000'000).End();
    EXPECT_THAT(Refusal(s.Bytes), testing::HasSubstr("the limit for an input of this size"));
    ReaderLimits roomy;
    roomy.AllocationFloor = size_t{1} << 30;
    roomy.AllocationCeiling = size_t{1} << 30;
    roomy.ExpandedValuesFloor = size_t{1} << 30;
    EXPECT_TRUE(Parses(s.Bytes, roomy));
}

}  // namespace
}  // namespace Platform::Nrbf
