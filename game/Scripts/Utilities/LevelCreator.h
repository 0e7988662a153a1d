#pragma once
// The level authoring tool: a designer picks the level's mechanic type, the tool activates the
// matching mechanic object among its children, applies the default sizes and places, and adds or
// removes that mechanic's pieces (tap buttons, draw targets, the completion box, hidden objects,
// decoy covers). Its operations are the inspector's; nothing calls them while the game plays.
// Every remove is harmless on an empty list. The defaults below are the ones the level maker
// (pq-level) writes too, so a level made either way comes out alike.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Data/AudioUtility.h"
#include "game/Scripts/Utilities/MechanicType.h"
#include "game/Scripts/Utilities/MechanicUtilities/DrawMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/TapMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/DragMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/XrayMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/DrawTriggerUtility.h"

namespace PelliquinStudio::Scripts::Utilities {

class LevelCreator : public Engine::Component {
    PQ_COMPONENT(LevelCreator)
public:
    using Target = TriggerEntryUtilities::DrawTriggerUtility;

    // Defaults a new mechanic starts from.
    static constexpr Engine::Vector3 kTapButtonSize{300, 300, 0};
    static constexpr Engine::Vector3 kTapButtonPosition{0, 0, 0};
    static constexpr Engine::Vector2 kCompletionBoxScale{100, 100};
    static constexpr Engine::Vector2 kCompletionBoxPosition{0, 0};
    // Erase covers sit in front of their mechanic at the sprite scale (100 pixels a unit).
    static constexpr Engine::Vector3 kEraserSpritePosition{0, 0, -10};
    static constexpr Engine::Vector3 kEraserSpriteScale{100, 100, 1};
    static constexpr const char* kUnnamedLevel = "UnnamedLevel";
    static constexpr const char* kFakeEraseName = "_fakeEraseMechanic";
    static constexpr const char* kDrawTriggerTemplate = "LevelEditor/DrawTriggerUtility";
    static constexpr const char* kCompletionBoxTemplate = "LevelEditor/CompletionBox";
    // The drag mechanic's completion box and a real hidden object carry this tag: the draggable
    // and the lens look for it.
    static constexpr const char* kCompletionBoxTag = "CompletionBox";
    static constexpr const char* kScannedObjectName = "Scanned Object";
    static constexpr const char* kFakeScannedObjectName = "Fake Scanned Object";
    static constexpr const char* kScannedSortingLayer = "Mask";
    static constexpr int kScannedSortingOrder = 10;
    static constexpr Engine::Vector3 kScannedObjectScale{100, 100, 1};
    // What makes a hidden object real or a decoy: the lens scans only a tagged trigger.
    struct ScannedObjectRule {
        const char* Name;
        const char* Tag;  // null: left untagged
        bool IsTrigger;
    };
    static constexpr ScannedObjectRule ScannedObjectRuleFor(bool isReal) {
        return isReal ? ScannedObjectRule{kScannedObjectName, kCompletionBoxTag, true}
                      : ScannedObjectRule{kFakeScannedObjectName, nullptr, false};
    }
    // Hidden objects show through the lens, which carries the sprite mask.
    static constexpr Engine::SpriteMaskInteraction kScannedMaskInteraction =
        Engine::SpriteMaskInteraction::VisibleInsideMask;

