/*
 * Builds consent strings bit by bit, parses them and compares the resulting map, or the error
 * text, with what was written. WriteHeader supplies a header with known values; the helpers here
 * append vendor sections to it, cut the result short or put bad values in, and two parameterized
 * suites run the tables of good and malformed strings. Writing order is part of the format:
 * header, vendor consents, then vendor legitimate interests. The last tests send maps through the
 * writer and back.
 */
#include <gtest/gtest.h>

#include "platform/tcf/TcfParser.h"
#include "platform/tcf/TcfWriter.h"
#include "tests/platform/tcf/CoreBits.h"

namespace Platform::Tcf {
namespace {

using namespace Testing;

// Uses EXPECT because ASSERT needs a function returning void. After a failed parse the test is
// marked as failed but goes on with the map as it stands, so later checks may fail as well.
TcfMap ParseOrFail(const std::string& text) {
    TcfMap map;
    std::string error;
    EXPECT_TRUE(TcfParser::Parse(text, map, error)) << error;
    return map;
}

// Takes the writer by value, so the caller's copy gains no bits. A max id of 0 leaves each section
// with its 16-bit max and the encoding flag and no vendor bits.
std::string WithEmptyVendors(BitWriter w) {
    WriteBitField(w, 0, {});
    WriteBitField(w, 0, {});
    return w.ToBase64Url();
}

TEST(TcfParser, ReadsEveryHeaderField) {
    const TcfMap map = ParseOrFail(WithEmptyVendors(WriteHeader()));
    EXPECT_EQ(map.Version, 2);
    EXPECT_EQ(map.Created, 16'000'000'005);
    EXPECT_EQ(map.LastUpdated, 16'100'000'000);
    EXPECT_EQ(map.CmpId, 300);
    EXPECT_EQ(map.CmpVersion, 7);
    EXPECT_EQ(map.ConsentScreen, 3);
    EXPECT_EQ(map.ConsentLanguage, "DE");
    EXPECT_EQ(map.VendorListVersion, 150);
    EXPECT_EQ(map.PolicyVersion, 4);
    EXPECT_TRUE(map.IsServiceSpecific);
    EXPECT_FALSE(map.UseNonStandardTexts);
    // Ids 1 and 12 sit on the first and last of the field's 12 bits, so a read shifted by one
    // place would lose one of them.
    EXPECT_EQ(map.SpecialFeatureOptIns.Ids(), (std::vector<int>{1, 12}));
    EXPECT_EQ(map.PurposeConsents.Ids(), (std::vector<int>{1, 3, 24}));
    EXPECT_EQ(map.PurposeLegitimateInterests.Ids(), (std::vector<int>{2, 23}));
    EXPECT_TRUE(map.PurposeOneTreatment);
    EXPECT_EQ(map.PublisherCountryCode, "FR");
    EXPECT_TRUE(map.VendorConsents.Empty());
    EXPECT_TRUE(map.VendorLegitimateInterests.Empty());
}

TEST(TcfParser, ReadsOnlyTheCoreSegment) {
    const std::string core = WithEmptyVendors(WriteHeader());
    // The text after the second dot has a space and an exclamation mark, neither of them URL-safe
    // Base64, so this passes only if that segment is not checked.
    EXPECT_EQ(ParseOrFail(core + ".YAAAAAAAAAAA.not base64!"), ParseOrFail(core));
}

// A vendor section as a bit field of the listed ids, or as the listed range entries.
struct VendorCase {
    const char* Name = "";
    // Written as the section's max id and expected back as the set's max, even when no listed id
    // reaches it.
    int MaxId = 0;
    std::vector<uint64_t> BitField = {};
    std::vector<Range> Ranges = {};
    std::vector<int> Ids = {};
    // Picks which of the two lists is written; the other one is ignored.
    bool AsRanges = true;
};

class TcfVendorSection : public testing::TestWithParam<VendorCase> {};

// The case's section is written once as the consents and once as the legitimate interests,
// the other section holding vendor 2 alone, so a swap of the two shows.
TEST_P(TcfVendorSection, DecodesInBothSections) {
    const VendorCase& c = GetParam();
    const auto write = [&c](BitWriter& w) {
        if (c.AsRanges)
            WriteRanges(w, static_cast<uint64_t>(c.MaxId), c.Ranges);
        else
            WriteBitField(w, static_cast<uint64_t>(c.MaxId), c.BitField);
    };
    const auto other = [](BitWriter& w) { WriteRanges(w, 2, {{2, 2}}); };
    for (bool asConsents : {true, false}) {
        // A fresh header for each pass, since both sections are appended straight after it.
        // Consents come first in the string, so the order of the next two calls decides which
        // section holds the case.
        BitWriter w = WriteHeader();
        asConsents ? write(w) : other(w);
        asConsents ? other(w) : write(w);
        const TcfMap map = ParseOrFail(w.ToBase64Url());
        const IdSet& tested = asConsents ? map.VendorConsents : map.VendorLegitimateInterests;
        const IdSet& untouched = asConsents ? map.VendorLegitimateInterests : map.VendorConsents;
        EXPECT_EQ(tested.MaxId(), c.MaxId);
        EXPECT_EQ(tested.Ids(), c.Ids) << (asConsents ? "consents" : "legitimate interests");
        EXPECT_EQ(untouched.Ids(), std::vector<int>{2});
    }
}

// RangesOfSpans lists 12 twice and out of order: 10-12, 126-130 and 12-13 merge into 10 to 13 and
// 126 to 130. RangeBeyondMaxVendorIdClamped has a max of 40, so 38-60000 keeps 38, 39 and 40,
// while 41 and 45-50 add nothing. EmptyRangeList still yields a set with max 10. The bit-field
// cases must turn AsRanges off, as it is on by default.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TcfVendorSection,
    testing::Values(
        VendorCase{.Name = "BitField",
                   .MaxId = 70,
                   .BitField = {1, 5, 64, 65, 70},
                   .Ids = {1, 5, 64, 65, 70},
                   .AsRanges = false},
        VendorCase{.Name = "EmptyBitField", .MaxId = 0, .AsRanges = false},
        VendorCase{
            .Name = "RangesOfSingleIds", .MaxId = 900, .Ranges = {{755, 755}, {3, 3}}, .Ids = {3, 755}},
        VendorCase{.Name = "RangesOfSpans",
                   .MaxId = 200,
                   .Ranges = {{10, 12}, {126, 130}, {12, 13}},
                   .Ids = {10, 11, 12, 13, 126, 127, 128, 129, 130}},
        VendorCase{
            .Name = "RangeEndBelowStartIgnored", .MaxId = 50, .Ranges = {{20, 10}, {30, 30}}, .Ids = {30}},
        VendorCase{.Name = "RangeBeyondMaxVendorIdClamped",
                   .MaxId = 40,
                   .Ranges = {{38, 60000}, {41, 41}, {45, 50}},
                   .Ids = {38, 39, 40}},
        VendorCase{.Name = "EmptyRangeList", .MaxId = 10}),
    [](const testing::TestParamInfo<VendorCase>& info) { return std::string(info.param.Name); });

// A malformed string and the exact error text it must give; Name becomes the test's suffix, so it
// must be unique.
struct RejectCase {
    const char* Name;
    std::string Text;
    std::string Error;
};

// A whole string with a bit-field consent section of 20 vendors (bits 213..249) and an empty
// legitimate-interest section from bit 250.
std::string Complete() {
    BitWriter w = WriteHeader();
    WriteBitField(w, 20, {4});
    WriteBitField(w, 0, {});
    return w.ToBase64Url();
}

// The string cut at the character holding the given bit.
std::string CutAt(size_t bit) {
    // Rounds up to whole characters of 6 bits, keeping the bits before the given one and at most 5
    // from it on. CutAt(140) gives 24 characters, or 144 bits, so the 12-bit special features that
    // start at 140 have only 4 bits left.
    return Complete().substr(0, (bit + 5) / 6);
}

// Consent ranges: max id at 213, count 230, range 1 at 242, range 2 at 259.
std::string CutRangesAt(size_t bit) {
    // Range 1 is a single id, a flag and 16 bits, so 242 + 17 = 259; range 2 has a start and an
    // end, 33 bits. A cut at 250 therefore falls in the first and one at 270 in the second.
    BitWriter w = WriteHeader();
    WriteRanges(w, 100, {{5, 5}, {7, 9}});
    return w.ToBase64Url(bit);
}

std::string WithHeader(const Header& h) {
    return WithEmptyVendors(WriteHeader(h));
}

// Range-encoded vendor sections: the consents, then the legitimate interests.
std::string WithRanges(const std::vector<Range>& consents, const std::vector<Range>& interests) {
    BitWriter w = WriteHeader();
    WriteRanges(w, 800, consents);
    WriteRanges(w, 800, interests);
    return w.ToBase64Url();
}

// The header, then raw (value, width) fields.
std::string HeaderThen(std::initializer_list<std::pair<uint64_t, int>> fields) {
    BitWriter w = WriteHeader();
    for (const auto& [value, width] : fields) w.Write(value, width);
    return w.ToBase64Url();
}

class TcfParserRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(TcfParserRejects, LeavesTheMapUnchanged) {
    // Starts from a filled map, not a default one, so that a parse which fails late but has
    // already stored earlier fields would show as a difference.
    TcfMap map = ParseOrFail(Complete());
    const TcfMap before = map;
    std::string error;
    EXPECT_FALSE(TcfParser::Parse(GetParam().Text, map, error));
    EXPECT_EQ(error, GetParam().Error);
    EXPECT_EQ(map, before);
}

// The characters are checked before the fields are read: CPc+ is reported for its plus sign at 3,
// although four characters could not hold the header either. Letters are 6-bit values from 0 for A
// to 25 for Z, so 26 and 63 are refused. The cases announcing 65535 vendors or 4095 ranges carry
// far fewer bits and must end in an error, not in a read past the end.
INSTANTIATE_TEST_SUITE_P(
    Malformed, TcfParserRejects,
    testing::Values(
        RejectCase{"Empty", "", "TC string is empty"},
        RejectCase{"EmptyCoreSegment", ".YAAAAAAAAAAA", "TC string has an empty core segment"},
        RejectCase{"PlusSign", "CPc+",
                   "TC string has a character that is not URL-safe Base64 (code 43) at 3"},
        RejectCase{"Padding", Complete() + "==",
                   "TC string has a character that is not URL-safe Base64 (code 61) at " +
                       std::to_string(Complete().size())},
        RejectCase{"Space", " " + Complete(),
                   "TC string has a character that is not URL-safe Base64 (code 32) at 0"},
        RejectCase{"NonAscii", "CP\xc3\xa9",
                   "TC string has a character that is not URL-safe Base64 (code 195) at 2"},
        RejectCase{"VersionOne", WithHeader({.Version = 1}),
                   "TC string version 1 is not supported (expected 2)"},
        RejectCase{"VersionThree", WithHeader({.Version = 3}),
                   "TC string version 3 is not supported (expected 2)"},
        RejectCase{"LanguageNotLetters", WithHeader({.Language = {3, 26}}),
                   "TC string consent language is not two letters A-Z"},
        RejectCase{"CountryNotLetters", WithHeader({.Country = {63, 0}}),
                   "TC string publisher country is not two letters A-Z"},
        RejectCase{"EndsInCreated", CutAt(6), "TC string ends inside created"},
        RejectCase{"EndsInLastUpdated", CutAt(42), "TC string ends inside last updated"},
        RejectCase{"EndsInCmpId", CutAt(78), "TC string ends inside CMP id"},
        RejectCase{"EndsInCmpVersion", CutAt(90), "TC string ends inside CMP version"},
        RejectCase{"EndsInConsentScreen", CutAt(102), "TC string ends inside consent screen"},
        RejectCase{"EndsInConsentLanguage", CutAt(108), "TC string ends inside consent language"},
        RejectCase{"EndsInVendorListVersion", CutAt(120), "TC string ends inside vendor list version"},
        RejectCase{"EndsInPolicyVersion", CutAt(132), "TC string ends inside policy version"},
        RejectCase{"EndsInServiceSpecificFlag", CutAt(138), "TC string ends inside service-specific flag"},
        RejectCase{"EndsInSpecialFeatures", CutAt(140), "TC string ends inside special feature opt-ins"},
        RejectCase{"EndsInPurposeConsents", CutAt(152), "TC string ends inside purpose consents"},
        RejectCase{"EndsInPurposeInterests", CutAt(176),
                   "TC string ends inside purpose legitimate interests"},
        RejectCase{"EndsInPublisherCountry", CutAt(201), "TC string ends inside publisher country"},
        RejectCase{"EndsInMaxVendorId", CutAt(213), "TC string ends inside vendor consents max vendor id"},
        RejectCase{"EndsInVendorBitField", CutAt(230), "TC string ends inside vendor consents bit field"},
        RejectCase{"EndsInInterestSection", CutAt(250),
                   "TC string ends inside vendor legitimate interests max vendor id"},
        RejectCase{"EndsInRangeCount", CutRangesAt(230), "TC string ends inside vendor consents range count"},
        RejectCase{"EndsInFirstRange", CutRangesAt(250), "TC string ends inside vendor consents range 1"},
        RejectCase{"EndsInSecondRange", CutRangesAt(270), "TC string ends inside vendor consents range 2"},
        RejectCase{"BitFieldLongerThanString", HeaderThen({{65535, 16}, {0, 1}, {0, 100}}),
                   "TC string ends inside vendor consents bit field"},
        RejectCase{"RangeFromVendorZero", WithRanges({{0, 800}}, {}),
                   "TC string vendor consents range 1 starts at vendor id 0"},
        RejectCase{"SingleVendorZero", WithRanges({{5, 5}, {0, 0}}, {}),
                   "TC string vendor consents range 2 starts at vendor id 0"},
        RejectCase{"InterestRangeFromVendorZero", WithRanges({{755, 755}}, {{0, 3}}),
                   "TC string vendor legitimate interests range 1 starts at vendor id 0"},
        RejectCase{"MoreRangesThanString", HeaderThen({{65535, 16}, {1, 1}, {4095, 12}}),
                   "TC string ends inside vendor consents range 1"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.Name); });

// Consents 1-300, 755 and 1000 make three runs, and interest 64 is the max of its set, so both
// encodings meet a long run, single ids and a last bit.
TEST(TcfWriter, WritesWhatTheParserReadsInBothEncodings) {
    TcfMap map = ParseOrFail(Complete());
    map.VendorConsents = IdSet(1000);
    map.VendorConsents.AddRange(1, 300);
    map.VendorConsents.Add(755);
    map.VendorConsents.Add(1000);
    map.VendorLegitimateInterests = IdSet(64);
    map.VendorLegitimateInterests.Add(64);
    for (VendorEncoding encoding : {VendorEncoding::BitField, VendorEncoding::Ranges})
        EXPECT_EQ(ParseOrFail(TcfWriter::Write(map, encoding)), map);
}

TEST(TcfWriter, SendsMoreRunsThanARangeListHoldsAsABitField) {
    // A range list counts its entries in 12 bits, so it holds 4095 at most. The 5000 separate odd
    // ids exceed that, and asking for ranges must give the same text as asking for the bit field.
    TcfMap map;
    map.VendorConsents = IdSet(10000);
    for (int id = 1; id <= 10000; id += 2) map.VendorConsents.Add(id);  // 5000 runs
    map.VendorLegitimateInterests = map.VendorConsents;
    const std::string ranges = TcfWriter::Write(map, VendorEncoding::Ranges);
    EXPECT_EQ(ranges, TcfWriter::Write(map, VendorEncoding::BitField));
    EXPECT_EQ(ParseOrFail(ranges), map);
}

}  // namespace
}  // namespace Platform::Tcf
