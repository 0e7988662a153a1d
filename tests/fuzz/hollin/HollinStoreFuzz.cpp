// The store's road from decrypted bytes to the next save: what loads must save, and the save
// must load back to the same values. A loaded value never holds a null node (a moved-from
// record), which would fail at the save or read as an empty string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/nrbf/Collections.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Record.h"
#include "publisher/framework/HollinUtils.h"

namespace {

using namespace Platform::Nrbf;

bool HasNullNode(const Value& value) {
    if (const RecordPtr* record = value.TryGet<RecordPtr>()) {
        if (!*record) return true;
        for (const Member& member : (*record)->Members)
            if (HasNullNode(member.Value)) return true;
    } else if (const ArrayPtr* array = value.TryGet<ArrayPtr>()) {
        if (!*array) return true;
        for (const Value& item : (*array)->Items)
            if (HasNullNode(item)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using OrvendellGames::HollinModule::HollinUtils;
    OrvendellGames::HollinModule::StoredValues loaded;
    try {
        loaded = HollinUtils::Deserialize({data, size});
    } catch (const NrbfError&) {
        return 0;  // refused as corrupted: the store opens empty
    }
    // Each value as a second, independent read of the graph has it.
    const auto entries = Collections::ReadDictionary(Reader::Deserialize({data, size}));
    if (entries.size() != loaded.Count()) std::abort();
    for (const auto& [key, value] : entries) {
        const Value* kept = loaded.Find(key);
        if (kept == nullptr || HasNullNode(*kept) || !(*kept == value)) std::abort();
    }
    // A store that loaded must save; an error here would fail every later save.
    const std::vector<uint8_t> saved = HollinUtils::Serialize(loaded);
    if (!(HollinUtils::Deserialize(saved) == loaded)) std::abort();
    return 0;
}
