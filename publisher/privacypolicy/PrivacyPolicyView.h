#pragma once
// The privacy popup: a title, a markdown page and a close button. It owns the back key while it is
// the active popup. Close() fires the animator's "close"; the close clip's end sends "OnClosed",
// which destroys the popup. A close runs once, and so does the destroy.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/media/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/MarkdownView.h"
#include "engine/ui/Text.h"

namespace OrvendellGames::PrivacyPolicyPopup {

class PrivacyPolicyView : public Engine::Component {
    PQ_COMPONENT(PrivacyPolicyView)
public:
    static constexpr std::string_view kCloseTrigger = "close";
    static constexpr std::string_view kClosedMessage = "OnClosed";
    // Raised when any privacy popup starts closing.
    static inline Engine::Event<> OnClosing;

    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::MarkdownView> markdownRenderer;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Animator> animator;
    // Kept for the popup's animation set-up.
    bool started = false;
    bool animating = false;
    bool shown = false;

    std::string Title() const;
    void Title(const std::string& value);
    // The markdown source of the page.
    std::string Text() const;
    void Text(const std::string& value);

    void Close();
    // The end of the close animation.
    void OnClosed();
    bool IsClosing() const { return _closing; }

    void Awake() override;
    void OnDestroy() override;
    bool ReceiveMessage(std::string_view method) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("title", title);
        v.Field("markdownRenderer", markdownRenderer);
        v.Field("closeButton", closeButton);
        v.Field("animator", animator);
        v.Field("started", started);
        v.Field("animating", animating);
        v.Field("shown", shown);
    }

private:
    void OnBackKey(std::string activeUi);
    void OnLinkClicked(std::string url);
    void Unhook();

    Engine::EventToken _closeToken;
    Engine::EventToken _linkToken;
    bool _closing = false;
    bool _closed = false;
};

}  // namespace OrvendellGames::PrivacyPolicyPopup
