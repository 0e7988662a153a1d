/*
 * Runs the life of one privacy popup, from wiring to destruction. Awake connects the close button,
 * the page's links and the Android back key, then names the popup as the active UI. Button and
 * back key both lead to Close, which starts the close animation or, without an animator, goes
 * straight to OnClosed. Two flags, one for each stage, turn repeated calls into no-ops.
 */
#include "publisher/privacypolicy/PrivacyPolicyView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/os/UrlOpener.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"

namespace OrvendellGames::PrivacyPolicyPopup {

using Tinkwell::Managers::GlobalEventsManager;

namespace {
// Added during static initialisation: a reset empties the static event, so subscribers from before
// it are not called afterwards. The comma expression only serves to give the constant a value.
const bool kRegistered = (Tinkwell::ResetRegistry::Add([] { PrivacyPolicyView::OnClosing.Clear(); }), true);
}  // namespace

std::string PrivacyPolicyView::Title() const {
    const Engine::Text* t = title.Get();
    return t ? t->text : std::string();
}

void PrivacyPolicyView::Title(const std::string& value) {
    if (Engine::Text* t = title.Get()) t->text = value;
}

std::string PrivacyPolicyView::Text() const {
    const Engine::MarkdownView* view = markdownRenderer.Get();
    return view ? view->Source() : std::string();
}

void PrivacyPolicyView::Text(const std::string& value) {
    if (Engine::MarkdownView* view = markdownRenderer.Get()) view->Source(value);
}

void PrivacyPolicyView::Awake() {
    (void)kRegistered;
    // The listeners hold this reference and test it before each call, so a click or link arriving
    // after the component is gone does nothing.
    Engine::Ref<PrivacyPolicyView> self(this);
    if (Engine::Button* button = closeButton.Get())
        _closeToken = button->onClick.AddListener([self] {
            if (self) self->Close();
        });
    if (Engine::MarkdownView* view = markdownRenderer.Get())
        _linkToken = view->LinkClicked.Add(this, std::string("OnLinkClicked"),
                                           [self](std::string url) {
                                               if (self) self->OnLinkClicked(std::move(url));
                                           });
    GlobalEventsManager::OnSystemBackButtonClickedOnAndroid.Add(this, &PrivacyPolicyView::OnBackKey);
    GlobalEventsManager::ActiveUI(std::string(kTypeName));
}

// The key is ignored when another UI is active, when no configuration is found, or when the
// configuration turns it off.
void PrivacyPolicyView::OnBackKey(std::string activeUi) {
    if (activeUi != kTypeName) return;
    auto config = PrivacyPolicy::Config();
    if (config && config->_androidSystemBackButtonEnabled) Close();
}

void PrivacyPolicyView::OnLinkClicked(std::string url) { Platform::Os::UrlOpener::Open(url); }

void PrivacyPolicyView::Close() {
    if (_closing) return;
    _closing = true;
    // Cleared only while it still names this popup; a UI that has taken over since stays active.
    if (GlobalEventsManager::ActiveUI() == kTypeName) GlobalEventsManager::ActiveUI(std::string());
    if (Engine::Button* button = closeButton.Get()) button->onClick.Remove(_closeToken);
    _closeToken = {};
    if (Engine::Animator* a = animator.Get())
        a->SetTrigger(kCloseTrigger);
    else
        OnClosed();  // nothing to play: closed at once
    if (OnClosing.HasSubscribers()) OnClosing.Raise();
}

void PrivacyPolicyView::OnClosed() {
    if (_closed) return;
    _closed = true;
    Unhook();
    Engine::Ref<Engine::GameObject> popup(gameObject());
    if (popup) Engine::Destroy(popup.Get());
}

// Covers a popup destroyed without a close, for which OnClosed never ran.
void PrivacyPolicyView::OnDestroy() { Unhook(); }

bool PrivacyPolicyView::ReceiveMessage(std::string_view method) {
    if (method != kClosedMessage) return false;
    OnClosed();
    return true;
}

void PrivacyPolicyView::Unhook() {
    GlobalEventsManager::OnSystemBackButtonClickedOnAndroid.Remove(this, &PrivacyPolicyView::OnBackKey);
    if (Engine::MarkdownView* view = markdownRenderer.Get()) view->LinkClicked.Remove(_linkToken);
    _linkToken = {};
}

}  // namespace OrvendellGames::PrivacyPolicyPopup
