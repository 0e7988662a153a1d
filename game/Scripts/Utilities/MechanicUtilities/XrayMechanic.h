#pragma once
// X-ray: hold the lens over the hidden object for a second and it shows. The hidden object is a
// direct child of the mechanic's object, tagged "CompletionBox", with a 2D trigger collider and a
// sprite seen only through masks until it is found.
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/XrayTriggerUtility.h"

class XrayMechanic : public PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic {
    PQ_COMPONENT(XrayMechanic)
public:
    using HintModule = PelliquinStudio::Scripts::Utilities::HintUtilities::HintModule;

    bool IsScannedObjectVisibleAfterCompletion = false;
    Engine::Ref<Engine::SpriteRenderer> _scannedObject;
    Engine::Ref<XrayTriggerUtility> _xrayTriggerUtility;
    int ScanCountToCompleteLevel = 1;

    Engine::SpriteRenderer* ScannedObject() const { return _scannedObject.Get(); }
    XrayTriggerUtility* GetXrayTriggerUtility() const { return _xrayTriggerUtility.Get(); }

    void Initialize(PelliquinStudio::Scripts::Utilities::MechanicWrapper* wrapper) override;
    // On the hidden object.
    HintModule GetRelatedHintModule() override;
    // Succeeds; with the flag set the hidden object goes again.
    void Scanned();
    void CloseScannedObject();

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("IsScannedObjectVisibleAfterCompletion", IsScannedObjectVisibleAfterCompletion);
        v.Field("_scannedObject", _scannedObject);
        v.Field("_xrayTriggerUtility", _xrayTriggerUtility);
        v.Field("ScanCountToCompleteLevel", ScanCountToCompleteLevel);
    }
};
