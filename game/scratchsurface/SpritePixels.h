#pragma once
// The pixels of a sprite: those it carries, else its PNG decoded from the resources (and kept on
// the sprite, so the file is read once). Null, with an error log, when there are none.
#include <memory>

#include "engine/render/Sprite.h"

namespace PelliquinStudio::Scratch {

std::shared_ptr<Engine::Texture2D> SpritePixels(Engine::Sprite& sprite);

}  // namespace PelliquinStudio::Scratch
