#pragma once
// The update popup. Forced: only the update button, which opens the store page and leaves the
// popup open. Optional: an update and a skip button, and the back key skips while the popup owns
// it. A skip fires the animator's "close", raises Closed and destroys the popup 0.15 s of game time
// later; a skip runs once, however many taps and back keys arrive in that time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/media/Animator.h"
#include "engine/ui/Button.h"

namespace OrvendellGames::BrakkonModule {

class UpdateRequiredPopup : public Engine::Component {
    PQ_COMPONENT(UpdateRequiredPopup)
public:
    static constexpr std::string_view kCloseTrigger = "close";
    static constexpr double kCloseSeconds = 0.15;
    // Raised when an optional popup is skipped.
    static inline Engine::Event<> Closed;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Button> updateButton;
    Engine::Ref<Engine::Button> skipVersionButton;
    Engine::Ref<Engine::Button> updateSoftButton;

    UpdateRequiredPopup() = default;
    // A copy starts unhooked and not closing.
    UpdateRequiredPopup(const UpdateRequiredPopup& other)
        : Engine::Component(other),
          animator(other.animator),
          updateButton(other.updateButton),
          skipVersionButton(other.skipVersionButton),
          updateSoftButton(other.updateSoftButton),
          _forceUpdate(other._forceUpdate) {}

    bool IsForced() const { return _forceUpdate; }
    bool IsClosing() const { return _closing; }

    // The template checks; the messages, in order (each also an error log).
    virtual std::vector<std::string> OnValidate();
    virtual void OnUpdateClick();
    virtual void OnSkipVersionButton();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Engine::Visitor& v) override {
        v.Field("animator", animator);
        v.Field("updateButton", updateButton);
        v.Field("skipVersionButton", skipVersionButton);
        v.Field("updateSoftButton", updateSoftButton);
    }

protected:
    virtual Engine::Routine CloseRoutine();
    virtual void RaiseCloseEvent();

private:
    void OnBackKey(std::string activeUi);
    // Each button's click while enabled; a listener is bound to the popup, so it ends with it.
    void ListenToButtons(bool listen);

    bool _forceUpdate = false;
    bool _backKeyHooked = false;
    bool _closing = false;
};

}  // namespace OrvendellGames::BrakkonModule
