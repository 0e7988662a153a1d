/*
 * Fills the rating prompt's labels through the scene's game manager and, separately, hands the
 * prompt prefab to the rating module. UseGamePrompt is static, so it needs no prompt to exist yet.
 */
#include "game/Scripts/UI/RateUsPanel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Managers/GameManager.h"
#include "publisher/rating/Ardelle.h"

namespace PelliquinStudio::Scripts {

void RateUsPanel::Start() {
    // Looked up in the scene at run time, since Reflect exposes no field for it.
    _gameManager = Engine::Ref<GameManager>(Engine::FindObjectOfType<GameManager>());
    const GameManager* hub = _gameManager.Get();
    if (!hub) {
        Engine::Log::Warning("RateUsPanel: there is no game scene; the prompt keeps its own texts", this);
        return;
    }
    hub->ApplyLocalizedText(_titleText.Get(), kTitleKey);
    hub->ApplyLocalizedText(_subTitleText.Get(), kSubTitleKey);
    hub->ApplyLocalizedText(_rateButtonText.Get(), kRateButtonKey);
}

void RateUsPanel::UseGamePrompt() {
    auto config = OrvendellGames::ArdelleModule::Ardelle::Config();
    auto prompt = Engine::Resources::Load<Engine::Prefab>(kPromptPath);
    // Both are checked before the assignment, so a failure leaves the module's template as it was.
    if (!config || !prompt) {
        Engine::Log::Error(std::string("RateUsPanel: the rating module cannot take the game's prompt ") + kPromptPath);
        return;
    }
    config->promptTemplate = prompt;
}

}  // namespace PelliquinStudio::Scripts
