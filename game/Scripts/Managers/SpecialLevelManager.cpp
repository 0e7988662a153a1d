/*
 * Keeps the special-level progress as one JSON text in the player's settings and changes it by
 * reading, editing and writing the whole text. Initialize seeds or extends the document from the
 * chapters asset and then unlocks its entries. Queries go through Entry or GetDataContainer, both
 * of which end in ReadDocument, while changes go through SaveJson, which reads the text again
 * before storing it. Queries find an entry by its position in the list, but SaveJson matches by
 * OrderId, so the two numbers must not be mixed up.
 */
#include "game/Scripts/Managers/SpecialLevelManager.h"

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"

namespace PelliquinStudio::Scripts {

using Data::PlayerData;
using Data::SpecialLevelLoadData;
using Data::SpecialLevelLoadDataContainer;

// Text can be valid JSON and still not be a document: "[]" parses but is refused here with the
// type it turned out to be. The error pointer may be null when the caller does not need the
// reason.
bool SpecialLevelManager::ParseDocument(const std::string& text, SpecialLevelLoadDataContainer& out, std::string* error) {
    Engine::Json json;
    if (!Engine::JsonDocument::Parse(text, json, error)) return false;
    if (!json.is_object()) {
        if (error) *error = std::string("expected an object, got ") + json.type_name();
        return false;
    }
    return Engine::JsonDocument::FromJsonValue(json, out, error);
}

void SpecialLevelManager::Store(const SpecialLevelLoadDataContainer& document) {
    PlayerData::SpecialLevelDatas(Engine::JsonDocument::ToJson(document));
}

void SpecialLevelManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // Seeding and extending both read the asset, so without it nothing is written, and the
    // unlocking below is skipped too.
    if (!_specialLevelAsset) {
        Engine::Log::Error("SpecialLevelManager: no chapters asset; the special-level progress is left as it is", this);
        return;
    }
    const std::string stored = PlayerData::SpecialLevelDatas();
    SpecialLevelLoadDataContainer document;
    std::string error;
    if (stored.empty()) {
        SeedDocument();
    } else if (!ParseDocument(stored, document, &error)) {
        Engine::Log::Warning("SpecialLevelDatas could not be read (" + error + "); seeding it again from the chapters", this);
        SeedDocument();
    } else {
        AddChaptersMissingFrom(std::move(document));
    }
    UnlockAllSpecialLevels();
}

// The list is cleared first so that seeding again does not append a second set. Entry i comes from
// container i, which is what makes an entry id usable as a position in the asset.
void SpecialLevelManager::SeedDocument() {
    _specialLevelLoadDataContainer.newSpecialLevelLoadDatas.clear();
    for (const auto& container : _specialLevelAsset->SpeciaLevelDataContainers)
        _specialLevelLoadDataContainer.newSpecialLevelLoadDatas.push_back(container.specialLevelLoadDatas);
    Store(_specialLevelLoadDataContainer);
}

// Only the counts are compared, so new chapters must be added at the end of the asset. With 3
// stored entries and 5 containers, containers 3 and 4 are appended and the log reports 2. When the
// document already has as many entries, nothing is written.
void SpecialLevelManager::AddChaptersMissingFrom(SpecialLevelLoadDataContainer document) {
    const auto& containers = _specialLevelAsset->SpeciaLevelDataContainers;
    const size_t known = document.newSpecialLevelLoadDatas.size();
    if (known >= containers.size()) return;
    for (size_t i = known; i < containers.size(); ++i) document.newSpecialLevelLoadDatas.push_back(containers[i].specialLevelLoadDatas);
    Store(document);
    Engine::Log::Info("SpecialLevelDatas: " + std::to_string(containers.size() - known) + " new chapters added", this);
}

// The loop walks its own parsed copy, so the writes made by SaveJson do not disturb it. Each pass
// parses and stores the whole document once more.
void SpecialLevelManager::UnlockAllSpecialLevels() {
    for (SpecialLevelLoadData entry : GetDataContainer().newSpecialLevelLoadDatas) {
        entry.IsUnlock = true;
        SaveJson(entry);
    }
}

