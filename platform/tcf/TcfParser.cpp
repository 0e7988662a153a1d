#include "platform/tcf/TcfParser.h"

#include <algorithm>
#include <bit>
#include <exception>

#include "platform/tcf/Base64Url.h"
#include "platform/tcf/FieldWidths.h"

namespace Platform::Tcf {

namespace {

struct Rejected {
    std::string Reason;
};

// Where a read is, spelled out only when the string is rejected there.
struct Field {
    const char* Name;
    const char* Section = nullptr;  // a vendor section
    int Range = 0;                  // 1-based range entry of that section

    std::string Describe() const {
        std::string text = Section ? std::string(Section) + " " : std::string();
        return Range > 0 ? text + "range " + std::to_string(Range) : text + Name;
    }
};

// Reads straight from the validated digits: six bits per character, no decoded copy.
class BitReader {
public:
    explicit BitReader(std::string_view digits) : _digits(digits), _bitCount(digits.size() * 6) {}

    uint64_t Read(int width, const Field& field) {
        if (static_cast<size_t>(width) > _bitCount - _position)
            throw Rejected{"TC string ends inside " + field.Describe()};
        uint64_t value = 0;
        for (int left = width; left > 0;) {
            const unsigned digit = static_cast<unsigned>(Base64Url::Value(_digits[_position / 6]));
            const int offset = static_cast<int>(_position % 6);
            const int take = std::min(6 - offset, left);
            value = (value << take) | ((digit >> (6 - offset - take)) & ((1u << take) - 1));
            _position += static_cast<size_t>(take);
            left -= take;
        }
        return value;
    }
    int ReadInt(int width, const Field& field) { return static_cast<int>(Read(width, field)); }
    bool ReadFlag(const Field& field) { return Read(FieldWidths::Flag, field) != 0; }

    // count bits, the first for id 1; a chunk at a time, visiting only the set bits.
    void ReadBitField(IdSet& set, int count, const Field& field) {
        for (int base = 0; base < count; base += 32) {
            const int width = std::min(32, count - base);
            for (uint64_t chunk = Read(width, field); chunk != 0;) {
                const int low = 63 - std::countl_zero(chunk);  // the earliest id left in the chunk
                set.Add(base + width - low);
                chunk &= ~(uint64_t{1} << low);
            }
        }
    }

private:
    std::string_view _digits;
    size_t _bitCount;
    size_t _position = 0;
};

std::string ReadLetters(BitReader& reader, const char* field) {
    std::string letters;
    for (int i = 0; i < 2; ++i) {
        const int value = reader.ReadInt(FieldWidths::Letter, {field});
        if (value > 25) throw Rejected{std::string("TC string ") + field + " is not two letters A-Z"};
        letters.push_back(static_cast<char>('A' + value));
    }
    return letters;
}

IdSet ReadVendorSection(BitReader& reader, const char* section) {
    IdSet set(reader.ReadInt(FieldWidths::VendorId, {"max vendor id", section}));
    if (!reader.ReadFlag({"encoding", section})) {
        reader.ReadBitField(set, set.MaxId(), {"bit field", section});
        return set;
    }
    const int count = reader.ReadInt(FieldWidths::RangeCount, {"range count", section});
    for (int i = 1; i <= count; ++i) {
        const Field entry{"range", section, i};
        const bool span = reader.ReadFlag(entry);
        const int first = reader.ReadInt(FieldWidths::VendorId, entry);
        const int last = span ? reader.ReadInt(FieldWidths::VendorId, entry) : first;
        set.AddRange(first, last);
    }
    return set;
}

TcfMap ReadCore(std::string_view digits) {
    BitReader reader(digits);
    TcfMap map;
    map.Version = reader.ReadInt(FieldWidths::Version, {"version"});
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
    const std::string_view core = text.substr(0, text.find('.'));
    if (core.empty()) {
        error = "TC string has an empty core segment";
        return false;
    }
    const auto bad = std::find_if(core.begin(), core.end(),
                                  [](char c) { return Base64Url::Value(c) == Base64Url::Invalid; });
    if (bad != core.end()) {
        // The character as a number: it may be anything, and the log is text.
        error = "TC string has a character that is not URL-safe Base64 (code " +
                std::to_string(static_cast<unsigned char>(*bad)) + ") at " +
                std::to_string(bad - core.begin());
        return false;
    }
    try {
        out = ReadCore(core);
        return true;
    } catch (const Rejected& rejected) {
        error = rejected.Reason;
    } catch (const std::exception& e) {
        error = std::string("TC string could not be decoded: ") + e.what();
    }
    return false;
}

}  // namespace Platform::Tcf
