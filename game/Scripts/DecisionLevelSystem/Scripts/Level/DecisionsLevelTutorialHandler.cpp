/*
 * Turns a level's idle event into a delayed hint. Outside the first-level tutorial, Play stores
 * the choice count and starts a stopwatch; Update polls it and, when the wait is over, calls Play
 * again, which now shows the hand and lets Move sweep it. The flag isReadyToPlay separates these
 * two passes. Stop, run on a decision result or a return from a skin, clears the flag so that the
 * next Play waits again.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelTutorialHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/DOTween.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {
constexpr const char* kIdleKey = "DecisionsLevelTutorialHandler.Play";
}

void EngineStopwatch::Start() {
    // A second Start during a run keeps the first start time, so repeated idle events do not push
    // the countdown back.
    if (_running) return;
    _running = true;
    _startedAt = Engine::Time::realtimeSinceStartup();
}

void EngineStopwatch::Stop() {
    if (!_running) return;
    // Adds this run in seconds to the earlier ones: a run of 2 s, a stop and a run of 1 s read
    // 3000 ms.
    _elapsed += Engine::Time::realtimeSinceStartup() - _startedAt;
    _running = false;
}

void EngineStopwatch::Reset() {
    _running = false;
    _elapsed = 0;
}

double EngineStopwatch::ElapsedMilliseconds() const {
    const double seconds = _elapsed + (_running ? Engine::Time::realtimeSinceStartup() - _startedAt : 0);
    return seconds * 1000.0;
}

void DecisionsLevelTutorialHandler::Start() {
    ShowHand(false);
    if (DecisionsLevelBase* level = levelBase.Get()) {
        level->OnSkinReturnButtonClicked.Add(this, &DecisionsLevelTutorialHandler::ReturnFromSkin);
        Engine::Ref<DecisionsLevelTutorialHandler> self(this);
        level->onIdleStarted.Add(this, kIdleKey, [self](int count) {
            if (DecisionsLevelTutorialHandler* handler = self.Get()) handler->Play(count);
        });
        level->onPerformDecisionResult.Add(this, &DecisionsLevelTutorialHandler::Stop);
        // OnDestroy unsubscribes from this remembered level, so a later change of levelBase does
        // not matter there.
        _run->subscribed = level;
    }
    _run->hasStopwatch = true;
    _run->tutorialStopwatch.Reset();
}

void DecisionsLevelTutorialHandler::OnDestroy() {
    DecisionsLevelBase* level = _run->subscribed.Get();
    if (!level) return;
    level->OnSkinReturnButtonClicked.Remove(this, &DecisionsLevelTutorialHandler::ReturnFromSkin);
    level->onIdleStarted.Remove(static_cast<const DecisionsLevelTutorialHandler*>(this), kIdleKey);
    level->onPerformDecisionResult.Remove(this, &DecisionsLevelTutorialHandler::Stop);
}

void DecisionsLevelTutorialHandler::ReturnFromSkin() {
    // Stop clears isReadyToPlay but keeps currentVisitCount, so outside the first-level tutorial
    // Play begins a full new countdown for the same choices.
    Stop();
    Play(_run->currentVisitCount);
}

void DecisionsLevelTutorialHandler::Play(int count) {
    if (!isFirstLevelTutorial) {
        _run->currentVisitCount = count;
        if (!_run->isReadyToPlay) {
            _run->tutorialStopwatch.Start();
            return;
        }
    }
    ShowHand(true);
    Move(count);
}

void DecisionsLevelTutorialHandler::Update() {
    if (isFirstLevelTutorial || !_run->hasStopwatch || _run->isReadyToPlay) return;
    // countDownDuration is in seconds: the default 5 gives 5000 ms. A stopwatch not yet started
    // reads 0, so a positive duration keeps waiting until Play starts it.
    if (_run->tutorialStopwatch.ElapsedMilliseconds() < static_cast<double>(countDownDuration) * 1000.0) return;
    _run->tutorialStopwatch.Reset();
    // Must be set before Play, which would otherwise just start the stopwatch again.
    _run->isReadyToPlay = true;
    Play(_run->currentVisitCount);
}

bool DecisionsLevelTutorialHandler::PositionX(int i, float& x) const {
    const Engine::RectTransform* position =
        i >= 0 && i < static_cast<int>(positions.size()) ? positions[static_cast<size_t>(i)].Get() : nullptr;
    // x is left untouched on failure, so the start in Move stays 0 when positions[0] is missing.
    if (!position) return false;
    x = position->anchoredPosition.x;
    return true;
}

void DecisionsLevelTutorialHandler::Move(int count) {
    Engine::RectTransform* hand = tutorialHand.Get();
    if (!hand) return;
    float start = 0;
    if (!PositionX(0, start)) Engine::Log::Warning("DecisionsLevelTutorialHandler: no start position", this);
    hand->anchoredPosition = {start, 0};
    _run->moveSequence.Kill();
    // Any other count leaves the hand resting at the start, with the old sweep already killed.
    if (count != 2 && count != 3) return;
    float end = 0;
    if (!PositionX(count - 1, end)) {
        Engine::Log::Warning("DecisionsLevelTutorialHandler: no end position for " + std::to_string(count) + " choices",
                             this);
        return;
    }
    // The sweep over three choices gets half as much time again: with moveDuration 1 it takes 1.5
    // s each way.
    const float duration = count == 3 ? moveDuration * 1.5f : moveDuration;
    Engine::Ref<Engine::RectTransform> target(hand);
    _run->moveSequence = Engine::DOTween::To<float>(
                             [target] { return target.Get() ? target.Get()->anchoredPosition.x : 0.0f; },
                             [target](float x) {
                                 if (Engine::RectTransform* t = target.Get()) t->anchoredPosition.x = x;
                             },
                             end, duration)
                             .SetTarget(hand)
                             .SetEase(Engine::Ease::Linear)
                             .SetLoops(-1, Engine::LoopType::Yoyo);
}

void DecisionsLevelTutorialHandler::Stop() {
    _run->tutorialStopwatch.Reset();
    _run->isReadyToPlay = false;
    _run->scaleSequence.Kill();
    _run->moveSequence.Kill();
    if (Engine::RectTransform* hand = tutorialHand.Get()) {
        hand->anchoredPosition = {0, 0};
        hand->transform()->SetLocalScale({1, 1, 1});
    }
    ShowHand(false);
}

bool DecisionsLevelTutorialHandler::IsHandShown() const {
    const Engine::RectTransform* hand = tutorialHand.Get();
    return hand && hand->gameObject() && hand->gameObject()->activeSelf();
}

void DecisionsLevelTutorialHandler::ShowHand(bool shown) {
    if (Engine::RectTransform* hand = tutorialHand.Get())
        if (Engine::GameObject* go = hand->gameObject()) go->SetActive(shown);
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
