#pragma once
// The serializer layer of the stores: the map as one MS-NRBF graph of a
// Dictionary<string, object> (padded with the serializer's zero tail), and the file helpers.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/storage/Files.h"
#include "platform/nrbf/Value.h"

namespace OrvendellGames::HollinModule {

using StoredValues = Engine::Dictionary<std::string, Platform::Nrbf::Value>;

class HollinUtils {
public:
    // The largest serialized map a store writes or reads, and the largest stored record it
    // takes (that map encrypted): a larger record is refused before it is read or decrypted.
    static constexpr size_t MaxPlaintextBytes = size_t{16} << 20;
    static constexpr size_t MaxRecordBytes = MaxPlaintextBytes + 96;  // salt, IV and a block of padding

    // The graph followed by zero bytes up to the serializer's buffer size. Throws NrbfError.
    static std::vector<uint8_t> Serialize(const StoredValues& values);
    // One graph from the start of the bytes; what follows its end is ignored. Accepts what
    // Serialize writes: a Dictionary<string, object> with values of any kind. Each value comes
    // back as a graph of its own: a record or array that several values (or a value and the
    // dictionary) reach is copied for each, so no value can change another. Anything else
    // throws NrbfError.
    static StoredValues Deserialize(std::span<const uint8_t> bytes);

    // "<persistent folder>/<fileName>.hollin".
    static std::string GetPersistentPath(std::string_view fileName);
    // The file's bytes, at most MaxRecordBytes; a missing file reads as no bytes (Ok). Other
    // failures keep their status: NotRegular and TooLarge are the content's fault, Failed is not.
    static Engine::Files::Read<std::vector<uint8_t>> ReadFromDisk(const std::string& path);
};

}  // namespace OrvendellGames::HollinModule