    // level
    std::string _levelName, _levelPrompt;
    Engine::Color _levelBackgroundColor = Engine::Color::black();
    std::shared_ptr<Engine::Prefab> _baseSkeleton;
    std::vector<Data::AudioUtility> _audioUtilityList;
    // mechanic choice
    MechanicType _mechanicType = MechanicType::None;
    Engine::Ref<MechanicUtilities::TapMechanic> _tapMechanic;
    Engine::Ref<MechanicUtilities::EraseMechanic> _eraseMechanic;
    Engine::Ref<DragMechanic> _dragMechanic;
    Engine::Ref<MechanicUtilities::DrawMechanic> _drawMechanic;
    Engine::Ref<XrayMechanic> _xrayMechanic;
    // erase
    std::shared_ptr<Engine::Sprite> _erasedSprite, _fakeErasedSprite;
    Engine::Vector3 _mainEraserSpriteTransformPosition, _mainEraserSpriteScale{1, 1, 1},
        _fakeEraserSpriteScale{1, 1, 1}, _fakeEraserSpriteTransformPosition;
    Engine::Ref<Engine::SpriteRenderer> _eraseSpriteRenderer, _fakeEraseSpriteRenderer;
    Engine::Ref<MechanicUtilities::EraseMechanic> _fakeErasedMechanic;
    // tap
    Engine::Vector3 _tapButtonRectPosition, _tapButtonRectScale;
    Engine::Ref<Engine::RectTransform> _tapButtonRect;
    // draw
    std::vector<Engine::Ref<Target>> _drawTriggerUtilities;
    // drag
    std::shared_ptr<Engine::Sprite> _dragableObjectSprite;
    Engine::Vector2 _mainDragSpriteTransformPosition, _mainDragSpriteTransformScale{1, 1};
    Engine::Ref<Engine::GameObject> _completionBox;
    bool _isDragableObjectDestroyedAfterMechanicSuccess = false, _isLinearDrag = false;
    Engine::Vector2 _completionBoxTransformPosition, _completionBoxTransformScale{1, 1};
    Engine::Ref<Engine::SpriteRenderer> _dragableSpriteRenderer;
    // X-ray
    std::vector<Engine::Ref<Engine::GameObject>> _scannedSpriteList, _scannedFakeSpriteList;
    Engine::Vector3 _xrayObjectTransformPosition, _xrayObjectTransformScale{1, 1, 1};
    bool _isScannedObjectVisibleAfterCompletion = false;

    // Closes every mechanic, then activates the chosen one with its defaults.
    void OnMechanicTypeChanged();
    void CloseAndClearAllMechanics();
    void ClearLevelCreator();
    // The entered name, or "UnnamedLevel".
    std::string LevelName() const;
    // A copy of the base skeleton (returned through `skeleton`, null without one) and of every
    // active child under `parent`; draw targets' images in the copies are fully transparent.
    void CreateLevelObjects(Engine::Transform* parent, Engine::SkeletonAnimation*& skeleton);

    // tap
    // One more button on the tap trigger, a copy of its button in a random colour.
    void CreateTapMechanic();
    // Removes the last button CreateTapMechanic added; never the trigger's own button.
    void RemoveLastTapButton();
    void OnTapButtonInitialPosSet();
    void OnTapButtonPositionOrScaleChanged();

    // erase
    void OnErasedSpriteChanged();
    void OnFakeErasedSpriteChanged();
    void OnEraserSpritePositionOrScaleChanged();
    void OnFakeEraserSpritePositionOrScaleChanged();
    void AddAFakeErase();
    void ClearEraseMechanicCaches();

    // draw
    void AddDrawTrigger();
    void RemoveLastDrawTrigger();
    void ClearDrawMechanicCaches();

    // drag
    void CreateCompletionBox();
    void OnCompletionBoxPositionAndScaleChanged();
    void OnDragSpritePositionOrScaleChanged();
    void OnDragSpriteChanged();
    void OnIsLinearDragChanged();
    void OnIsDragableObjectDestroyedAfterMechanicSuccessChanged();
    void ClearDragMechanicCaches();

    // X-ray
    void AddFakeScannedObject();
    // A hidden object under the X-ray mechanic: a real one is tagged "CompletionBox" with a 2D
    // trigger, a decoy is untagged and solid. Null without an X-ray mechanic.
    Engine::GameObject* CreateScannedObject(bool isReal);
    void ClearLastFakeScannedObject();
    void OnObjectVisibilityAfterCompletionBoolChanged();
    void OnScanenedObjectTransformPositionAndScaleChanged() {}

    void Reflect(Engine::Visitor& v) override;

private:
    Engine::RectTransform* TapButtonRect();
    Engine::SpriteRenderer* DragableSpriteRenderer();
    std::vector<Engine::Ref<Engine::GameObject>> _addedTapButtons;
};

}  // namespace PelliquinStudio::Scripts::Utilities

// Authoring material beside the level tool: one sprite, no behaviour.
class MaskMain : public Engine::Component {
    PQ_COMPONENT(MaskMain)
public:
    Engine::Ref<Engine::SpriteRenderer> SpriteRenderer;

    void Reflect(Engine::Visitor& v) override { v.Field("SpriteRenderer", SpriteRenderer); }
};
