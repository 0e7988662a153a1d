/*
 * Applies a change to the diamond total and plays it on screen. PlayAnimation is the entry: it
 * either stores the new total and lets a tween send the intermediate amounts through the event
 * hub, or hands the amount to the diamond manager, then starts the icon burst and the negative
 * text where they apply. Tween callbacks hold references and check them when they run, because the
 * panel or a flying copy may be gone by then.
 */
#include "game/Scripts/UI/DiamondPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/Scripts/Managers/DiamondManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"

namespace PelliquinStudio::Scripts {

namespace {
const Engine::Vector3 kBurstStartOffset{-300, -600, 0};
}  // namespace

void DiamondPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    if (AmountDisplay* display = amountDisplay.Get()) display->Initialize(GetGameManager());
    if (Engine::Text* neg = negDisplay.Get()) {
        negDisplayIniPos = neg->transform()->localPosition();
        neg->gameObject()->SetActive(false);
    }
}

// The old total is read before anything is stored, so the count keeps both ends: with 100 stored
// and an amount of 50, it stores 150 and counts from 100 to 150.
void DiamondPanel::PlayAnimation(int amount, bool withTextAnim, bool withIconAnim) {
    GameManager* hub = GetGameManager();
    DiamondManager* diamonds = hub ? hub->DiamondManager.Get() : nullptr;
    const int current = DiamondManager::DiamondAmount();
    if (withTextAnim) {
        // The total is stored once; a crash mid-count loses nothing, and the count only shows.
        DiamondManager::DiamondAmount(current + amount);
        // A second call during a count starts from the stored total, not from the number on
        // screen; the older count has to stop, or both would send amounts in turn.
        _countTween.Kill();
        Engine::Ref<DiamondPanel> self(this);
        _countTween = Engine::DOVirtual::Int(current, current + amount, kCountSeconds, [self](int shown) {
                          const DiamondPanel* panel = self.Get();
                          const GameManager* owner = panel ? panel->GetGameManager() : nullptr;
                          if (Scripts::EventManager* events = owner ? owner->EventManager.Get() : nullptr)
                              events->ChangeDiamondAmount(shown);
                      }).SetTarget(this);
    } else if (diamonds) {
        diamonds->AddDiamond(amount);
    }
    if (withIconAnim) PlayIconAnimation();
    if (amount < 0) PlayNegAnimation(amount);
}

void DiamondPanel::PlayIconAnimation() {
    ShowPanel();
    Engine::StartRoutine(this, PlayIconAnimationIe());
}

Engine::Routine DiamondPanel::PlayIconAnimationIe() {
    for (int i = 0; i < kBurstIcons; ++i) {
        // Read again on each pass, since the icon may go away during the wait between copies.
        Engine::Image* icon = Icon.Get();
        if (!icon) co_return;
        Engine::Transform* iconTransform = icon->transform();
        Engine::GameObject* copy = Engine::Instantiate(icon->gameObject());
        copy->SetActive(true);
        Engine::Transform* flying = copy->transform();
        flying->SetParent(transform()->root());
        flying->SetLocalScale({1, 1, 1});
        flying->SetPosition(iconTransform->position() + kBurstStartOffset);
        // Two half-second loops take the copy to double size and back within the one second of its
        // flight, so it lands at normal size.
        Engine::DOScale(flying, Engine::Vector3{2, 2, 2}, 0.5f).SetLoops(2, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine);
        Engine::Ref<Engine::GameObject> flown(copy);
        Engine::DOMove(flying, iconTransform->position(), 1).SetEase(Engine::Ease::InOutSine).OnComplete([flown] {
            if (Engine::GameObject* done = flown.Get()) Engine::Destroy(done);
        });
        flying->SetParent(iconTransform->parent());
        co_await Engine::WaitForSeconds(kBurstInterval);
    }
}

void DiamondPanel::PlayNegAnimation(int amount) {
    Engine::Text* neg = negDisplay.Get();
    if (!neg) return;
    Engine::Transform* at = neg->transform();
    // Killing by target reaches only the tweens made with that target: the rise targets the
    // transform and the fades the text.
    Engine::DOKill(at);
    Engine::DOKill(neg);
    // A finished or interrupted rise leaves the text higher up, so each run starts again from the
    // position kept at initialization.
    at->SetLocalPosition(negDisplayIniPos);
    neg->color = Engine::Color::white();
    neg->text = std::to_string(amount);
    neg->gameObject()->SetActive(true);
    at->SetLocalPosition(negDisplayIniPos);
    Engine::Ref<Engine::GameObject> shown(neg->gameObject());
    // The rise takes 2 s, as long as the fade in and out at 1 s each way, so the object goes off
    // when the text is transparent again.
    Engine::DOLocalMoveY(at, kNegRise, kNegRiseSeconds).OnComplete([shown] {
        if (Engine::GameObject* go = shown.Get()) go->SetActive(false);
    });
    Engine::Color clear = neg->color;
    clear.a = 0;
    neg->color = clear;
    Engine::DOFade(neg, 1, 1).SetLoops(2, Engine::LoopType::Yoyo);
}

}  // namespace PelliquinStudio::Scripts
