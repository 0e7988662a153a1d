/*
 * Takes the cheapest source first: the texture the sprite already holds, then the image file its
 * path names. A failing step returns null before the sprite is changed, so a later call starts
 * again from the path.
 */
#include "game/scratchsurface/SpritePixels.h"

#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace PelliquinStudio::Scratch {

namespace {
// An eraser image is a small stamp; a bigger one is refused before its pixels are taken.
constexpr int64_t kMaxPixels = int64_t(1024) * 1024;
}  // namespace

std::shared_ptr<Engine::Texture2D> SpritePixels(Engine::Sprite& sprite) {
    if (sprite.texture) return sprite.texture;
    // Tested before a file name is built from the path, so an empty or refused path never reaches
    // the disk.
    if (sprite.texturePath.empty() || !Engine::Resources::IsSafePath(sprite.texturePath)) {
        Engine::Log::Error("SpritePixels: the sprite names no image of the resources: '" + sprite.texturePath + "'");
        return nullptr;
    }
    const auto file = Engine::Resources::FileFor(Engine::Resources::kResourcesFolder, sprite.texturePath, "");
    std::string error;
    const auto bytes = Engine::Resources::ReadFile(file, &error);
    if (!bytes) {
        Engine::Log::Error("SpritePixels: '" + file.string() + "' cannot be read" + (error.empty() ? "" : ": " + error));
        return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    if (!texture->LoadImage(std::span<const uint8_t>(data, bytes->size()), kMaxPixels)) return nullptr;
    // Stored only once decoding has succeeded; after that, calls end at the first line.
    sprite.texture = texture;
    return texture;
}

}  // namespace PelliquinStudio::Scratch
