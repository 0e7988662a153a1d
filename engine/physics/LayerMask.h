#pragma once
// The 32 object layers by name ("Default" = 0, "UI" = 5) and bit masks over them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    static constexpr int kLayerCount = 32;
    static constexpr int kAllLayers = -1;
    // Every layer but "Ignore Raycast" (2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    // -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or an index out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing (with a warning).
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer; false with an error log for an index out of range.
    static bool SetLayerName(int layer, std::string name);
    // Whether a layer index is in the mask (false for an index out of range).
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
    // Back to the built-in names.
    static void Reset();
};

}  // namespace Engine
