#include "publisher/framework/HollinUtils.h"

#include <unordered_map>

#include "engine/core/Application.h"
#include "platform/nrbf/Collections.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Record.h"
#include "platform/nrbf/Writer.h"

namespace OrvendellGames::HollinModule {

using namespace Platform::Nrbf;

namespace {

const std::string& StoreTypeName() {
    static const std::string name = Collections::MakeObjectDictionary({})->TypeName;
    return name;
}

// True when a record or array of the graph is held by more than one reference. The reader
// hands out every reference to a node as a copy of one pointer, so an unshared node has one owner.
bool HasSharedNode(const Value& value) {
    if (const RecordPtr* record = value.TryGet<RecordPtr>(); record && *record) {
        if (record->use_count() > 1) return true;
        for (const Member& member : (*record)->Members)
            if (HasSharedNode(member.Value)) return true;
    } else if (const ArrayPtr* array = value.TryGet<ArrayPtr>(); array && *array) {
        if (array->use_count() > 1) return true;
        for (const Value& item : (*array)->Items)
            if (HasSharedNode(item)) return true;
    }
    return false;
}

// The value with fresh records and arrays; a node it reaches twice is copied once (copies).
Value CopyNodes(const Value& value, std::unordered_map<const void*, Value>& copies) {
    const RecordPtr* record = value.TryGet<RecordPtr>();
    const ArrayPtr* array = value.TryGet<ArrayPtr>();
    const void* node = record ? static_cast<const void*>(record->get())
                              : array ? static_cast<const void*>(array->get()) : nullptr;
    if (node == nullptr) return value;
    if (auto done = copies.find(node); done != copies.end()) return done->second;
    Value copy;
    if (record) {
        RecordPtr fresh = Record::Make((*record)->TypeName, (*record)->LibraryName, (*record)->IsValueType);
        fresh->Members.reserve((*record)->Members.size());
        for (const Member& member : (*record)->Members)
            fresh->Members.push_back({member.Name, member.Type, CopyNodes(member.Value, copies)});
        copy = Value(std::move(fresh));
    } else {
        ArrayPtr fresh = Array::Make((*array)->ElementType);
        fresh->Items.reserve((*array)->Items.size());
        for (const Value& item : (*array)->Items) fresh->Items.push_back(CopyNodes(item, copies));
        copy = Value(std::move(fresh));
    }
    copies.emplace(node, copy);
    return copy;
}

}  // namespace

std::vector<uint8_t> HollinUtils::Serialize(const StoredValues& values) {
    return Writer::SerializeToBuffer(
        Value(Collections::MakeObjectDictionary(Collections::Entries(values.begin(), values.end()))));
}

StoredValues HollinUtils::Deserialize(std::span<const uint8_t> bytes) {
    const Value root = Reader::Deserialize(bytes);
    if (root.Kind() != ValueKind::Record || root.AsRecord().TypeName != StoreTypeName())
        throw NrbfError("the stored graph is not a Dictionary<string, object>");
    StoredValues values;
    if (!HasSharedNode(root)) {
        // Every node has one place in the graph: the entries are moved out, not copied.
        Collections::TakeDictionary(root, [&values](std::string&& key, Value&& value) {
            return values.TryAdd(key, std::move(value));
        });
        return values;
    }
    // Moving out would empty a node another entry still holds (an edited file can make one
    // value refer to another entry's pair); each value gets its own copy instead.
    for (const auto& [key, value] : Collections::ReadDictionary(root)) {
        std::unordered_map<const void*, Value> copies;
        values.TryAdd(key, CopyNodes(value, copies));
    }
    return values;
}

std::string HollinUtils::GetPersistentPath(std::string_view fileName) {
    std::string path = Engine::Application::persistentDataPath;
    path += Engine::Files::DirectorySeparator;
    path += fileName;
    path += ".hollin";
    return path;
}

Engine::Files::Read<std::vector<uint8_t>> HollinUtils::ReadFromDisk(const std::string& path) {
    auto read = Engine::Files::ReadAllBytes(path, MaxRecordBytes);
    if (read.Code == Engine::Files::Status::NotFound) return {};
    return read;
}

}  // namespace OrvendellGames::HollinModule
