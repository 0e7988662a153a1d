#pragma once
// A set of TCF ids (vendors, purposes, special features) from 1 to a highest id fixed at
// construction, one bit per id. Ids outside that span are never members: adding one is a no-op
// and ranges are clamped to it, so a string can name ids beyond its own section only in vain.
#include <cstdint>
#include <vector>

namespace Platform::Tcf {

class IdSet {
public:
    static constexpr int Largest = 65535;  // ids are 16 bits on the wire

    IdSet() : IdSet(0) {}
    // maxId is clamped to [0, Largest].
    explicit IdSet(int maxId);

    int MaxId() const { return _maxId; }
    bool Contains(int id) const;
    bool Empty() const;
    int Count() const;
    // The members in ascending order.
    std::vector<int> Ids() const;

    void Add(int id);
    // Bit i of bits stands for id firstId + i (firstId >= 1); ids above MaxId are dropped.
    void AddBits(int firstId, uint32_t bits);
    // Adds first..last inclusive, clamped to [1, MaxId]; nothing when last < first.
    void AddRange(int first, int last);

    bool operator==(const IdSet&) const = default;

private:
    int _maxId = 0;
    std::vector<uint64_t> _words;  // bit (id % 64) of word (id / 64); id 0 is never set
};

}  // namespace Platform::Tcf
