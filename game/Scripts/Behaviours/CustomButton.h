#pragma once
// The game's push button: while pressed it shrinks by 0.1 on each axis (once a UI manager has
// initialized it) and sinks 10 units, and it is switched on and off by its own flag, isEnabled,
// which stands in for the engine's interactable test in every handler. Content wires most
// buttons through the engine's click event; a few panels initialize theirs with a handler.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class UIManager;

class CustomButton : public Engine::Button, public TextAndImageLookups<CustomButton> {
    PQ_COMPONENT(CustomButton)
public:
    static constexpr float kPressShrink = 0.1f;
    static constexpr float kPressDrop = 10.0f;

    bool DontPlayAnimation = false;
    Engine::Event<> mOnClick;
    Engine::Event<Engine::PointerEventData&> mOnClickWithData;
    Engine::Event<Engine::PointerEventData&> mOnPointerDown;
    Engine::Event<Engine::PointerEventData&> mOnPointerUp;
    Engine::Vector3 mStartScale;
    // Authored with the button; Initialize and SetEnabled set it.
    bool isEnabled = false;

    Scripts::UIManager* GetUIManager() const;

    // Shows or hides the object, keeps the manager, makes onClick the only handler of mOnClick,
    // takes the local scale as the rest scale ((1, 1, 1) when its x is below 0.1) and switches on.
    virtual void Initialize(Scripts::UIManager* uiManager, std::function<void()> onClick, bool active);
    // The button's own switch (not the component's enabled flag, which this name hides here).
    virtual void SetEnabled(bool enabled);
    // The test every handler makes, in place of the engine's interactable flag.
    bool IsInteractable() const { return isEnabled; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // A click that comes without pointer data (a key, a call from code): only mOnClick is raised.
    void Click();


    void Reflect(Engine::Visitor& v) override {
        Engine::Button::Reflect(v);
        v.Field("isEnabled", isEnabled);
    }

private:

    Engine::Ref<Scripts::UIManager> _uiManager;
};

}  // namespace PelliquinStudio::Scripts
