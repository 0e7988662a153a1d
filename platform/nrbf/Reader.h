#pragma once
// Reads one object graph written in the binary layout of the .NET BinaryFormatter, as far as
// the writer's subset goes: the header, libraries, classes with member types (and their
// ClassWithId repeats), strings, single-dimensional arrays, boxed primitives, references and
// null runs. Other record kinds and primitive types (Char, Decimal) are errors. Bytes after
// MessageEnd are ignored.
//
// Every length, count and id is checked against the input; nesting, the size of the result
// (allocation budget) and the size of the graph seen as a tree (references expanded) are
// limited relative to the input size, and the result's size by a fixed ceiling too. Malformed or
// over-limit input throws NrbfError.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/nrbf/Value.h"

namespace Platform::Nrbf {

struct ReaderLimits {
    int MaxDepth = 64;                       // nesting of records and arrays, references included
    size_t AllocationPerInputByte = 64;      // bytes of result the reader may allocate per input byte ...
    size_t AllocationFloor = 1 << 20;        // ... but at least this many
    size_t AllocationCeiling = 128 << 20;    // ... and never more than this, whatever the input
    size_t ExpandedValuesPerInputByte = 16;  // values reachable from the root, counted per path ...
    size_t ExpandedValuesFloor = 1 << 20;    // ... but at least this many
};

class Reader {
public:
    // The root value: a record, an array or a string. Records found inline (structs) come
    // back with IsValueType set.
    static Value Deserialize(std::span<const uint8_t> bytes, const ReaderLimits& limits = {});
    // The same, telling how many bytes the graph took up to and including MessageEnd.
    static Value Deserialize(std::span<const uint8_t> bytes, size_t& consumed,
                             const ReaderLimits& limits = {});
};

}  // namespace Platform::Nrbf
