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

struct BadStream {
    const char* Name;
    StreamBuilder Stream;
};

StreamBuilder Header(int32_t root = 1) {
    return StreamBuilder().Header(root);
}

std::vector<BadStream> BadStreams() {
    const std::string_view lib = "L";
    return {
        {"Empty", StreamBuilder()},
        {"NoHeader", StreamBuilder().U8(11)},
        {"WrongVersion", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End()},
        {"NoEnd", Header().U8(6).I32(1).Str("s")},
        {"RootMissing", Header(9).U8(6).I32(1).Str("s").End()},
        {"DuplicateId", Header().U8(6).I32(1).Str("s").U8(6).I32(1).Str("t").End()},
        {"IdZero", Header(0).U8(6).I32(0).Str("s").End()},
        {"UnknownReference", Header().U8(16).I32(1).I32(1).U8(9).I32(77).End()},
        {"UnknownLibrary", Header().U8(5).I32(1).Str("C").I32(0).I32(3).End()},
        {"UnknownMetadata", Header().U8(1).I32(1).I32(5).End()},
        {"LibraryIdClash", Header().U8(12).I32(1).Str(lib).U8(6).I32(1).Str("s").End()},
        {"UnknownRecordKind", Header().U8(21).End()},
        {"UntypedClassKind", Header().U8(2).I32(1).Str("C").I32(0).End()},
        {"TopLevelNull", Header().U8(10).End()},
        {"CharPrimitive", Header().U8(15).I32(1).I32(1).U8(3).U8('a').End()},
        {"DecimalPrimitive", Header().U8(16).I32(1).I32(1).U8(8).U8(5).Str("1.0").End()},
        {"BadBoolean", Header().U8(15).I32(1).I32(1).U8(1).U8(2).End()},
        {"DateBeyondMax", Header().U8(15).I32(1).I32(1).U8(13).I64(0x3fffffffffffffffULL).End()},
        {"UnknownBinaryType", Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(8).End()},
        {"NullRunInMember", Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(2).U8(13).U8(2).End()},
        {"StringMemberHoldsRecord",
         Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(1).U8(4).I32(2).Str("D").I32(0).End()},
        {"StringMemberReferencesRecord", Header()
                                             .U8(4)
                                             .I32(1)
                                             .Str("C")
                                             .I32(1)
                                             .Str("m")
                                             .U8(1)
                                             .U8(9)
                                             .I32(2)
                                             .U8(4)
                                             .I32(2)
                                             .Str("D")
                                             .I32(0)
                                             .End()},
        {"JaggedArray", Header().U8(7).I32(1).U8(1).I32(1).I32(0).U8(5).End()},
        {"ArrayOfArrays", Header().U8(7).I32(1).U8(0).I32(1).I32(0).U8(5).End()},
        {"RectangularRank", Header().U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).U8(2).End()},
        {"NullsPastLength", Header().U8(16).I32(1).I32(3).U8(13).U8(4).End()},
        {"NullCountZero", Header().U8(16).I32(1).I32(3).U8(13).U8(0).End()},
        {"NegativeLength", Header().U8(16).I32(1).I32(-1).End()},
        {"HugePrimitiveArray", Header().U8(15).I32(1).I32(0x7fffffff).U8(9).End()},
        {"HugeMemberCount", Header().U8(4).I32(1).Str("C").I32(0x7fffffff).End()},
        {"HugeNullRun", Header().U8(16).I32(1).I32(0x7fffffff).U8(14).I32(0x7fffffff).End()},
        {"SixByteLength", Header().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0).End()},
        {"LengthOver2GiB", Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x0f).End()},
        {"LengthPastEnd", Header().U8(6).I32(1).U8(0xff).U8(0x7f).Str("short").End()},
        {"SelfReference", Header().U8(16).I32(1).I32(1).U8(9).I32(1).End()},
        {"TwoNodeCycle", Header().U8(16).I32(1).I32(1).U8(9).I32(2).U8(16).I32(2).I32(1).U8(9).I32(1).End()},
    };
}

TEST(NrbfReader, MalformedStreamsAreReported) {
    for (const BadStream& bad : BadStreams()) EXPECT_FALSE(Parses(bad.Stream.Bytes)) << bad.Name;
}

// Sanity check for the table above: the same shapes, well formed, parse.
TEST(NrbfReader, WellFormedNeighboursParse) {
    EXPECT_TRUE(Parses(Header().U8(16).I32(1).I32(3).U8(13).U8(3).End().Bytes));
    EXPECT_TRUE(Parses(Header().U8(12).I32(2).Str("L").U8(5).I32(1).Str("C").I32(0).I32(2).End().Bytes));
    EXPECT_TRUE(
        Parses(Header().U8(6).I32(1).U8(0x81).U8(0x00).U8('x').End().Bytes));   // long form of length 1
    EXPECT_FALSE(Parses(Header().U8(6).I32(1).U8(0x81).U8(0x00).End().Bytes));  // its one byte is the end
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

TEST(NrbfReader, AllocationIsLimitedRelativeToInput) {
    // 5 bytes of ObjectNullMultiple standing for ten million null slots.
    StreamBuilder s = Header().U8(16).I32(1).I32(10'000'000).U8(14).I32(10'000'000).End();
    EXPECT_FALSE(Parses(s.Bytes));
    ReaderLimits roomy;
    roomy.AllocationFloor = size_t{1} << 30;
    roomy.ExpandedValuesFloor = size_t{1} << 30;
    EXPECT_TRUE(Parses(s.Bytes, roomy));
}

}  // namespace
}  // namespace Platform::Nrbf
