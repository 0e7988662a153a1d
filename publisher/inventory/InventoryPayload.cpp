/*
 * Converts the inventory payload to and from the record tree that the store keeps. The tree is a
 * payload record with a flag and a list of entry records. ToValue and FromValue rely on the same
 * type and member names, so the two have to change together.
 */
#include "publisher/inventory/InventoryPayload.h"

#include "platform/nrbf/Collections.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Record.h"

namespace OrvendellGames::HollinModule {
namespace {

namespace Nrbf = Platform::Nrbf;
using DrumletModule::InventoryEntry;
using DrumletModule::InventoryPayload;

constexpr const char* kLibrary = "OrvendellGames.Drumlet, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// The type names go into saved data and are compared on reading; after a rename, earlier saves
// fail in RecordOf.
constexpr const char* kPayloadType = "OrvendellGames.DrumletModule.InventoryPayload";
constexpr const char* kEntryType = "OrvendellGames.DrumletModule.InventoryEntry";

// Compares the full type name before a member is read and throws NrbfError on a mismatch. The
// value must outlive the returned reference.
const Nrbf::Record& RecordOf(const Nrbf::Value& value, const char* typeName) {
    const Nrbf::Record& record = value.AsRecord();
    if (record.TypeName != typeName) throw Nrbf::NrbfError(std::string("not a ") + typeName + ": " + record.TypeName);
    return record;
}

}  // namespace

Nrbf::Value HollinValue<InventoryPayload>::ToValue(const InventoryPayload& payload) {
    std::vector<Nrbf::Value> items;
    items.reserve(payload.items.size());
    for (const InventoryEntry& entry : payload.items) {
        auto record = Nrbf::Record::Make(kEntryType, kLibrary);
        record->Add("itemId", Nrbf::MemberType::String(), entry.itemId)
            .Add("quantity", Nrbf::MemberType::Of(Nrbf::PrimitiveType::Int32), entry.quantity);
        items.emplace_back(std::move(record));
    }
    auto record = Nrbf::Record::Make(kPayloadType, kLibrary);
    record->Add("initialInventoryGiven", Nrbf::MemberType::Of(Nrbf::PrimitiveType::Boolean), payload.initialInventoryGiven)
        .Add("items", Nrbf::Collections::MakeList(Nrbf::MemberType::Class(kEntryType, kLibrary), std::move(items)));
    return record;
}

InventoryPayload HollinValue<InventoryPayload>::FromValue(const Nrbf::Value& value) {
    const Nrbf::Record& record = RecordOf(value, kPayloadType);
    InventoryPayload payload;
    payload.initialInventoryGiven = record.Get("initialInventoryGiven").Get<bool>();
    const Nrbf::Value& items = record.Get("items");
    // A null list gives no entries but keeps the flag read above.
    if (items.IsNull()) return payload;
    for (const Nrbf::Value& item : Nrbf::Collections::ReadList(items)) {
        if (item.IsNull()) continue;  // a list slot without an entry
        const Nrbf::Record& entry = RecordOf(item, kEntryType);
        const Nrbf::Value& id = entry.Get("itemId");
        // A null id becomes an empty string; the entry is kept with its quantity.
        payload.items.push_back({id.IsNull() ? std::string() : id.AsString(), entry.Get("quantity").Get<int32_t>()});
    }
    return payload;
}

}  // namespace OrvendellGames::HollinModule
