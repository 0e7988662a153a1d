/*
 * Carries one request for a rating from the caller to its dismissal. RequestJudgement wraps the
 * caller's callback in a shared holder, and Run picks the in-game prompt or the store flow from
 * the configuration. A prompt answered with WillRate joins the store flow; the other answers end
 * there. Each path finishes through Call, which empties the holder, so paths sharing it cannot run
 * the callback twice. The stored "DontAskAgain" flag is read at the start of both flows.
 */
#include "publisher/rating/Ardelle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/os/ReviewManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/RoutineManager.h"
#include "publisher/rating/RatingPromptBase.h"

namespace OrvendellGames::ArdelleModule {

namespace {
using Tinkwell::InitializationResult;

void Call(const std::shared_ptr<std::function<void()>>& dismiss) {
    if (!dismiss || !*dismiss) return;
    // Moved out and cleared before the call, so a callback that leads back here finds the holder
    // empty and does not run again.
    auto callback = std::move(*dismiss);
    *dismiss = nullptr;
    callback();
}

void LogError(const std::string& message) {
    // Goes through the weak instance because the review routine is static and may resume after the
    // module is gone; the message is then dropped.
    if (auto self = Tinkwell::detail::LazyInstance<Ardelle>::Weak().lock()) self->Logger().Error(message);
}
}  // namespace

Ardelle::Ardelle() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) {}

void Ardelle::Initialize(SetResult setResult) { setResult(InitializationResult::Initialized); }

// Stored as an integer, 1 for true and 0 for false; a missing key reads as false, so a new player
// can be asked.
bool Ardelle::DontAskAgain() { return Engine::PlayerPrefs::GetInt(kDontAskAgainKey, 0) != 0; }
void Ardelle::DontAskAgain(bool value) { Engine::PlayerPrefs::SetInt(kDontAskAgainKey, value ? 1 : 0); }

void Ardelle::RequestJudgement(std::function<void()> onDismiss) {
    Run(std::make_shared<std::function<void()>>(std::move(onDismiss)));
}

void Ardelle::Run(const Dismiss& dismiss) {
    Ardelle& self = Instance();
    auto config = Config();
    if (!config) {
        self.Logger().Error("No ArdelleConfig found; the judgement is dismissed");
        return Call(dismiss);
    }
    // The choice is made once per request; changing the setting while a prompt is open does not
    // affect that prompt.
    if (config->UseBiasedRequest())
        self.BiasedRequest(dismiss);
    else
        self.StoreRequest(dismiss);
}

void Ardelle::BiasedRequest(const Dismiss& dismiss) {
    if (DontAskAgain()) return Call(dismiss);
    // Dereferenced below without a test, as Run calls this only after finding a configuration. Any
    // other caller must check first.
    auto config = Config();
    const auto& prefab = config->PromptTemplate();
    if (!prefab || !prefab->Root()) {
        Logger().Error("The promptTemplate of ArdelleConfig is missing; the judgement is dismissed");
        return Call(dismiss);
    }
    Engine::GameObject* popup = prefab->Instantiate();
    Views::RatingPromptBase* prompt = popup ? popup->GetComponent<Views::RatingPromptBase>() : nullptr;
    if (!prompt) {
        Logger().Error("The promptTemplate of ArdelleConfig holds no RatingPromptBase; the judgement is dismissed");
        // The instance already exists in the world, so a template without the expected component
        // has to be removed again.
        if (popup) Engine::Destroy(popup);
        return Call(dismiss);
    }
    Engine::Ref<Engine::GameObject> object(popup);
    std::weak_ptr<Ardelle> weak = Tinkwell::detail::LazyInstance<Ardelle>::Weak();
    auto answered = std::make_shared<bool>(false);
    // The prompt keeps this callback, so it captures a weak module pointer and a checked object
    // reference instead of extending either life. If the module is gone by the time of the answer,
    // the caller is still dismissed.
    prompt->AskForRating([weak, object, dismiss, answered](Views::UserResponse response) {
        if (*answered) return;  // a close clip that ends again answers nothing more
        *answered = true;
        if (auto self = weak.lock())
            self->OnUserResponse(object, dismiss, response);
        else
            Call(dismiss);
    });
}

