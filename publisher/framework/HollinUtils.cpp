#include "publisher/framework/HollinUtils.h"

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

bool IsStoredKind(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null:
        case ValueKind::Boolean:
        case ValueKind::Int32:
        case ValueKind::Double:
        case ValueKind::UInt64:
        case ValueKind::DateTime:
        case ValueKind::String:
        case ValueKind::Record:
            return true;
        default:
            return false;
    }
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
    // The graph is ours alone: its entries are moved out, not copied.
    Collections::TakeDictionary(root, [&values](std::string&& key, Value&& value) {
        if (!IsStoredKind(value.Kind()))
            throw NrbfError("stored value of key " + key + " has the unsupported kind " + KindName(value.Kind()));
        return values.TryAdd(key, std::move(value));
    });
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
    auto read = Engine::Files::ReadAllBytes(path);
    if (read.Code == Engine::Files::Status::NotFound) return {};
    return read;
}

}  // namespace OrvendellGames::HollinModule
