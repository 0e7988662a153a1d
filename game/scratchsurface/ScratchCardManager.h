#pragma once
// The set-up of one scratch surface: the card that reads the finger and holds the mask, the
// sprite object that shows the cover, the cover image, the eraser image whose pixels shape the
// brush, the brush's scale and the progress the card reports to.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scratchsurface/EraseProgress.h"
#include "game/scratchsurface/ScratchCard.h"

class ScratchCardManager : public Engine::Component {
    PQ_COMPONENT(ScratchCardManager)
public:
    Engine::Ref<ScratchCard> Card;
    Engine::Ref<Engine::SpriteRenderer> SpriteCard;
    std::shared_ptr<Engine::Sprite> ScratchSurfaceSprite;
    // The brush's image: its alpha, scaled by EraseTextureScale, is what one stamp erases.
    std::shared_ptr<Engine::Sprite> EraserTexture;
    Engine::Vector2 EraseTextureScale{1, 1};
    Engine::Ref<EraseProgress> Progress;

    void Reflect(Engine::Visitor& v) override {
        v.Field("Card", Card);
        v.Field("SpriteCard", SpriteCard);
        v.Field("ScratchSurfaceSprite", ScratchSurfaceSprite);
        v.Field("EraserTexture", EraserTexture);
        v.Field("EraseTextureScale", EraseTextureScale);
        v.Field("Progress", Progress);
    }
};
