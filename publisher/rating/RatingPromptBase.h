#pragma once
// Base of the in-game rating prompts. A response fires the animator's "close"; the close clip's
// end sends "OnClosed", which hands the response to the callback given to AskForRating. Without an
// animator the response goes on at once. The first response of an ask holds: taps during the close
// clip change nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Animator.h"
#include "publisher/rating/UserResponse.h"

namespace OrvendellGames::ArdelleModule::Views {

class RatingPromptBase : public Engine::Component {
public:
    static constexpr std::string_view kCloseTrigger = "close";
    static constexpr std::string_view kClosedMessage = "OnClosed";
    using Callback = std::function<void(UserResponse)>;

    Engine::Ref<Engine::Animator> animator;
    Callback userCallback;
    UserResponse userResponse = UserResponse::WillRate;

    // The template checks; the messages, in order (errors and warnings are also logged).
    virtual std::vector<std::string> OnValidate();
    virtual void AskForRating(Callback callback);
    virtual void OnWantToRate();
    virtual void OnDontWantToRate();
    virtual void OnDontAskMeAgain();
    void OnClosed();

    bool ReceiveMessage(std::string_view method) override;

    void Reflect(Engine::Visitor& v) override { v.Field("animator", animator); }

protected:
    RatingPromptBase() = default;
    // A copy starts without a callback and with the first response.
    RatingPromptBase(const RatingPromptBase& other) : Engine::Component(other), animator(other.animator) {}

    void Respond(UserResponse response);
    static void Problem(std::vector<std::string>& problems, std::string message, bool warning = false);

private:
    bool _responded = false;
};

}  // namespace OrvendellGames::ArdelleModule::Views
