/*
 * Keeps the ids as bits in 64-bit words, so adding a range or a bit field touches whole words
 * instead of single ids. The adding methods cut their input to 1..MaxId before they write, and the
 * queries rely on that: Count and Ids read the words without checking ids again.
 */
#include "platform/tcf/IdSet.h"

#include <algorithm>
#include <bit>

namespace Platform::Tcf {

// The extra word gives MaxId itself a place: 64 needs word 1, and 65535 makes 1024 words.
IdSet::IdSet(int maxId)
    : _maxId(std::clamp(maxId, 0, Largest)), _words(static_cast<size_t>(_maxId) / 64 + 1, 0) {}

bool IdSet::Contains(int id) const {
    if (id < 1 || id > _maxId) return false;
    return (_words[static_cast<size_t>(id) / 64] >> (id % 64)) & 1u;
}

bool IdSet::Empty() const {
    return std::all_of(_words.begin(), _words.end(), [](uint64_t w) { return w == 0; });
}

int IdSet::Count() const {
    int count = 0;
    for (uint64_t w : _words) count += std::popcount(w);
    return count;
}

std::vector<int> IdSet::Ids() const {
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(Count()));
    // Clearing the lowest set bit each round yields ascending ids and costs one step per member.
    for (size_t i = 0; i < _words.size(); ++i)
        for (uint64_t w = _words[i]; w != 0; w &= w - 1)
            ids.push_back(static_cast<int>(i * 64) + std::countr_zero(w));
    return ids;
}

void IdSet::Add(int id) {
    if (id < 1 || id > _maxId) return;
    _words[static_cast<size_t>(id) / 64] |= uint64_t{1} << (id % 64);
}

void IdSet::AddBits(int firstId, uint32_t bits) {
    if (firstId < 1 || firstId > _maxId) return;
    // With MaxId 40 and firstId 33 the mask keeps eight bits, ids 33 to 40. From a distance of 31
    // all bits fit, and the shift by 32 would be undefined.
    if (_maxId - firstId < 31) bits &= (uint32_t{1} << (_maxId - firstId + 1)) - 1;
    const auto word = static_cast<size_t>(firstId) / 64;
    const int shift = firstId % 64;
    _words[word] |= uint64_t{bits} << shift;
    // The masking above keeps a spill inside the last word.
    if (const uint64_t spill = shift > 32 ? uint64_t{bits} >> (64 - shift) : 0; spill != 0)
        _words[word + 1] |= spill;
}

void IdSet::AddRange(int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, _maxId);
    if (last < first) return;
    // Whole words at once: a string may hold thousands of spans over all 65535 ids.
    const auto from = static_cast<size_t>(first), to = static_cast<size_t>(last);
    const size_t firstWord = from / 64, lastWord = to / 64;
    // Head has ones from the first id's bit upward, tail up to the last id's: 60..130 sets bits 60
    // to 63 of word 0, all of word 1 and bits 0 to 2 of word 2.
    const uint64_t head = ~uint64_t{0} << (from % 64);
    const uint64_t tail = ~uint64_t{0} >> (63 - to % 64);
    if (firstWord == lastWord) {
        _words[firstWord] |= head & tail;
        return;
    }
    _words[firstWord] |= head;
    std::fill(_words.begin() + static_cast<std::ptrdiff_t>(firstWord) + 1,
              _words.begin() + static_cast<std::ptrdiff_t>(lastWord), ~uint64_t{0});
    _words[lastWord] |= tail;
}

}  // namespace Platform::Tcf
