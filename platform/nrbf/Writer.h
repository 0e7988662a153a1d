#pragma once
// Writes an object graph in the binary layout of the .NET BinaryFormatter (default settings):
// header, libraries before their first use, the root as object 1, then every referenced
// object in order of first reference; ids assigned in the order .NET assigns them.
//
// Where the model cannot know what .NET knows, it chooses:
// - strings have no identity: every string is written as a new BinaryObjectString, never as a
//   reference to an equal one (.NET shares only the same string instance);
// - record and array nodes reached twice (the same shared pointer) are written once;
// - class metadata is reused (ClassWithId) for a later record of the same type name and
//   library with the same member names and types;
// - arrays are single-dimensional with lower bound 0; arrays of arrays are rejected.
#include <cstdint>
#include <vector>

#include "platform/nrbf/Value.h"

namespace Platform::Nrbf {

class Writer {
public:
    static constexpr int MaxDepth = 64;  // nesting of inline (value-type) records

    // The graph's bytes up to and including MessageEnd. The root is a record, an array or a
    // string. Throws NrbfError when a member's value does not fit its declared type, a value
    // cannot be encoded (date-time out of range, string over 2 GiB) or nesting is too deep.
    static std::vector<uint8_t> Serialize(const Value& root);

    // The same followed by zero bytes up to the size of the growable output buffer that
    // held it: 256 bytes, doubled until the graph fits.
    static std::vector<uint8_t> SerializeToBuffer(const Value& root);
};

}  // namespace Platform::Nrbf
