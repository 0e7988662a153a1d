/*
 * Decodes the core segment of a TC string into a TcfMap. Parse cuts the text at the first dot,
 * unpacks the Base64 digits into padded bytes and hands them to ReadCore, which reads the fields
 * strictly in stream order through one BitReader. Each read moves a shared position, so
 * reordering, adding or dropping one shifts everything after it. Helpers report malformed input by
 * throwing Rejected, which Parse turns into an error text and a false result.
 */
#include "platform/tcf/TcfParser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/tcf/Base64Url.h"
#include "platform/tcf/FieldWidths.h"

namespace Platform::Tcf {

namespace {

// Not derived from std::exception, so Parse needs its own handler for it.
struct Rejected {
    std::string Reason;
};

// Where a read is, spelled out only when the string is rejected there.
struct Field {
    const char* Name;
    const char* Section = nullptr;  // a vendor section
    int Range = 0;                  // 1-based range entry of that section

    // A range entry is named by its number, as in "vendor consents range 3"; other fields by their
    // name, after the section if there is one.
    std::string Describe() const {
        std::string text = Section ? std::string(Section) + " " : std::string();
        return Range > 0 ? text + "range " + std::to_string(Range) : text + Name;
    }
};

// Out of line, so the reads stay small enough to inline.
[[noreturn]] [[gnu::noinline]] void EndsInside(const Field& field) {
    throw Rejected{"TC string ends inside " + field.Describe()};
}

// Swaps neighbouring bits, then pairs, nibbles, bytes and halves, so bit 31 ends as bit 0.
uint32_t Reversed(uint32_t x) {
    x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
    x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
    x = ((x >> 4) & 0x0f0f0f0fu) | ((x & 0x0f0f0f0fu) << 4);
    x = ((x >> 8) & 0x00ff00ffu) | ((x & 0x00ff00ffu) << 8);
    return (x >> 16) | (x << 16);
}

// Reads fields of up to 57 bits from the unpacked segment, a 64-bit window at a time; the
// buffer's padding lets the window run past the last byte.
class BitReader {
public:
    static constexpr size_t Padding = 8;

    BitReader(const std::vector<uint8_t>& bytes, size_t bitCount) : _bytes(bytes), _bitCount(bitCount) {}

    uint64_t Read(int width, const Field& field) {
        // The position moves only after this check and so stays within _bitCount, which keeps the
        // unsigned subtraction from wrapping.
        if (static_cast<size_t>(width) > _bitCount - _position) [[unlikely]]
            EndsInside(field);
        uint64_t window;
        std::memcpy(&window, _bytes.data() + _position / 8, sizeof window);
        // The stream is big-endian; on a little-endian machine the loaded bytes must be swapped so
        // the earliest bit becomes the highest.
        if constexpr (std::endian::native == std::endian::little) window = __builtin_bswap64(window);
        // The left shift drops up to 7 bits already read, which leaves the 57 usable ones. At bit
        // 10 the window starts at byte 1 and is shifted by 2. Width 0 is handled apart because
        // shifting by 64 is undefined.
        const uint64_t value = width == 0 ? 0 : (window << (_position % 8)) >> (64 - width);
        _position += static_cast<size_t>(width);
        return value;
    }
    int ReadInt(int width, const Field& field) { return static_cast<int>(Read(width, field)); }
    bool ReadFlag(const Field& field) { return Read(FieldWidths::Flag, field) != 0; }

