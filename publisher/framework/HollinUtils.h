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
    // The graph followed by zero bytes up to the serializer's buffer size. Throws NrbfError.
    static std::vector<uint8_t> Serialize(const StoredValues& values);
    // One graph from the start of the bytes; what follows its end is ignored. Accepts only what
    // Serialize writes: a Dictionary<string, object> whose values are null, bool, int, double,
    // unsigned long, DateTime, string or a record. Anything else throws NrbfError.
    static StoredValues Deserialize(std::span<const uint8_t> bytes);

    // "<persistent folder>/<fileName>.hollin".
    static std::string GetPersistentPath(std::string_view fileName);
    // The file's bytes; a missing file reads as no bytes (Ok). Other failures keep their status.
    static Engine::Files::Read<std::vector<uint8_t>> ReadFromDisk(const std::string& path);
};

}  // namespace OrvendellGames::HollinModule
