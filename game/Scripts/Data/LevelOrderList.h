#pragma once
// The level-order documents of remote configuration: entry k of the main order is the level file
// played as main-series level k + 1; entry k of the hard order is hard level k.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::Data {

struct LevelOrderListItem {
    int32_t DummyLevelNumber = 0;  // not read by the game
    int32_t LevelId = 0;
    bool IsCrossPromoActive = false;  // not read by the game

    LevelOrderListItem() = default;
    LevelOrderListItem(int32_t dummyLevelNumber, int32_t levelId, bool isCrossPromoActive)
        : DummyLevelNumber(dummyLevelNumber), LevelId(levelId), IsCrossPromoActive(isCrossPromoActive) {}

    void Reflect(Engine::Visitor& v) {
        v.Field("DummyLevelNumber", DummyLevelNumber);
        v.Field("LevelId", LevelId);
        v.Field("IsCrossPromoActive", IsCrossPromoActive);
    }
};

struct LevelOrderList {
    std::vector<LevelOrderListItem> LevelOrderListItems;

    void Reflect(Engine::Visitor& v) { v.Field("LevelOrderListItems", LevelOrderListItems); }
};

struct BossLevelOrderListItem {
    int32_t DummyLevelNumber = 0;  // not read by the game
    int32_t LevelId = 0;

    BossLevelOrderListItem() = default;
    BossLevelOrderListItem(int32_t dummyLevelNumber, int32_t levelId) : DummyLevelNumber(dummyLevelNumber), LevelId(levelId) {}

    void Reflect(Engine::Visitor& v) {
        v.Field("DummyLevelNumber", DummyLevelNumber);
        v.Field("LevelId", LevelId);
    }
};

struct BossLevelOrderList {
    std::vector<BossLevelOrderListItem> LevelOrderListItems;

    void Reflect(Engine::Visitor& v) { v.Field("LevelOrderListItems", LevelOrderListItems); }
};

}  // namespace PelliquinStudio::Scripts::Data