    // count bits, the first for id 1, 32 at a time.
    void ReadBitField(IdSet& set, int count, const Field& field) {
        for (int base = 0; base < count; base += 32) {
            const int width = std::min(32, count - base);
            // The stream puts the lowest id first, AddBits wants it in bit 0. Twelve bits are
            // moved up by 20, so the first sits at bit 31 and the reversal brings it to bit 0.
            const auto chunk = static_cast<uint32_t>(Read(width, field) << (32 - width));
            set.AddBits(base + 1, Reversed(chunk));
        }
    }

private:
    // A reference, so the buffer must outlive the reader.
    const std::vector<uint8_t>& _bytes;
    size_t _bitCount;
    size_t _position = 0;
};

std::string ReadLetters(BitReader& reader, const char* field) {
    std::string letters;
    for (int i = 0; i < 2; ++i) {
        const int value = reader.ReadInt(FieldWidths::Letter, {field});
        // Six bits can hold up to 63 but letters end at 25: 4 and 13 give "EN", while 26 is
        // rejected.
        if (value > 25) throw Rejected{std::string("TC string ") + field + " is not two letters A-Z"};
        letters.push_back(static_cast<char>('A' + value));
    }
    return letters;
}

IdSet ReadVendorSection(BitReader& reader, const char* section) {
    IdSet set(reader.ReadInt(FieldWidths::VendorId, {"max vendor id", section}));
    if (!reader.ReadFlag({"encoding", section})) {
        // One bit per id up to the section's maximum; a maximum of 0 reads nothing and leaves the
        // set empty.
        reader.ReadBitField(set, set.MaxId(), {"bit field", section});
        return set;
    }
    const int count = reader.ReadInt(FieldWidths::RangeCount, {"range count", section});
    for (int i = 1; i <= count; ++i) {
        const Field entry{"range", section, i};
        // The span flag and the first id in one read: a section may hold thousands of entries.
        const uint64_t head = reader.Read(FieldWidths::Flag + FieldWidths::VendorId, entry);
        // The low 16 bits are the first id and bit 16 is the span flag: 0x10005 starts a span at 5
        // whose last id follows in the next 16 bits, 0x00005 is id 5 alone.
        const auto first = static_cast<int>(head & 0xffff);
        // Ids start at 1: a range from 0 is malformed, not a wider grant.
        if (first == 0) [[unlikely]]
            throw Rejected{"TC string " + entry.Describe() + " starts at vendor id 0"};
        // A last id below the first adds nothing, and ids above the section's maximum are cut off
        // by the set.
        set.AddRange(first,
                     head >> FieldWidths::VendorId ? reader.ReadInt(FieldWidths::VendorId, entry) : first);
    }
    return set;
}

TcfMap ReadCore(const std::vector<uint8_t>& bytes, size_t bitCount) {
    BitReader reader(bytes, bitCount);
    TcfMap map;
    map.Version = reader.ReadInt(FieldWidths::Version, {"version"});
    // Checked before anything else is read, since the layout below holds for version 2 only.
    if (map.Version != 2)
        throw Rejected{"TC string version " + std::to_string(map.Version) + " is not supported (expected 2)"};
    map.Created = static_cast<int64_t>(reader.Read(FieldWidths::Time, {"created"}));
    map.LastUpdated = static_cast<int64_t>(reader.Read(FieldWidths::Time, {"last updated"}));
    map.CmpId = reader.ReadInt(FieldWidths::CmpId, {"CMP id"});
    map.CmpVersion = reader.ReadInt(FieldWidths::CmpVersion, {"CMP version"});
    map.ConsentScreen = reader.ReadInt(FieldWidths::ConsentScreen, {"consent screen"});
    map.ConsentLanguage = ReadLetters(reader, "consent language");
    map.VendorListVersion = reader.ReadInt(FieldWidths::VendorListVersion, {"vendor list version"});
    map.PolicyVersion = reader.ReadInt(FieldWidths::PolicyVersion, {"policy version"});
    map.IsServiceSpecific = reader.ReadFlag({"service-specific flag"});
    map.UseNonStandardTexts = reader.ReadFlag({"non-standard texts flag"});
    reader.ReadBitField(map.SpecialFeatureOptIns, FieldWidths::SpecialFeatures, {"special feature opt-ins"});
    reader.ReadBitField(map.PurposeConsents, FieldWidths::Purposes, {"purpose consents"});
    reader.ReadBitField(map.PurposeLegitimateInterests, FieldWidths::Purposes,
                        {"purpose legitimate interests"});
    map.PurposeOneTreatment = reader.ReadFlag({"purpose one treatment"});
    map.PublisherCountryCode = ReadLetters(reader, "publisher country");
    map.VendorConsents = ReadVendorSection(reader, "vendor consents");
    map.VendorLegitimateInterests = ReadVendorSection(reader, "vendor legitimate interests");
    return map;
}

}  // namespace

bool TcfParser::Parse(std::string_view text, TcfMap& out, std::string& error) {
    if (text.empty()) {
        error = "TC string is empty";
        return false;
    }
    // Without a dot, find returns npos and substr takes the whole text.
    const std::string_view core = text.substr(0, text.find('.'));
    if (core.empty()) {
        error = "TC string has an empty core segment";
        return false;
    }
    try {
        std::vector<uint8_t> bytes;
        // Padding characters such as '=' are refused here too. The core starts at the beginning of
        // the text, so the reported position is valid for both.
        if (const size_t bad = Base64Url::Unpack(core, bytes, BitReader::Padding);
            bad != std::string_view::npos) {
            // The character as a number: it may be anything, and the log is text.
            error = "TC string has a character that is not URL-safe Base64 (code " +
                    std::to_string(static_cast<unsigned char>(core[bad])) + ") at " + std::to_string(bad);
            return false;
        }
        // The bit count leaves out the padding, so a string cut short is rejected instead of read
        // as zeros. The map is assigned only once ReadCore has returned, so a rejected string
        // leaves the caller's old values in place.
        out = ReadCore(bytes, core.size() * 6);
        return true;
    } catch (const Rejected& rejected) {
        error = rejected.Reason;
    } catch (const std::exception& e) {
        // Covers failures from the standard library, such as running out of memory, so they too
        // end in an error text.
        error = std::string("TC string could not be decoded: ") + e.what();
    }
    return false;
}

}  // namespace Platform::Tcf
