#include "app/autoplay/LevelEndStrategy.h"

#include "app/autoplay/TapStrategy.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/FinishPanel.h"

namespace App::Autoplay {

namespace {

using namespace PelliquinStudio::Scripts;

// A shown screen of the level end, with what the player presses on it and the words for the road.
struct Choice {
    Engine::GameObject* screen = nullptr;
    const char* method = "";
    const char* what = "";
};

bool Shown(const Engine::GameObject* screen) { return screen && screen->activeInHierarchy(); }

Choice ChoiceOn(const FinishPanel& panel) {
    if (Engine::GameObject* win = panel.WinPanel.Get(); Shown(win)) return {win, "ContinueToNextLevel", "next"};
    if (BossLevelOfferPanel* offer = panel._bossLevelOfferPanel.Get(); offer && Shown(offer->gameObject()))
        return {offer->gameObject(), "ContinueToNextLevel", "hard level declined"};
    if (Engine::GameObject* lose = panel.LosePanel.Get(); Shown(lose)) return {lose, "RetryCurrentLevel", "retry"};
    return {};
}

// The screen's button bound to the level flow's operation.
const CustomButton* BoundButton(const Engine::GameObject* screen, std::string_view method) {
    for (const CustomButton* button : screen->GetComponentsInChildren<CustomButton>())
        for (const auto& call : button->onClick.persistentCalls)
            if (call.methodName == method) return button;
    return nullptr;
}

}  // namespace

std::optional<std::string> LevelEndStrategy::Act(Engine::InputSimulator& input) {
    const GameManager* hub = GameManager::Instance();
    const UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    const FinishPanel* panel = ui ? ui->finishPanel.Get() : nullptr;
    // A screen hidden since its press may show again at the next level end.
    if (!Shown(_pressed.Get())) _pressed = {};
    if (!panel || !Shown(panel->gameObject())) return std::nullopt;
    const Choice choice = ChoiceOn(*panel);
    if (!choice.screen) return std::nullopt;
    if (_pressed.Get() == choice.screen) return std::nullopt;
    const std::optional<std::string> tap = TapStrategy::TapControl(BoundButton(choice.screen, choice.method), input);
    if (!tap) return std::nullopt;
    _pressed = Engine::Ref<Engine::GameObject>(choice.screen);
    return std::string("level end: ") + choice.what + " (" + *tap + ")";
}

}  // namespace App::Autoplay
