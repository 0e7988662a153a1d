/*
 * Shows and hides canvas groups, resolves localized texts and scatters random offsets on a circle.
 * A text comes from the GameManager's localizer and is then shaped if the active language needs
 * it; a missing localizer or key comes back as an error string. Both random methods turn an angle
 * into an offset through OnCircle.
 */
#include "game/Tools/Utilities.h"

#include <cmath>
#include <exception>

#include "engine/core/Random.h"
#include "engine/text/Bidi.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "publisher/localization/Globrin.h"

namespace PelliquinStudio::Tools {

void Utilities::Open(Engine::CanvasGroup* canvas) {
    if (!canvas) return;
    canvas->alpha = 1;
    canvas->blocksRaycasts = true;
    canvas->interactable = true;
}

void Utilities::Close(Engine::CanvasGroup* canvas) {
    if (!canvas) return;
    // The flags go off with the alpha because they are separate fields: alpha alone would hide the
    // group but leave it catching input.
    canvas->alpha = 0;
    canvas->blocksRaycasts = false;
    canvas->interactable = false;
}

TextResult Utilities::GetLocalizedText(const std::string& key) {
    const std::string missing = "Given key : " + key + " : has not appropriate translation please check your RawDataContent";
    Scripts::GameManager* game = Scripts::GameManager::Instance();
    // Any link of this chain may be absent; null is passed along, so the one check on the
    // localizer covers them all.
    Scripts::LocalizationManager* localization = game ? game->LocalizationManager.Get() : nullptr;
    auto localizer = localization ? localization->Localizer() : nullptr;
    if (!localizer) return {{}, "There is no game localizer to translate " + key + " with"};
    std::string text;
    if (!localizer->TryGet(key, text)) return {{}, missing};
    if (IsRightToLeft(OrvendellGames::Localization::Globrin::ActiveLanguageCode())) text = ShapeRightToLeft(text);
    return {std::move(text), {}};
}

bool Utilities::IsRightToLeft(std::string_view languageCode) { return languageCode == "ar" || languageCode == "he"; }

std::string Utilities::ShapeRightToLeft(std::string_view text) {
    try {
        return Engine::Bidi::ToDisplay(text, Engine::BaseDirection::RightToLeft);
    } catch (const std::exception& e) {
        // The shaper failed to allocate: the text stays readable in logical order.
        Engine::Log::Error(std::string("Right-to-left shaping failed: ") + e.what());
        return std::string(text);
    }
}

void Utilities::SetTransparecy(Engine::Image* image, float transparency) {
    if (image) image->color.a = transparency;
}

namespace {
Engine::Vector3 OnCircle(float radius, float radians) {
    // Sine gives x and cosine gives y, so angle 0 points up at (0, radius) and 90 degrees points
    // right at (radius, 0).
    return {radius * std::sin(radians), radius * std::cos(radians), 0};
}
}  // namespace

Engine::Vector3 Utilities::RandomPointOnCircle(Engine::Vector3, float radius) {
    return OnCircle(radius, Engine::Random::Range(0.0f, 2.0f * Engine::Mathf::PI));
}

std::vector<Engine::Vector3> Utilities::RandomPointOnRange(Engine::Vector3, float radius, int waveCount) {
    std::vector<Engine::Vector3> points;
    if (waveCount < 1) return points;
    // Integer division: 7 waves give sectors of 51 degrees, which cover 357 and leave the last 3
    // unused.
    const int width = 360 / waveCount;
    points.reserve(static_cast<size_t>(waveCount));
    for (int i = 0; i < waveCount; ++i) {
        // With 4 waves the width is 90, so sector 1 draws between 100 and 170 degrees.
        const float degrees = Engine::Random::Range(static_cast<float>(width * i + 10), static_cast<float>(width * (i + 1) - 10));
        points.push_back(OnCircle(radius, degrees * Engine::Mathf::Deg2Rad));
    }
    return points;
}

}  // namespace PelliquinStudio::Tools
