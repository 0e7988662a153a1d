#pragma once
// The rating prompt with five stars: the rate button waits for a star; fewer stars than the
// configuration's MinimumStarsRequired turn "rate" into "don't ask again", so a low rating never
// reaches the store.
#include <vector>

#include "publisher/rating/SimpleRatingPrompt.h"

namespace OrvendellGames::ArdelleModule::Views {

class StarRatingButton;

class StarredRatingPrompt : public SimpleRatingPrompt {
    PQ_COMPONENT(StarredRatingPrompt)
public:
    static constexpr size_t kDefaultStarCount = 5;

    std::vector<Engine::Ref<StarRatingButton>> starButtons;
    bool allowReview = false;

    StarredRatingPrompt() = default;
    StarredRatingPrompt(const StarredRatingPrompt& other)
        : SimpleRatingPrompt(other), starButtons(other.starButtons), allowReview(other.allowReview) {}

    std::vector<std::string> OnValidate() override;
    void AskForRating(Callback callback) override;
    void OnWantToRate() override;
    // A star tap; a star not in starButtons is an error and changes nothing.
    void Toggle(StarRatingButton* star);
    // Stars 0 to index lit, the others unlit (-1: none lit).
    void Toggle(int index);

    void Reflect(Engine::Visitor& v) override {
        SimpleRatingPrompt::Reflect(v);
        v.Field("starButtons", starButtons);
        v.Field("allowReview", allowReview);
    }
};

}  // namespace OrvendellGames::ArdelleModule::Views
