#pragma once
// Lays out at once the enabled layout groups on a rectangle and everything under it (outer groups first).
namespace Engine {

class RectTransform;

class LayoutRebuilder {
public:
    // An error log for a null rectangle.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace Engine
