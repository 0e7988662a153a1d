/*
 * Shows the update popup and turns its clicks into a store visit or a skip. OnEnable reads the
 * configuration once into _forceUpdate, which then decides the visible buttons and whether the
 * back key is hooked; OnDisable takes the listeners off again. The skip button and the back key
 * both end in OnSkipVersionButton, which starts CloseRoutine.
 */
#include "publisher/forcedupdate/UpdateRequiredPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/os/UrlOpener.h"
#include "publisher/forcedupdate/Brakkon.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::BrakkonModule {

using Tinkwell::Managers::GlobalEventsManager;

namespace {
// Closed is static and outlives each popup, so its subscribers have to be dropped through the
// reset registry.
const bool kRegistered = (Tinkwell::ResetRegistry::Add([] { UpdateRequiredPopup::Closed.Clear(); }), true);

void ShowButton(const Engine::Ref<Engine::Button>& button, bool visible) {
    if (Engine::Button* b = button.Get()) b->gameObject()->SetActive(visible);
}
}  // namespace

std::vector<std::string> UpdateRequiredPopup::OnValidate() {
    std::vector<std::string> problems;
    auto error = [&](const char* message) {
        problems.emplace_back(message);
        Engine::Log::Error(problems.back());
    };
    if (!animator) error("Animator component is missing.");
    if (!updateButton) error("updateButton is null.");
    if (!skipVersionButton) error("skipVersionButton is null.");
    if (!updateSoftButton) error("updateSoftButton is null.");
    // With no configuration loaded the link check is passed over; only a present configuration
    // with an empty link is an error.
    if (auto config = Brakkon::Config(); config && config->playStoreLink.empty()) error("playStoreLink is empty.");
    return problems;
}

void UpdateRequiredPopup::OnEnable() {
    (void)kRegistered;
    auto config = Brakkon::Config();
    // Without a configuration the popup counts as optional, so the player can still skip it.
    _forceUpdate = config && config->forceUpdate;
    ShowButton(updateButton, _forceUpdate);
    ShowButton(updateSoftButton, !_forceUpdate);
    ShowButton(skipVersionButton, !_forceUpdate);
    ListenToButtons(true);
    if (!_forceUpdate) {
        GlobalEventsManager::OnSystemBackButtonClickedOnAndroid.Add(this, &UpdateRequiredPopup::OnBackKey);
        _backKeyHooked = true;
        GlobalEventsManager::ActiveUI(std::string(kTypeName));
    }
}

void UpdateRequiredPopup::OnDisable() {
    ListenToButtons(false);
    // Tests what OnEnable really hooked, so a forced popup removes nothing.
    if (_backKeyHooked) {
        GlobalEventsManager::OnSystemBackButtonClickedOnAndroid.Remove(this, &UpdateRequiredPopup::OnBackKey);
        _backKeyHooked = false;
    }
}

void UpdateRequiredPopup::ListenToButtons(bool listen) {
    Engine::ListenToClicks(this, listen,
                           {{updateButton, &UpdateRequiredPopup::OnUpdateClick},
                            {updateSoftButton, &UpdateRequiredPopup::OnUpdateClick},
                            {skipVersionButton, &UpdateRequiredPopup::OnSkipVersionButton}});
}

void UpdateRequiredPopup::OnUpdateClick() {
    if (auto config = Brakkon::Config()) Platform::Os::UrlOpener::Open(config->playStoreLink);
}

void UpdateRequiredPopup::OnSkipVersionButton() {
    if (_closing) return;  // a tap and the back key in the same close skip once
    _closing = true;
    // Released only while this popup still holds it; a UI that has taken over since keeps its
    // claim.
    if (GlobalEventsManager::ActiveUI() == kTypeName) GlobalEventsManager::ActiveUI(std::string());
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(kCloseTrigger);
    Engine::StartRoutine(this, CloseRoutine());
}

Engine::Routine UpdateRequiredPopup::CloseRoutine() {
    // Raised ahead of the wait, so subscribers hear of the skip while the popup still exists.
    RaiseCloseEvent();
    co_await Engine::WaitForSeconds(kCloseSeconds);
    Engine::Destroy(gameObject());
}

void UpdateRequiredPopup::RaiseCloseEvent() {
    if (Closed.HasSubscribers()) Closed.Raise();
}

// A press meant for another active UI is ignored, as is one the configuration switches off.
void UpdateRequiredPopup::OnBackKey(std::string activeUi) {
    if (activeUi != kTypeName || _forceUpdate) return;
    auto config = Brakkon::Config();
    if (config && config->_androidSystemBackButtonEnabled) OnSkipVersionButton();
}

}  // namespace OrvendellGames::BrakkonModule
