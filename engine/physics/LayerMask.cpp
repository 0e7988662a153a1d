/*
 * Keeps one table of layer names for the whole process and turns names into indices and bit masks.
 * Lookups and renames share that table, so a rename shows in the next lookup, while masks built
 * earlier keep their bits.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Filled on first use, so the names are there even for a caller that runs during static
// initialization.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings; with the built-in names, an empty name would otherwise
    // match layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < kLayerCount ? Names()[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: unknown layer '" + std::string(n) + "'");
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33.
        mask |= 1 << layer;
    }
    return mask;
}

// Names need not be unique: NameToLayer finds the lowest index with the name.
bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is out of range (0..31)");
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

// Clearing comes first so that names given to other layers go too. The list must match the one in
// Names().
void LayerMask::Reset() {
    for (int i = 0; i < kLayerCount; ++i) Names()[static_cast<size_t>(i)].clear();
    Names()[0] = "Default";
    Names()[1] = "TransparentFX";
    Names()[2] = "Ignore Raycast";
    Names()[4] = "Water";
    Names()[5] = "UI";
}

}  // namespace Engine
