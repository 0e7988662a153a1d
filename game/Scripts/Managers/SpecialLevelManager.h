#pragma once
// The special-level progress store: per chapter, which of its three levels is next and whether it
// is done, all in one document under the settings key "SpecialLevelDatas". Every reader parses
// the stored document anew and drops its copy, so callers always see the last write; the three
// Modify operations take an entry of a fresh GetDataContainer() and save it by its OrderId.
// Entry ids are positions in the document's list, which follow the chapters asset's order.
//
// At start the document is seeded from the asset when absent or empty, seeded again (with a log
// line) when it cannot be read, and given entries for chapters an update added (appended, the
// existing ones untouched); then every chapter is opened. A reader given an id outside the
// document logs it and answers false or 0. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/Prefab.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/Data/SpecialLevelLoadData.h"
#include "game/Scripts/Data/SpecialLevelsAsset.h"

namespace PelliquinStudio::Scripts {

class SpecialLevelManager : public CustomBehaviour {
    PQ_COMPONENT(SpecialLevelManager)
public:
    // The chapter's entry id the player chose; the level flow's special-level start hears it.
    Engine::Event<int> OnSpecialLevelSelected;

    std::shared_ptr<Data::SpecialLevelsAsset> _specialLevelAsset;
    // Level templates assigned in the scene; the game loads levels by address and never reads it.
    std::vector<std::shared_ptr<Engine::Prefab>> SpecialLevelList;

    // The chapters asset; none when the scene assigns none.
    const Data::SpecialLevelsAsset* SpecialLevelsAsset() const { return _specialLevelAsset.get(); }

    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override;
    // Opens every entry and saves each.
    void UnlockAllSpecialLevels();

    // A freshly parsed copy of the document; empty (with an error line) when it cannot be read.
    Data::SpecialLevelLoadDataContainer GetDataContainer() const;
    bool GetIsComplete(int id) const;
    bool GetIsUnlock(int id) const;
    int GetIndexInChapter(int id) const;
    int GetChapterId(int id) const;
    bool IsAnySpecialLevelUncompleted() const;
    // The entries not completed, in document order.
    std::vector<Data::SpecialLevelLoadData> GetUnCompletedSpecialLevels() const;

    // Each sets the field on the given entry, then saves it over every stored entry with its
    // OrderId (none matching leaves the document as it is).
    void ModifyUnlock(Data::SpecialLevelLoadData& entry);
    void ModifyIndexInChapter(Data::SpecialLevelLoadData& entry, int index);
    void ModifyIsCompleted(Data::SpecialLevelLoadData& entry);

    // Raises OnSpecialLevelSelected(id) when it has listeners.
    void SpecialLevelSelected(int id);

    // Reads a stored document; false with the reason when it is not one.
    static bool ParseDocument(const std::string& text, Data::SpecialLevelLoadDataContainer& out, std::string* error);

    void Reflect(Engine::Visitor& v) override {
        v.Field("_specialLevelAsset", _specialLevelAsset);
        v.Field("SpecialLevelList", SpecialLevelList);
    }

private:
    void SeedDocument();
    void AddChaptersMissingFrom(Data::SpecialLevelLoadDataContainer document);
    // False (logged) when the stored text is not a document; an absent one reads as empty.
    bool ReadDocument(Data::SpecialLevelLoadDataContainer& out) const;
    void SaveJson(const Data::SpecialLevelLoadData& entry);
    static void Store(const Data::SpecialLevelLoadDataContainer& document);
    // The entry at that position of a fresh copy; none (logged) outside the document.
    std::optional<Data::SpecialLevelLoadData> Entry(int id) const;

    Data::SpecialLevelLoadDataContainer _specialLevelLoadDataContainer;
};

}  // namespace PelliquinStudio::Scripts
