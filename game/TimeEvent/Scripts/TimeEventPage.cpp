/*
 * Runs the shared life of a page: Initialize stores the controller, fills the texts and subscribes
 * to language changes, and derived pages then attach their buttons. A press goes through the
 * handler made in BindButton, which runs the action and ends in DestroyPage. The _destroyed flag
 * ties the steps together, because the object can still receive calls between DestroyPage and its
 * real removal.
 */
#include "game/TimeEvent/Scripts/TimeEventPage.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/TimeEvent/Scripts/SubscribeOnce.h"
#include "game/TimeEvent/Scripts/TimeEventPanel.h"
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"

namespace PelliquinStudio::Scripts {

void TimeEventPage::Initialize(Scripts::TimeLevelEventController* controller) {
    _controller = Engine::Ref<Scripts::TimeLevelEventController>(controller);
    // This is a virtual call, so a derived page's captions are filled here too, before its own
    // Initialize goes on.
    LocalizeTexts();
    ListenToLanguage(true);
}

void TimeEventPage::ListenToLanguage(bool listen) {
    GameManager* hub = GameManager::Instance();
    Scripts::LocalizationManager* localization = hub ? hub->LocalizationManager.Get() : nullptr;
    if (!localization) return;
    // The pointer names the base method, but the call through it is virtual, so a language change
    // reaches the derived override.
    SubscribeOnce(localization->OnLanguageChanged, this, &TimeEventPage::LocalizeTexts, listen);
}

void TimeEventPage::LocalizeTexts() {
    Localize(_subtext, _subtextLocalizationKey);
    Localize(_headerText, _headerTextLocalizationKey);
}

void TimeEventPage::Localize(const Engine::Ref<Engine::Text>& text, const std::string& key) {
    const GameManager* hub = GameManager::Instance();
    if (hub && !key.empty()) hub->ApplyLocalizedText(text.Get(), key);
}

void TimeEventPage::Update() {
    // Without this check, an Update after DestroyPage would lock the input again with no page left
    // to release it.
    if (!_destroyed) LockLevelInput(true);
}

void TimeEventPage::DestroyPage() {
    if (_destroyed) return;
    // Set before the rest, so that a second press or call returns early and the unlock happens
    // once.
    _destroyed = true;
    LockLevelInput(false);
    Engine::Destroy(gameObject());
}

void TimeEventPage::OnDestroy() { ListenToLanguage(false); }

void TimeEventPage::BindButton(const Engine::Ref<CustomButton>& button,
                               std::function<void(Scripts::TimeLevelEventController&)> action) {
    CustomButton* control = button.Get();
    if (!control) {
        Engine::Log::Error("TimeEventPage: a button of the page is missing", this);
        return;
    }
    const GameManager* hub = GameManager::Instance();
    // The handler holds a Ref instead of a bare pointer, since the button may fire when the page
    // is gone.
    Engine::Ref<TimeEventPage> self(this);
    control->Initialize(hub ? hub->UIManager.Get() : nullptr,
                        [self, action = std::move(action)] {
                            TimeEventPage* page = self.Get();
                            if (!page || page->_destroyed) return;
                            if (action) {
                                if (Scripts::TimeLevelEventController* controller = page->GetTimeLevelEventController())
                                    action(*controller);
                                else
                                    Engine::Log::Error("TimeEventPage: there is no timed-event controller to answer", page);
                            }
                            page->DestroyPage();
                        },
                        true);
}

void TimeEventPage::SetProgressBar(Engine::Image* fillImage, Engine::Text* progressText, const EventData& data) {
    if (progressText)
        progressText->text = Engine::Format(TimeEventPanel::kCounterFormat, data.CompletedLevelCount, data.RequestedLevelCount);
    if (fillImage) fillImage->fillAmount = data.Progress();
}

void TimeEventPage::LockLevelInput(bool locked) { InputController::IsInputDeactivated(locked); }

}  // namespace PelliquinStudio::Scripts
