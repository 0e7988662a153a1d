/*
 * Turns a consent map into text by appending its fields to one bit stream and encoding that stream
 * at the end. The fields carry no names or tags, so their order and widths are the format: a
 * reader finds each one by position alone, and moving a single call in Write shifts all that
 * follows. The helpers append to the same writer. The vendor sections are the parts whose length
 * depends on the data.
 */
#include "platform/tcf/TcfWriter.h"

#include <utility>
#include <vector>

#include "platform/tcf/BitWriter.h"
#include "platform/tcf/FieldWidths.h"

namespace Platform::Tcf {

namespace {

// Two letters are written whatever the input, each as its distance from 'A': "EN" becomes 4 and
// 13. A missing letter counts as 'A', lower case becomes 0 like other characters outside A-Z, and
// a third letter is ignored.
void WriteLetters(BitWriter& writer, const std::string& letters) {
    for (size_t i = 0; i < 2; ++i) {
        const char c = i < letters.size() ? letters[i] : 'A';
        writer.Write(c >= 'A' && c <= 'Z' ? static_cast<uint64_t>(c - 'A') : 0, FieldWidths::Letter);
    }
}

void WriteBitField(BitWriter& writer, const IdSet& set, int count) {
    for (int id = 1; id <= count; ++id) writer.Write(set.Contains(id) ? 1 : 0, FieldWidths::Flag);
}

void WriteVendorSection(BitWriter& writer, const IdSet& set, VendorEncoding encoding) {
    std::vector<std::pair<int, int>> runs;
    if (encoding == VendorEncoding::Ranges) {
        // Neighbouring ids merge into runs, which relies on Ids() giving them in ascending order:
        // 1, 2, 3, 7 becomes (1,3) and (7,7).
        for (int id : set.Ids()) {
            if (!runs.empty() && runs.back().second + 1 == id)
                runs.back().second = id;
            else
                runs.emplace_back(id, id);
        }
    }
    // The count field holds at most 4095 entries; more runs than that go as a bit field.
    const bool ranges = encoding == VendorEncoding::Ranges && runs.size() < (1u << FieldWidths::RangeCount);
    // The highest id goes first because a bit field has no length of its own: the reader takes it
    // from here.
    writer.Write(static_cast<uint64_t>(set.MaxId()), FieldWidths::VendorId);
    writer.Write(ranges ? 1 : 0, FieldWidths::Flag);
    if (!ranges) {
        WriteBitField(writer, set, set.MaxId());
        return;
    }
    writer.Write(runs.size(), FieldWidths::RangeCount);
    for (const auto& [first, last] : runs) {
        writer.Write(first != last ? 1 : 0, FieldWidths::Flag);
        writer.Write(static_cast<uint64_t>(first), FieldWidths::VendorId);
        // The flag above tells the reader whether an end id follows: (1,3) goes out as 1, 1, 3 and
        // (7,7) as 0, 7.
        if (first != last) writer.Write(static_cast<uint64_t>(last), FieldWidths::VendorId);
    }
}

}  // namespace

std::string TcfWriter::Write(const TcfMap& map, VendorEncoding encoding) {
    BitWriter writer;
    writer.Write(static_cast<uint64_t>(map.Version), FieldWidths::Version);
    writer.Write(static_cast<uint64_t>(map.Created), FieldWidths::Time);
    writer.Write(static_cast<uint64_t>(map.LastUpdated), FieldWidths::Time);
    writer.Write(static_cast<uint64_t>(map.CmpId), FieldWidths::CmpId);
    writer.Write(static_cast<uint64_t>(map.CmpVersion), FieldWidths::CmpVersion);
    writer.Write(static_cast<uint64_t>(map.ConsentScreen), FieldWidths::ConsentScreen);
    WriteLetters(writer, map.ConsentLanguage);
    writer.Write(static_cast<uint64_t>(map.VendorListVersion), FieldWidths::VendorListVersion);
    writer.Write(static_cast<uint64_t>(map.PolicyVersion), FieldWidths::PolicyVersion);
    writer.Write(map.IsServiceSpecific, FieldWidths::Flag);
    writer.Write(map.UseNonStandardTexts, FieldWidths::Flag);
    WriteBitField(writer, map.SpecialFeatureOptIns, FieldWidths::SpecialFeatures);
    WriteBitField(writer, map.PurposeConsents, FieldWidths::Purposes);
    WriteBitField(writer, map.PurposeLegitimateInterests, FieldWidths::Purposes);
    writer.Write(map.PurposeOneTreatment, FieldWidths::Flag);
    WriteLetters(writer, map.PublisherCountryCode);
    WriteVendorSection(writer, map.VendorConsents, encoding);
    WriteVendorSection(writer, map.VendorLegitimateInterests, encoding);
    // No publisher restrictions: an empty list.
    writer.Write(0, FieldWidths::RangeCount);
    return writer.ToBase64Url();
}

}  // namespace Platform::Tcf
