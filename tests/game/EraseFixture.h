#pragma once
// Erase covers made in code the way the level maker writes them: the mechanic's object with its
// scratch surface (set-up, card and progress on one child, the cover a child of that at the
// sprite scale) and its eraser sprite, all set before the objects wake.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Scripts/Utilities/MechanicUtilities/DragEraseMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"
#include "game/scratchsurface/EraseProgress.h"
#include "game/scratchsurface/ScratchCard.h"
#include "game/scratchsurface/ScratchCardManager.h"
#include "tests/game/LevelFixture.h"

namespace GameTesting {

// A sprite of the given pixel size with pixels in memory, opaque where `opaque` says.
inline std::shared_ptr<Engine::Sprite> MemorySprite(int width, int height, bool opaque = true) {
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(opaque ? 255 : 0)});
    return Engine::Sprite::Create(texture);
}

// The main camera at the origin, one world unit a pixel, as the game scene has it.
inline Engine::Camera* AddMainCamera() {
    auto* object = Engine::GameObject::Create("Main Camera");
    object->tag = "MainCamera";
    return object->AddComponent<Engine::Camera>();
}

// One scratch surface and the mechanic that owns it.
template <class M>
struct SurfaceParts {
    M* mechanic = nullptr;
    ScratchCardManager* surface = nullptr;
    ScratchCard* card = nullptr;
    EraseProgress* progress = nullptr;
    Engine::SpriteRenderer* eraser = nullptr;
    Engine::SpriteRenderer* tool = nullptr;
};
using EraseCover = SurfaceParts<Mech::EraseMechanic>;
using DragEraseCover = SurfaceParts<Mech::DragEraseMechanic>;

// A mechanic of the level with its surface, the cover `size` pixels centred on a screen point;
// the eraser image (a 64-pixel square unless given) shapes the brush. `setUp` fills the
// mechanic's own fields before its object wakes.
template <class M>
SurfaceParts<M> AddSurface(LevelBuilder& level, const std::string& name, Engine::Vector2 screen, Engine::Vector2 size,
                           bool decoy, std::shared_ptr<Engine::Sprite> eraserImage,
                           const std::function<void(SurfaceParts<M>&, Engine::GameObject*)>& setUp = {}) {
    SurfaceParts<M> c;
    auto* object = Engine::GameObject::Create(name, level.root);
    object->SetActive(false);
    object->transform()->SetPosition(WorldAt(screen));
    auto* cardObject = Engine::GameObject::Create(name + "ScratchCard", object);
    auto* coverObject = Engine::GameObject::Create(name + "Cover", cardObject);
    coverObject->transform()->SetLocalPosition({0, 0, -10});
    coverObject->transform()->SetLocalScale({100, 100, 1});
    auto* cover = coverObject->AddComponent<Engine::SpriteRenderer>();
    cover->sprite = MemorySprite(static_cast<int>(size.x), static_cast<int>(size.y));
    auto* eraserObject = Engine::GameObject::Create(name + "Eraser", object);
    eraserObject->SetActive(false);
    eraserObject->transform()->SetLocalScale({75, 75, 75});
    c.eraser = eraserObject->AddComponent<Engine::SpriteRenderer>();
    c.card = cardObject->AddComponent<ScratchCard>();
    c.progress = cardObject->AddComponent<EraseProgress>();
    c.surface = cardObject->AddComponent<ScratchCardManager>();
    c.surface->Card = Engine::Ref<ScratchCard>(c.card);
    c.surface->SpriteCard = Engine::Ref<Engine::SpriteRenderer>(cover);
    c.surface->ScratchSurfaceSprite = cover->sprite;
    c.surface->EraserTexture = eraserImage ? eraserImage : MemorySprite(64, 64);
    c.surface->EraseTextureScale = {0.5f, 0.5f};
    c.surface->Progress = Engine::Ref<EraseProgress>(c.progress);
    c.mechanic = object->AddComponent<M>();
    c.mechanic->_isFakeMechanic = decoy;
    c.mechanic->_scratchCardManager = Engine::Ref<ScratchCardManager>(c.surface);
    c.mechanic->_spriteRenderer = Engine::Ref<Engine::SpriteRenderer>(cover);
    c.mechanic->_eraseProgress = Engine::Ref<EraseProgress>(c.progress);
    c.mechanic->_visualEraserSprite = Engine::Ref<Engine::SpriteRenderer>(c.eraser);
    if (setUp) setUp(c, object);
    level.wrapper->_multiMechanics.emplace_back(c.mechanic);
    level.wrapper->_mechanicContainer.MechanicDatas.push_back({Engine::Ref<Mech::BaseMechanic>(c.mechanic), false});
    object->SetActive(true);
    return c;
}

inline EraseCover AddErase(LevelBuilder& level, const std::string& name, Engine::Vector2 screen, Engine::Vector2 size,
                           bool decoy = false, std::shared_ptr<Engine::Sprite> eraserImage = nullptr) {
    return AddSurface<Mech::EraseMechanic>(level, name, screen, size, decoy, std::move(eraserImage),
                                           [](EraseCover& c, Engine::GameObject*) {
                                               c.mechanic->_mechanicType = Util::MechanicType::Erase;
                                               c.mechanic->_mechanicSoundType = MechanicSoundType::Erase;
                                           });
}

// A drag-erase: its cover, and its tool (a 100-pixel square with a collider) at a screen point.
inline DragEraseCover AddDragErase(LevelBuilder& level, const std::string& name, Engine::Vector2 screen,
                                   Engine::Vector2 size, Engine::Vector2 toolAt, bool decoy = false) {
    return AddSurface<Mech::DragEraseMechanic>(
        level, name, screen, size, decoy, nullptr, [&](DragEraseCover& c, Engine::GameObject* object) {
            auto* toolObject = Engine::GameObject::Create(name + "Tool", object);
            toolObject->transform()->SetPosition(WorldAt(toolAt));
            toolObject->transform()->SetLocalScale({100, 100, 1});
            c.tool = toolObject->AddComponent<Engine::SpriteRenderer>();
            c.tool->sprite = MemorySprite(100, 100);
            toolObject->AddComponent<Engine::BoxCollider2D>();
            c.mechanic->_dragableObject = Engine::Ref<Engine::SpriteRenderer>(c.tool);
            c.mechanic->_mechanicType = Util::MechanicType::Drag;
        });
}

}  // namespace GameTesting
