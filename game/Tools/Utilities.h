#pragma once
// Canvas groups, localized texts with their right-to-left shaping, transparency, random points
// and list comparisons. Random picks draw from the engine's seeded generator.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/Tools/GenericTools.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

namespace PelliquinStudio::Tools {

// A text or the reason there is none.
struct TextResult {
    std::string Value;
    std::string Error;  // empty when the text was found
    bool Ok() const { return Error.empty(); }
};

class Utilities {
public:
    Utilities() = delete;

    // Alpha 1, blocks raycasts, interactable.
    static void Open(Engine::CanvasGroup* canvas);
    // Alpha 0, no raycasts, not interactable.
    static void Close(Engine::CanvasGroup* canvas);

    // The key's text from the game's localizer, shaped right to left when the active language is
    // "ar" or "he"; an error result (never an exception) when the key has no translation or the
    // game scene has no localizer yet.
    static TextResult GetLocalizedText(const std::string& key);
    // "ar" and "he" are written right to left.
    static bool IsRightToLeft(std::string_view languageCode);
    // The text as a right-to-left line is drawn.
    static std::string ShapeRightToLeft(std::string_view text);

    // The image colour's alpha; red, green and blue stay. Nothing without an image.
    static void SetTransparecy(Engine::Image* image, float transparency);

    // An offset `radius` away in a random direction: (radius sin t, radius cos t); position is not added.
    static Engine::Vector3 RandomPointOnCircle(Engine::Vector3 position, float radius);
    // One offset per sector of 360 / waveCount degrees (whole degrees), each 10 degrees inside its
    // sector's edges; none for a wave count below 1. position is not added.
    static std::vector<Engine::Vector3> RandomPointOnRange(Engine::Vector3 position, float radius, int waveCount);

    // A uniformly random element of a range; the type's default (with an error log) when empty.
    template <class Range>
    static auto Random(const Range& enumerable) {
        using T = std::remove_cvref_t<decltype(*std::begin(enumerable))>;
        const std::vector<T> list(std::begin(enumerable), std::end(enumerable));
        return GenericTools::RandomElement(list);
    }

    // Both absent: true; one absent or different counts: false; otherwise whether every entry
    // of `list` is in `targetList` (as sets: repeats are not counted).
    template <class T>
    static bool SameWith(const std::vector<T>* list, const std::vector<T>* targetList) {
        if (!list && !targetList) return true;
        if (!list || !targetList || list->size() != targetList->size()) return false;
        for (const T& entry : *list)
            if (!GenericTools::IsExist(entry, *targetList)) return false;
        return true;
    }
};

}  // namespace PelliquinStudio::Tools
