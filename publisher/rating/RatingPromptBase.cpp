/*
 * Collects one answer from a prompt and delivers it when the prompt has closed. AskForRating must
 * come first to set the callback; the button operations then pass through Respond to OnClosed,
 * directly or by the animator's message.
 */
#include "publisher/rating/RatingPromptBase.h"

#include "engine/core/Log.h"

namespace OrvendellGames::ArdelleModule::Views {

std::vector<std::string> RatingPromptBase::OnValidate() {
    std::vector<std::string> problems;
    if (!animator) Problem(problems, "Animator component is missing.");
    return problems;
}

void RatingPromptBase::Problem(std::vector<std::string>& problems, std::string message, bool warning) {
    if (warning)
        Engine::Log::Warning(message);
    else
        Engine::Log::Error(message);
    problems.push_back(std::move(message));
}

void RatingPromptBase::AskForRating(Callback callback) {
    userCallback = std::move(callback);
    // Reopens the prompt for an answer, so the same instance can be asked again.
    _responded = false;
}

void RatingPromptBase::OnWantToRate() { Respond(UserResponse::WillRate); }
void RatingPromptBase::OnDontWantToRate() { Respond(UserResponse::WontRate); }
void RatingPromptBase::OnDontAskMeAgain() { Respond(UserResponse::DontAskMeAgain); }

void RatingPromptBase::Respond(UserResponse response) {
    if (_responded) return;  // closing: a later tap does not change the answer
    _responded = true;
    // Stored before closing starts, because OnClosed takes the answer from this field.
    userResponse = response;
    if (Engine::Animator* a = animator.Get())
        a->SetTrigger(kCloseTrigger);
    else
        OnClosed();  // nothing to play
}

void RatingPromptBase::OnClosed() {
    // The callback is kept, so a repeated "OnClosed" calls it again; a receiver that wants one
    // answer must guard itself.
    if (userCallback) userCallback(userResponse);
}

bool RatingPromptBase::ReceiveMessage(std::string_view method) {
    if (method != kClosedMessage) return false;
    OnClosed();
    return true;
}

}  // namespace OrvendellGames::ArdelleModule::Views
