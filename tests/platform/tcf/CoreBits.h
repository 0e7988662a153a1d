#pragma once
// Core-segment headers written bit by bit with the widths spelled out here, independently of
// the library's own table, so a misplaced field on either side shows.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "platform/tcf/BitWriter.h"

namespace Platform::Tcf::Testing {

struct Header {
    uint64_t Version = 2;
    uint64_t Created = 16'000'000'005;
    uint64_t LastUpdated = 16'100'000'000;
    uint64_t CmpId = 300;
    uint64_t CmpVersion = 7;
    uint64_t ConsentScreen = 3;
    uint64_t Language[2] = {'D' - 'A', 'E' - 'A'};
    uint64_t VendorListVersion = 150;
    uint64_t PolicyVersion = 4;
    bool IsServiceSpecific = true;
    bool UseNonStandardTexts = false;
    uint64_t SpecialFeatures = 0b1000'0000'0001;                  // ids 1 and 12
    uint64_t Purposes = 0b1010'0000'0000'0000'0000'0001;          // ids 1, 3 and 24
    uint64_t PurposeInterests = 0b0100'0000'0000'0000'0000'0010;  // ids 2 and 23
    bool PurposeOneTreatment = true;
    uint64_t Country[2] = {'F' - 'A', 'R' - 'A'};
};

// 213 bits.
inline BitWriter WriteHeader(const Header& h = {}) {
    BitWriter w;
    w.Write(h.Version, 6);
    w.Write(h.Created, 36);
    w.Write(h.LastUpdated, 36);
    w.Write(h.CmpId, 12);
    w.Write(h.CmpVersion, 12);
    w.Write(h.ConsentScreen, 6);
    w.Write(h.Language[0], 6);
    w.Write(h.Language[1], 6);
    w.Write(h.VendorListVersion, 12);
    w.Write(h.PolicyVersion, 6);
    w.Write(h.IsServiceSpecific, 1);
    w.Write(h.UseNonStandardTexts, 1);
    w.Write(h.SpecialFeatures, 12);
    w.Write(h.Purposes, 24);
    w.Write(h.PurposeInterests, 24);
    w.Write(h.PurposeOneTreatment, 1);
    w.Write(h.Country[0], 6);
    w.Write(h.Country[1], 6);
    return w;
}

// A vendor section as a bit field: ids 1..maxId, set where listed.
inline void WriteBitField(BitWriter& w, uint64_t maxId, std::initializer_list<uint64_t> ids) {
    w.Write(maxId, 16);
    w.Write(0, 1);
    for (uint64_t id = 1; id <= maxId; ++id) w.Write(std::find(ids.begin(), ids.end(), id) != ids.end(), 1);
}

// A range entry: a single id when first == last.
struct Range {
    uint64_t First;
    uint64_t Last;
};

inline void WriteRanges(BitWriter& w, uint64_t maxId, std::initializer_list<Range> ranges) {
    w.Write(maxId, 16);
    w.Write(1, 1);
    w.Write(ranges.size(), 12);
    for (const Range& r : ranges) {
        w.Write(r.First != r.Last, 1);
        w.Write(r.First, 16);
        if (r.First != r.Last) w.Write(r.Last, 16);
    }
}

}  // namespace Platform::Tcf::Testing
