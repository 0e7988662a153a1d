#pragma once
// The store-rating prompt. RequestJudgement either shows the in-game prompt first (the biased
// request: only players who mean to rate, or give enough stars, go on) or goes straight to the
// store's review flow; onDismiss runs once when the prompt and any store flow have ended. A player
// who declines for good ("DontAskAgain") is never asked again. Main thread.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"
#include "publisher/rating/ArdelleConfig.h"
#include "publisher/rating/ArdelleDebugger.h"
#include "publisher/rating/UserResponse.h"

namespace OrvendellGames::ArdelleModule {

class Ardelle : public Tinkwell::Module<Ardelle, ArdelleConfig, ArdelleDebugger> {
public:
    static constexpr std::string_view kTypeName = "Ardelle";
    static constexpr const char* kDontAskAgainKey = "DontAskAgain";

    using Module::Initialize;
    Ardelle();
    Utilities::ILog& Logger() override { return *_logger; }

    // Works whether or not the module has started.
    static void RequestJudgement(std::function<void()> onDismiss);
    static bool DontAskAgain();
    static void DontAskAgain(bool value);

protected:
    void Initialize(SetResult setResult) override;

private:
    // onDismiss wrapped so that it runs at most once, whatever path ends the judgement.
    using Dismiss = std::shared_ptr<std::function<void()>>;
    static void Run(const Dismiss& dismiss);
    void BiasedRequest(const Dismiss& dismiss);
    void StoreRequest(const Dismiss& dismiss);
    void OnUserResponse(Engine::Ref<Engine::GameObject> prompt, const Dismiss& dismiss, Views::UserResponse response);
    static Engine::Routine ReviewRoutine(Dismiss dismiss);

    std::shared_ptr<Utilities::Logger> _logger;
};

}  // namespace OrvendellGames::ArdelleModule
