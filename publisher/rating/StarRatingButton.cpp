#include "publisher/rating/StarRatingButton.h"

#include "engine/core/GameObject.h"
#include "publisher/rating/StarredRatingPrompt.h"

namespace OrvendellGames::ArdelleModule::Views {

void StarRatingButton::OnClick() {
    if (StarredRatingPrompt* p = prompt.Get()) p->Toggle(this);
}

void StarRatingButton::Toggle(bool lit) {
    if (Engine::Image* image = fill.Get()) image->gameObject()->SetActive(lit);
}

bool StarRatingButton::IsLit() const {
    const Engine::Image* image = fill.Get();
    return image && image->gameObject()->activeSelf();
}

void StarRatingButton::OnEnable() {
    Engine::Button* b = button.Get();
    if (!b || _clickToken) return;
    Engine::Ref<StarRatingButton> self(this);
    _clickToken = b->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

void StarRatingButton::OnDisable() {
    if (Engine::Button* b = button.Get()) b->onClick.Remove(_clickToken);
    _clickToken = {};
}

}  // namespace OrvendellGames::ArdelleModule::Views
