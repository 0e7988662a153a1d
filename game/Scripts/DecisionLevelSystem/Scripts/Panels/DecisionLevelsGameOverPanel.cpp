/*
 * Plays one tween sequence on the text and has the manager restart the level at its end. Init
 * builds the sequence and Dispose kills it, so a banner disposed early does not reach the restart
 * callback.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsGameOverPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

void DecisionLevelsGameOverPanel::Init() {
    _gameOverSequence.Kill();
    ListenToLanguage();
    Engine::Text* text = gameOverText.Get();
    if (!text) return;
    Engine::Transform* banner = text->transform();
    Engine::Vector3 start = banner->localPosition();
    // Only y changes, so the banner keeps its own x and z.
    start.y = kOffscreenY;
    banner->SetLocalPosition(start);
    const Engine::Ref<Scripts::DecisionLevelsManager> manager = DecisionLevelsManager;
    _gameOverSequence = Engine::DOTween::Sequence();
    // y goes from 4000 to 0 in 0.75 s, rests for 1 s by default and leaves to -4000 in 0.75 s, so
    // the restart comes after 2.5 s.
    _gameOverSequence.Append(Engine::DOLocalMoveY(banner, 0, kMoveDuration).SetEase(Engine::Ease::OutBack))
        .AppendInterval(delayToAutoDispose)
        .Append(Engine::DOLocalMoveY(banner, -kOffscreenY, kMoveDuration).SetEase(Engine::Ease::InBack))
        .AppendCallback([manager] {
            if (Scripts::DecisionLevelsManager* m = manager.Get()) m->RestartLevel();
        })
        .SetTarget(this);
}

void DecisionLevelsGameOverPanel::Dispose() { _gameOverSequence.Kill(); }

void DecisionLevelsGameOverPanel::ChangeTextLanguage() { SetText(gameOverText, kGameOverKey); }

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
