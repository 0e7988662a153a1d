#pragma once
// Tile levels made in code the way the level maker writes them: the mechanic's object with its
// stacks (every tile a sprite with a box collider, off until the mechanic makes it tappable, the
// top tile first in its stack) and its bars (one per type, their slots children in a row), and
// for each bar a skeleton whose entry in the animation wrapper carries the bar's id.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "game/Scripts/Utilities/MechanicUtilities/TileMechanicUtility.h"
#include "tests/game/EraseFixture.h"

namespace GameTesting {

struct TileLevel {
    TileMechanicUtility* mechanic = nullptr;
    std::vector<std::vector<TileTrigger*>> stacks;
    std::vector<TileBarUtility*> bars;
    std::vector<Engine::SkeletonAnimation*> skeletons;
};

inline Engine::Vector2 StackPoint(size_t stack) { return {200.0f + 220.0f * static_cast<float>(stack), 900}; }
inline Engine::Vector2 SlotPoint(size_t bar, size_t slot) {
    return {300.0f + 90.0f * static_cast<float>(slot), 1400.0f + 150.0f * static_cast<float>(bar)};
}

// `stacks` lists each stack's tile types from the top; `bars` each bar's type and slot count.
// A bar's skeleton plays animations of 0.5, `reaction` and 1 seconds; `withEntries` false leaves
// the bars without animation entries.
inline TileLevel AddTiles(LevelBuilder& level, const std::vector<std::vector<TileType>>& stacks,
                          const std::vector<std::pair<TileType, int>>& bars, float reaction = 0.8f,
                          bool withEntries = true) {
    TileLevel t;
    auto* object = Engine::GameObject::Create("Tiles", level.root);
    t.mechanic = object->AddComponent<TileMechanicUtility>();
    level.wrapper->_multiMechanics.emplace_back(t.mechanic);
    level.wrapper->_mechanicContainer.MechanicDatas.push_back({Engine::Ref<Mech::BaseMechanic>(t.mechanic), false});
    if (withEntries && !level.animation) level.AddAnimationWrapper();
    for (size_t s = 0; s < stacks.size(); ++s) {
        TileCollection stack;
        stack.TileCollectionID = static_cast<int>(s) + 1;
        t.stacks.emplace_back();
        for (size_t i = 0; i < stacks[s].size(); ++i) {
            auto* tileObject = Engine::GameObject::Create("Tile" + std::to_string(s) + std::to_string(i), object);
            tileObject->transform()->SetPosition(WorldAt(StackPoint(s)) + Engine::Vector3{0, 0, static_cast<float>(i)});
            tileObject->transform()->SetLocalScale({60, 60, 1});
            tileObject->AddComponent<Engine::SpriteRenderer>();
            auto* collider = tileObject->AddComponent<Engine::BoxCollider2D>();
            collider->SetEnabled(false);
            auto* tile = tileObject->AddComponent<TileTrigger>();
            tile->TileType = stacks[s][i];
            tile->_collider = Engine::Ref<Engine::BoxCollider2D>(collider);
            stack.Tiles.emplace_back(tile);
            t.mechanic->_tiles.emplace_back(tile);
            t.stacks.back().push_back(tile);
        }
        t.mechanic->_tileCollections.push_back(stack);
    }
    for (size_t b = 0; b < bars.size(); ++b) {
        auto* barObject = Engine::GameObject::Create("Bar" + std::to_string(b), object);
        barObject->transform()->SetPosition(WorldAt(SlotPoint(b, 1)));
        auto* bar = barObject->AddComponent<TileBarUtility>();
        bar->RequiredTileType = bars[b].first;
        bar->_barID = 10 + static_cast<int>(b);
        for (int i = 0; i < bars[b].second; ++i) {
            auto* slot = Engine::GameObject::Create("Slot" + std::to_string(i), barObject);
            slot->transform()->SetPosition(WorldAt(SlotPoint(b, static_cast<size_t>(i))));
            bar->TileTransforms.push_back({Engine::Ref<Engine::Transform>(slot->transform()), false, {}});
        }
        t.mechanic->_tileBars.emplace_back(bar);
        t.bars.push_back(bar);
        if (!withEntries) continue;
        auto* skeleton = level.AddSkeleton({0.5f, reaction, 1.0f}, "Reaction" + std::to_string(b));
        Util::AnimationDatas entry;
        entry.Animaton = Engine::Ref<Engine::SkeletonAnimation>(skeleton);
        entry.SingleMechanicID = bar->_barID;
        level.animation->_animationDatas.push_back(entry);
        t.skeletons.push_back(skeleton);
    }
    return t;
}

}  // namespace GameTesting
