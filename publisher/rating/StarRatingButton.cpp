/*
 * Passes a star's tap on to its prompt and shows or hides the star's fill. OnEnable and OnDisable
 * add and remove the same click handler, and the prompt calls back into Toggle to light or clear
 * the star.
 */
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
    // The fill object's active flag is the lit state itself; without a fill the star reads as
    // unlit.
    return image && image->gameObject()->activeSelf();
}

// Bound to the star: a destroyed one is no longer called.
void StarRatingButton::OnEnable() {
    if (Engine::Button* b = button.Get()) b->onClick.Add(this, &StarRatingButton::OnClick);
}

void StarRatingButton::OnDisable() {
    if (Engine::Button* b = button.Get()) b->onClick.Remove(this, &StarRatingButton::OnClick);
}

}  // namespace OrvendellGames::ArdelleModule::Views
