#pragma once
// Base of the looks that follow a toggle on the same object: while enabled, OnValueChanged hears
// that toggle's changes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

namespace PelliquinStudio::TriviaQuizSystem {

class ToggleEffect : public Engine::Component {
public:
    virtual void OnValueChanged(bool isOn) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    Engine::Ref<Engine::Toggle> _toggle;
};

}  // namespace PelliquinStudio::TriviaQuizSystem
