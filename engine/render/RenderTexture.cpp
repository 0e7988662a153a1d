/*
 * Create checks the size and depth and then only sets a flag, taking no pixel memory. A rejected
 * call leaves the flag unchanged, so a target created earlier still counts as created.
 */
#include "engine/render/RenderTexture.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

bool RenderTexture::Create() {
    if (width <= 0 || height <= 0) {
        Log::Error("RenderTexture::Create: the size must be positive (got " + std::to_string(width) + " x " +
                   std::to_string(height) + ")");
        return false;
    }
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        Log::Error("RenderTexture::Create: unsupported depth " + std::to_string(depth) + " (0, 16, 24 or 32)");
        return false;
    }
    _created = true;
    return true;
}

}  // namespace Engine