// Absent text counts as success and leaves the output untouched. SaveJson relies on the false
// result to avoid writing over text it could not read.
bool SpecialLevelManager::ReadDocument(SpecialLevelLoadDataContainer& out) const {
    const std::string stored = PlayerData::SpecialLevelDatas();
    if (stored.empty()) return true;
    std::string error;
    if (ParseDocument(stored, out, &error)) return true;
    Engine::Log::Error("SpecialLevelDatas could not be read (" + error + ")", this);
    return false;
}

SpecialLevelLoadDataContainer SpecialLevelManager::GetDataContainer() const {
    SpecialLevelLoadDataContainer document;
    ReadDocument(document);
    return document;
}

// With 3 entries, ids 0 to 2 are found, while -1 and 3 are logged and give nothing. The entry is
// returned by value because the document it came from ends with this call.
std::optional<SpecialLevelLoadData> SpecialLevelManager::Entry(int id) const {
    SpecialLevelLoadDataContainer document = GetDataContainer();
    const auto& entries = document.newSpecialLevelLoadDatas;
    if (id < 0 || id >= static_cast<int>(entries.size())) {
        Engine::Log::Error("SpecialLevelManager: no chapter entry " + std::to_string(id) + " (the document holds " +
                               std::to_string(entries.size()) + ")",
                           this);
        return std::nullopt;
    }
    return entries[static_cast<size_t>(id)];
}

bool SpecialLevelManager::GetIsComplete(int id) const {
    const auto entry = Entry(id);
    return entry && entry->IsCompleted;
}

bool SpecialLevelManager::GetIsUnlock(int id) const {
    const auto entry = Entry(id);
    return entry && entry->IsUnlock;
}

// A missing entry also answers 0, so the result alone does not tell it from a chapter at its first
// index; the log line does.
int SpecialLevelManager::GetIndexInChapter(int id) const {
    const auto entry = Entry(id);
    return entry ? entry->PlayerCurrentIndexInChapter : 0;
}

int SpecialLevelManager::GetChapterId(int id) const {
    const auto entry = Entry(id);
    return entry ? entry->ChapterId : 0;
}

// An empty document has no open entries and so answers false.
bool SpecialLevelManager::IsAnySpecialLevelUncompleted() const { return !GetUnCompletedSpecialLevels().empty(); }

std::vector<SpecialLevelLoadData> SpecialLevelManager::GetUnCompletedSpecialLevels() const {
    std::vector<SpecialLevelLoadData> open;
    for (const SpecialLevelLoadData& entry : GetDataContainer().newSpecialLevelLoadDatas)
        if (!entry.IsCompleted) open.push_back(entry);
    return open;
}

// The caller's entry is changed before the save, so it shows the new value even when SaveJson
// gives up on unreadable text. The other two Modify methods work the same way.
void SpecialLevelManager::ModifyUnlock(SpecialLevelLoadData& entry) {
    entry.IsUnlock = true;
    SaveJson(entry);
}

void SpecialLevelManager::ModifyIndexInChapter(SpecialLevelLoadData& entry, int index) {
    entry.PlayerCurrentIndexInChapter = index;
    SaveJson(entry);
}

void SpecialLevelManager::ModifyIsCompleted(SpecialLevelLoadData& entry) {
    entry.IsCompleted = true;
    SaveJson(entry);
}

// The stored entry is replaced as a whole, not just the field that changed. The entry passed in
// should therefore come from a fresh read, or its older values would overwrite later progress.
void SpecialLevelManager::SaveJson(const SpecialLevelLoadData& entry) {
    // A document that cannot be read is left for the next start to seed again, not overwritten.
    SpecialLevelLoadDataContainer document;
    if (!ReadDocument(document)) return;
    for (SpecialLevelLoadData& stored : document.newSpecialLevelLoadDatas)
        if (stored.OrderId == entry.OrderId) stored = entry;
    Store(document);
}

void SpecialLevelManager::SpecialLevelSelected(int id) { EventManager::RaiseIfHeard(OnSpecialLevelSelected, id); }

}  // namespace PelliquinStudio::Scripts
