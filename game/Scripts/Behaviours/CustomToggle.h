#pragma once
// The game's toggle: a click flips it through the engine toggle and then raises the select
// signals, the one with the pointer data first.
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class UIManager;

class CustomToggle : public Engine::Toggle, public TextAndImageLookups<CustomToggle> {
    PQ_COMPONENT(CustomToggle)
public:
    Engine::Event<> mOnSelect;
    Engine::Event<Engine::PointerEventData&> mOnSelectWithData;

    Scripts::UIManager* GetUIManager() const;

    // Shows or hides the object, keeps the manager and makes the handler the only one of its signal.
    virtual void Initialize(Scripts::UIManager* uiManager, std::function<void()> onSelect, bool active);
    virtual void Initialize(Scripts::UIManager* uimanager, std::function<void(Engine::PointerEventData&)> onSelectWithData,
                            bool active);
    // The engine toggle's interactable flag.
    virtual void SetInteraction(bool interaction);

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // A click that comes without pointer data: only mOnSelect is raised, nothing flips.
    void Click();


private:
    void Keep(Scripts::UIManager* uiManager, bool active);

    Engine::Ref<Scripts::UIManager> _uiManager;
};

}  // namespace PelliquinStudio::Scripts