void Ardelle::OnUserResponse(Engine::Ref<Engine::GameObject> prompt, const Dismiss& dismiss,
                             Views::UserResponse response) {
    // The prompt goes before the answer is handled, so it does not stay on screen under the
    // store's flow.
    if (prompt) Engine::Destroy(prompt.Get());
    switch (response) {
        case Views::UserResponse::DontAskMeAgain:
            Call(dismiss);
            DontAskAgain(true);
            break;
        case Views::UserResponse::WontRate: Call(dismiss); break;
        case Views::UserResponse::WillRate: StoreRequest(dismiss); break;
    }
}

void Ardelle::StoreRequest(const Dismiss& dismiss) {
    // Needed here too, since a request that skips the prompt has not passed the check in
    // BiasedRequest.
    if (DontAskAgain()) return Call(dismiss);
    Engine::RoutineHandle handle = Tinkwell::Routines::Extensions::Start(ReviewRoutine(dismiss));
    // A callback still in the holder means that no path has dismissed the request yet. An empty
    // one needs nothing more, even without a handle.
    if (!handle && *dismiss) {  // no host to run on: the judgement ends here
        Logger().Error("The review flow could not start; the judgement is dismissed");
        Call(dismiss);
    }
}

// Takes the holder by value so that the coroutine frame owns a share; a reference could dangle
// once StoreRequest returns at the first suspension.
Engine::Routine Ardelle::ReviewRoutine(Dismiss dismiss) {
    auto& reviews = Platform::Os::ReviewManager::Instance();
    std::shared_ptr<Platform::Os::ReviewOperation> request = reviews.RequestReviewFlow();
    co_await std::shared_ptr<Engine::AsyncOperation>(request);
    // Launching needs the review info, so a missing one ends the request just as an error does.
    if (request->Error() != Platform::Os::ReviewErrorCode::NoError || !request->Info()) {
        Call(dismiss);
        LogError(std::string(Platform::Os::ToString(request->Error())));
        co_return;
    }
    std::shared_ptr<Platform::Os::ReviewOperation> launch = reviews.LaunchReviewFlow(*request->Info());
    co_await std::shared_ptr<Engine::AsyncOperation>(launch);
    // Runs for success and failure alike; a launch error is only logged and does not hold the
    // caller back.
    Call(dismiss);
    if (launch->Error() != Platform::Os::ReviewErrorCode::NoError)
        LogError(std::string(Platform::Os::ToString(launch->Error())));
}

void ArdelleDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    AddRequiredView("DontAskAgain", [] { return Ardelle::DontAskAgain(); }, [](bool value) { Ardelle::DontAskAgain(value); });
}

void ArdelleDebugger::InitializeOptionalParameters() {
    AddOptionalButton("RequestJudgement", [] {
        Ardelle::RequestJudgement([] { Ardelle::Instance().Logger().Debug("Judgement Dismissed"); });
    });
    AddOptionalView(
        "UseBiasedRequest",
        [] {
            // Shows and changes the Android flag, the one UseBiasedRequest returns, so an edit
            // applies to the next request.
            auto config = ModuleConfig();
            return config && config->UseBiasedRequestAndroid;
        },
        [](bool value) {
            if (auto config = ModuleConfig()) config->UseBiasedRequestAndroid = value;
        });
    AddOptionalView(
        "MinimumStarsRequired",
        [] {
            auto config = ModuleConfig();
            // Without a configuration the row shows 0 and edits are dropped.
            return config ? config->MinimumStarsRequired : int32_t{0};
        },
        [](int32_t value) {
            if (auto config = ModuleConfig()) config->MinimumStarsRequired = value;
        });
}

}  // namespace OrvendellGames::ArdelleModule
