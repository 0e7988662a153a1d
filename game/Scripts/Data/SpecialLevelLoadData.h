#pragma once
// The special-level progress document ("SpecialLevelDatas"): one entry per chapter, in the
// chapters asset's order, written compactly in declaration order:
//   {"newSpecialLevelLoadDatas":[{"IsUnlock":true,"PlayerCurrentIndexInChapter":0,"OrderId":0,
//     "IsCompleted":false,"ChapterId":1}]}
// A reader takes members by name, ignores members it does not know and leaves missing ones at
// false or 0. An entry's position in the list is its entry id.
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::Data {

struct SpecialLevelLoadData {
    // The chapter is open to play; every entry is once the manager has initialized.
    bool IsUnlock = false;
    // The chapter's next level, 0 to 2; 3 once its third level is finished.
    int32_t PlayerCurrentIndexInChapter = 0;
    // The entry's identity: the chapter's position in the asset. Saving matches entries by it.
    int32_t OrderId = 0;
    bool IsCompleted = false;
    // The number the chapter's levels are addressed by ("SP{ChapterId}_LV{n}") and reported by.
    int32_t ChapterId = 0;

    friend bool operator==(const SpecialLevelLoadData&, const SpecialLevelLoadData&) = default;

    void Reflect(Engine::Visitor& v) {
        v.Field("IsUnlock", IsUnlock);
        v.Field("PlayerCurrentIndexInChapter", PlayerCurrentIndexInChapter);
        v.Field("OrderId", OrderId);
        v.Field("IsCompleted", IsCompleted);
        v.Field("ChapterId", ChapterId);
    }
};

struct SpecialLevelLoadDataContainer {
    std::vector<SpecialLevelLoadData> newSpecialLevelLoadDatas;

    void Reflect(Engine::Visitor& v) { v.Field("newSpecialLevelLoadDatas", newSpecialLevelLoadDatas); }
};

}  // namespace PelliquinStudio::Scripts::Data
