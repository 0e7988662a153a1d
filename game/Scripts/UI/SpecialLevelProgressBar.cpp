/*
 * Lights the row by switching star objects on; SetProgressBar only adds stars, so going from three
 * down to one needs SetProgressBarAsDefault first.
 */
#include "game/Scripts/UI/SpecialLevelProgressBar.h"

#include <algorithm>

namespace PelliquinStudio::Scripts {

void SpecialLevelProgressBar::SetProgressBarAsDefault() {
    for (const auto& star : _stars)
        if (Engine::GameObject* s = star.Get()) s->SetActive(false);
}

void SpecialLevelProgressBar::SetProgressBar(int index) {
    // With three stars, -1 becomes 0 and 5 becomes 3, which keeps the loop inside the list.
    const int lit = std::clamp(index, 0, static_cast<int>(_stars.size()));
    for (int i = 0; i < lit; ++i)
        if (Engine::GameObject* s = _stars[static_cast<size_t>(i)].Get()) s->SetActive(true);
}

int SpecialLevelProgressBar::LitStars() const {
    return static_cast<int>(std::count_if(_stars.begin(), _stars.end(), [](const Engine::Ref<Engine::GameObject>& star) {
        return star.Get() && star.Get()->activeSelf();
    }));
}

}  // namespace PelliquinStudio::Scripts
