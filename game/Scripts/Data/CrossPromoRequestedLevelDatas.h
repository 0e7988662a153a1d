/*
 * Holds a list of level ids read by reflection and answers whether a given level is in it. The
 * card kind is only a template argument, so both kinds share the code yet remain distinct types.
 */
#pragma once
// The remote lists of main-series levels after which a cross-promotion card shows, one list per
// card kind, each {"CrossPromoLevel":[{"LevelId":12},{"LevelId":30}]} (other members ignored).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::Data {

template <class Card>
struct CrossPromoRequestedLevelDatas {
    int32_t LevelId = 0;

    void Reflect(Engine::Visitor& v) { v.Field("LevelId", LevelId); }
};

template <class Card>
struct CrossPromoRequestedLevelDatasContainer {
    std::vector<CrossPromoRequestedLevelDatas<Card>> CrossPromoLevel;

    bool Contains(int levelId) const {
        // A linear scan: an empty list gives false and duplicates change nothing. With 12 and 30
        // listed, 30 matches and 13 does not.
        return std::any_of(CrossPromoLevel.begin(), CrossPromoLevel.end(), [levelId](const auto& entry) { return entry.LevelId == levelId; });
    }

    void Reflect(Engine::Visitor& v) { v.Field("CrossPromoLevel", CrossPromoLevel); }
};

// Tags only: no member uses Card, so a declaration is enough.
struct VideoCrossPromo;
struct HalfPageCrossPromo;
using VideoCrossPromoRequestedLevelDatas = CrossPromoRequestedLevelDatas<VideoCrossPromo>;
using VideoCrossPromoRequestedLevelDatasContainer = CrossPromoRequestedLevelDatasContainer<VideoCrossPromo>;
using HalfPageCrossPromoRequestedLevelDatas = CrossPromoRequestedLevelDatas<HalfPageCrossPromo>;
using HalfPageCrossPromoRequestedLevelDatasContainer = CrossPromoRequestedLevelDatasContainer<HalfPageCrossPromo>;

}  // namespace PelliquinStudio::Scripts::Data
