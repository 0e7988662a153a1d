#pragma once
// The HUD's mechanic bar: one light per kind of mechanic, lit for the kind the placed level is
// solved by. A light answers to its own kind and to an alternative one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Utilities/MechanicType.h"

namespace PelliquinStudio::Scripts {

class MechanicBarLight : public Engine::Component {
    PQ_COMPONENT(MechanicBarLight)
public:
    using MechanicTypes = Utilities::MechanicType;

    MechanicTypes _mechanicType = MechanicTypes::None;
    // None: the light has no alternative kind.
    MechanicTypes _alternativeMechanicType = MechanicTypes::None;
    Engine::Ref<Engine::SpriteRenderer> _lightSpriteRenderer;

    MechanicTypes MechanicType() const { return _mechanicType; }
    MechanicTypes AlternativeMechanicType() const { return _alternativeMechanicType; }
    // Whether the light is for levels of that kind: its own kind, or its alternative when it has one.
    bool Answers(MechanicTypes type) const;
    // Shows or hides the light sprite's object.
    void ToggleLightSprite(bool isActive);

    void Reflect(Engine::Visitor& v) override {
        v.Field("_mechanicType", _mechanicType);
        v.Field("_alternativeMechanicType", _alternativeMechanicType);
        v.Field("_lightSpriteRenderer", _lightSpriteRenderer);
    }
};

class MechanicBar : public Engine::Component {
    PQ_COMPONENT(MechanicBar)
public:
    std::vector<Engine::Ref<MechanicBarLight>> _mechanicBarLights;

    // Each light's object is shown exactly when the light answers to the kind; lights the list
    // lost are passed over.
    void PrepareMechanicBar(Utilities::MechanicType mechanicType);

    void Reflect(Engine::Visitor& v) override { v.Field("_mechanicBarLights", _mechanicBarLights); }
};

}  // namespace PelliquinStudio::Scripts
