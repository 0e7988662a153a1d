/*
 * Backs the authoring of a level: picks one of the tap, drag, erase, draw and X-ray mechanics and
 * pushes edited field values onto its scene objects. A change of type goes through
 * OnMechanicTypeChanged, which clears leftovers, activates the chosen mechanic and loads default
 * values for some of them. The On...Changed methods copy fields to an object and do nothing while
 * it is missing, so values can be set first and applied later. Objects added by hand are
 * remembered by reference for later removal. CreateLevelObjects finally copies the active children
 * under the level's parent.
 */
#include "game/Scripts/Utilities/LevelCreator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/CompletionBoxUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/DragTriggerUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapTriggerUtility.h"
#include "game/scratchsurface/ScratchCardManager.h"

namespace PelliquinStudio::Scripts::Utilities {

namespace {

using MechanicUtilities::EraseMechanic;

// Hue, saturation and value in [0, 1] to an opaque colour.
Engine::Color FromHsv(float h, float s, float v) {
    // The hue circle is cut into six sectors; fmod brings h = 1 back to sector 0, so it gives the
    // same colour as h = 0.
    const float sector = std::fmod(h * 6, 6.0f);
    // c is the strongest channel and x the second before m lifts all three. For h = 0.25, s = 1, v
    // = 0.8 the sector is 1.5, c is 0.8, x is 0.8 * (1 - 0.5) = 0.4 and m is 0, giving (0.4, 0.8,
    // 0).
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(sector, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

// Accepts null, so a mechanic that was never assigned can be passed straight in.
void SetActive(Engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

// Skips entries whose object is already gone, then empties the list so that no dead references
// remain.
template <class T>
void DestroyAll(std::vector<Engine::Ref<T>>& list) {
    for (const auto& item : list)
        if (T* alive = item.Get()) Engine::DestroyImmediate(alive->gameObject());
    list = {};
}

// A prefab without a root counts as missing: both cases log the path and return null, so callers
// need one check before they instantiate.
std::shared_ptr<Engine::Prefab> Template(const char* path) {
    auto prefab = Engine::Resources::Load<Engine::Prefab>(path);
    if (!prefab || !prefab->Root()) Engine::Log::Error(std::string("LevelCreator: there is no template ") + path);
    return prefab && prefab->Root() ? prefab : nullptr;
}

}  // namespace

// Clearing comes first, so the defaults set below meet a scene with all five mechanics switched
// off and the cached references to a box or decoy dropped. For None the method ends there.
void LevelCreator::OnMechanicTypeChanged() {
    CloseAndClearAllMechanics();
    switch (_mechanicType) {
        case MechanicType::Tap:
            SetActive(_tapMechanic.Get(), true);
            _tapButtonRectScale = kTapButtonSize;
            _tapButtonRectPosition = kTapButtonPosition;
            // Puts the defaults just stored onto the button; setting the fields alone would not
            // move it.
            OnTapButtonPositionOrScaleChanged();
            break;
        case MechanicType::Drag:
            SetActive(_dragMechanic.Get(), true);
            // Only stored for now: the clearing above has removed the completion box, and
            // CreateCompletionBox applies these values when it makes a new one.
            _completionBoxTransformScale = kCompletionBoxScale;
            _completionBoxTransformPosition = kCompletionBoxPosition;
            break;
        case MechanicType::Erase:
            SetActive(_eraseMechanic.Get(), true);
            // Main cover and decoy start from the same values, but the call below applies the main
            // ones only. The decoy's wait in their fields until a decoy exists and its own change
            // method runs.
            _mainEraserSpriteTransformPosition = _fakeEraserSpriteTransformPosition = kEraserSpritePosition;
            _mainEraserSpriteScale = _fakeEraserSpriteScale = kEraserSpriteScale;
            OnEraserSpritePositionOrScaleChanged();
            break;
        case MechanicType::Draw: SetActive(_drawMechanic.Get(), true); break;
        case MechanicType::Xray: SetActive(_xrayMechanic.Get(), true); break;
        default: break;
    }
}

// Switches all five off, not just the previous one, so it needs no memory of which type was
// active.
void LevelCreator::CloseAndClearAllMechanics() {
    SetActive(_tapMechanic.Get(), false);
    SetActive(_eraseMechanic.Get(), false);
    SetActive(_drawMechanic.Get(), false);
    SetActive(_dragMechanic.Get(), false);
    SetActive(_xrayMechanic.Get(), false);
    ClearDragMechanicCaches();
    ClearDrawMechanicCaches();
    ClearEraseMechanicCaches();
}

void LevelCreator::ClearLevelCreator() {
    _baseSkeleton = nullptr;
    _levelPrompt.clear();
    _levelName.clear();
    _levelBackgroundColor = Engine::Color::black();
    _fakeErasedMechanic = {};
    // Set directly, without OnMechanicTypeChanged, so the mechanic objects keep whatever active
    // state they had.
    _mechanicType = MechanicType::None;
    _audioUtilityList.clear();
    ClearDragMechanicCaches();
    ClearDrawMechanicCaches();
    ClearEraseMechanicCaches();
}

// The fallback is only returned, not stored; _levelName itself stays empty.
std::string LevelCreator::LevelName() const { return _levelName.empty() ? kUnnamedLevel : _levelName; }

// The skeleton is an output: it is null on return when there is no base skeleton prefab or its
// copy contains no skeleton animation.
void LevelCreator::CreateLevelObjects(Engine::Transform* parent, Engine::SkeletonAnimation*& skeleton) {
    skeleton = nullptr;
    if (_baseSkeleton && _baseSkeleton->Root()) {
        Engine::GameObject* copy = _baseSkeleton->Instantiate(parent);
        skeleton = copy ? copy->GetComponentInChildren<Engine::SkeletonAnimation>(true) : nullptr;
    }
    // The children are listed before the first copy is made. If parent were this object, copying
    // inside the loop would keep adding children for the loop to visit. Inactive children are left
    // out, which keeps the mechanics that are not chosen out of the level.
    std::vector<Engine::GameObject*> children;
    for (int i = 0; i < transform()->childCount(); ++i)
        if (Engine::GameObject* child = transform()->GetChild(i)->gameObject(); child->activeSelf()) children.push_back(child);
    for (Engine::GameObject* child : children) {
        Engine::GameObject* copy = Engine::Instantiate(child, parent);
        // Images at or below a target are cleared on the copy alone, so the author still sees them
        // on the original.
        for (Target* target : copy->GetComponentsInChildren<Target>(true))
            for (Engine::Image* image : target->gameObject()->GetComponentsInChildren<Engine::Image>(true))
                image->color = Engine::Color::clear();
    }
}

// tap

Engine::RectTransform* LevelCreator::TapButtonRect() {
    // Looked up once and kept. If a link in the chain is missing, the reference stays empty and
    // the next call tries again.
    if (!_tapButtonRect)
        if (auto* tap = _tapMechanic.Get())
            if (auto* trigger = tap->TapTriggerUtility())
                if (Engine::Button* button = trigger->TapButton())
                    _tapButtonRect = Engine::Ref<Engine::RectTransform>(button->GetComponent<Engine::RectTransform>());
    return _tapButtonRect.Get();
}

void LevelCreator::CreateTapMechanic() {
    auto* tap = _tapMechanic.Get();
    auto* trigger = tap ? tap->TapTriggerUtility() : nullptr;
    Engine::Button* button = trigger ? trigger->TapButton() : nullptr;
    if (!button) return;
    // Copies the main button as it is now, so size and position set on it beforehand carry over.
    // The copy goes under the trigger's own transform.
    Engine::GameObject* copy = Engine::Instantiate(button->gameObject(), trigger->transform());
    // Each copy gets a random opaque colour, so overlapping buttons can be told apart while
    // authoring.
    if (auto* image = copy->GetComponent<Engine::Image>())
        image->color = FromHsv(Engine::Random::value(), Engine::Random::value(), Engine::Random::value());
    _addedTapButtons.push_back(Engine::Ref<Engine::GameObject>(copy));
}

// Entries whose button was already deleted by other means are dropped on the way, so one call
// removes one living button if there is any.
void LevelCreator::RemoveLastTapButton() {
    while (!_addedTapButtons.empty()) {
        Engine::GameObject* last = _addedTapButtons.back().Get();
        _addedTapButtons.pop_back();
        if (last) {
            Engine::DestroyImmediate(last);
            return;
        }
    }
}

// Moves the button to the world origin without touching _tapButtonRectPosition; the next position
// or scale change puts it back at the stored place.
void LevelCreator::OnTapButtonInitialPosSet() {
    if (Engine::RectTransform* rect = TapButtonRect()) rect->transform()->SetPosition(Engine::Vector3::zero());
}

void LevelCreator::OnTapButtonPositionOrScaleChanged() {
    Engine::RectTransform* rect = TapButtonRect();
    if (!rect) return;
    rect->transform()->SetLocalPosition({_tapButtonRectPosition.x, _tapButtonRectPosition.y, 0});
    rect->anchoredPosition = {_tapButtonRectPosition.x, _tapButtonRectPosition.y};
    // The field called a scale is used as a size: it goes to sizeDelta, and the transform's scale
    // is left alone.
    rect->sizeDelta = {_tapButtonRectScale.x, _tapButtonRectScale.y};
}

// erase

void LevelCreator::OnErasedSpriteChanged() {
    // The sprite is needed in two places, the renderer that shows the cover and the surface that
    // is scratched. Changing one alone would leave them with different pictures.
    if (auto* erase = _eraseMechanic.Get()) {
        if (auto* cover = erase->SpriteRenderer()) cover->sprite = _erasedSprite;
        if (auto* surface = erase->ScratchCardManager()) surface->ScratchSurfaceSprite = _erasedSprite;
    }
}

void LevelCreator::OnFakeErasedSpriteChanged() {
    if (auto* erase = _fakeErasedMechanic.Get()) {
        if (auto* cover = erase->SpriteRenderer()) cover->sprite = _fakeErasedSprite;
        if (auto* surface = erase->ScratchCardManager()) surface->ScratchSurfaceSprite = _fakeErasedSprite;
    }
}

void LevelCreator::OnEraserSpritePositionOrScaleChanged() {
    // The renderer is fetched on first use and reused while the reference is alive.
    if (!_eraseSpriteRenderer)
        if (auto* erase = _eraseMechanic.Get()) _eraseSpriteRenderer = Engine::Ref<Engine::SpriteRenderer>(erase->SpriteRenderer());
    if (Engine::SpriteRenderer* cover = _eraseSpriteRenderer.Get()) {
        cover->transform()->SetLocalScale(_mainEraserSpriteScale);
        cover->transform()->SetLocalPosition(_mainEraserSpriteTransformPosition);
    }
}

void LevelCreator::OnFakeEraserSpritePositionOrScaleChanged() {
    // The reference is emptied whenever a decoy is added or cleared, so this lookup lands on the
    // newest decoy.
    if (!_fakeEraseSpriteRenderer)
        if (auto* erase = _fakeErasedMechanic.Get())
            _fakeEraseSpriteRenderer = Engine::Ref<Engine::SpriteRenderer>(erase->SpriteRenderer());
    if (Engine::SpriteRenderer* cover = _fakeEraseSpriteRenderer.Get()) {
        cover->transform()->SetLocalScale(_fakeEraserSpriteScale);
        cover->transform()->SetLocalPosition(_fakeEraserSpriteTransformPosition);
    }
}

// Copies the main cover under this object, which is where ClearEraseMechanicCaches searches.
// Earlier decoys stay in the scene, but the fake sprite, position and scale fields now act on the
// new one.
void LevelCreator::AddAFakeErase() {
    auto* erase = _eraseMechanic.Get();
    if (!erase) return;
    auto* copy = Engine::Instantiate(erase, transform());
    copy->gameObject()->name = kFakeEraseName;
    _fakeErasedMechanic = Engine::Ref<EraseMechanic>(copy);
    // Without this the change method would go on moving the previous decoy's renderer.
    _fakeEraseSpriteRenderer = {};
}

void LevelCreator::ClearEraseMechanicCaches() {
    // Decoys, and the copy made last even before its decoy flag was set; never the main cover.
    for (EraseMechanic* erase : GetComponentsInChildren<EraseMechanic>(true)) {
        // Tested before the decoy flag, so the main cover survives even if that flag is set on it.
        if (erase == _eraseMechanic.Get()) continue;
        if (erase->GetIsFakeEraseValue() || erase == _fakeErasedMechanic.Get()) Engine::DestroyImmediate(erase->gameObject());
    }
    _fakeErasedMechanic = {};
    _fakeEraseSpriteRenderer = {};
}

// draw

void LevelCreator::AddDrawTrigger() {
    auto* draw = _drawMechanic.Get();
    auto prefab = draw ? Template(kDrawTriggerTemplate) : nullptr;
    if (!prefab) return;
    Engine::GameObject* copy = prefab->Instantiate(draw->transform());
    auto* target = copy->GetComponent<Target>();
    // The lists hold targets, so a template that lacks the component is given one.
    if (!target) target = copy->AddComponent<Target>();
    // Entered in both lists, the creator's and the mechanic's, so that their last entries name the
    // same trigger; RemoveLastDrawTrigger relies on that.
    _drawTriggerUtilities.push_back(Engine::Ref<Target>(target));
    draw->_drawTriggerUtilities.push_back(Engine::Ref<Target>(target));
}

void LevelCreator::RemoveLastDrawTrigger() {
    if (!_drawTriggerUtilities.empty()) {
        if (Target* last = _drawTriggerUtilities.back().Get()) Engine::DestroyImmediate(last->gameObject());
        _drawTriggerUtilities.pop_back();
    }
    // Normally the trigger behind this entry was destroyed just above, so the reference gives null
    // and only the entry is removed.
    if (auto* draw = _drawMechanic.Get(); draw && !draw->_drawTriggerUtilities.empty()) {
        if (Target* last = draw->_drawTriggerUtilities.back().Get()) Engine::DestroyImmediate(last->gameObject());
        draw->_drawTriggerUtilities.pop_back();
    }
}

void LevelCreator::ClearDrawMechanicCaches() {
    if (auto* draw = _drawMechanic.Get()) {
        // The mechanic's list goes first; the creator's list then mostly holds references to
        // objects already destroyed, which DestroyAll skips.
        DestroyAll(draw->_drawTriggerUtilities);
        draw->RenewList();
    }
    DestroyAll(_drawTriggerUtilities);
}

// drag

void LevelCreator::CreateCompletionBox() {
    auto* drag = _dragMechanic.Get();
    auto prefab = drag ? Template(kCompletionBoxTemplate) : nullptr;
    if (!prefab) return;
    Engine::GameObject* box = prefab->Instantiate();
    // Components are added only where the template lacks them, so settings authored on the
    // template are kept. Body type and the trigger flag are the exceptions and are forced below.
    if (!box->GetComponent<Engine::SpriteRenderer>()) box->AddComponent<Engine::SpriteRenderer>();
    box->transform()->SetParent(drag->transform(), false);
    box->tag = kCompletionBoxTag;
    if (!box->GetComponent<CompletionBoxUtility>()) box->AddComponent<CompletionBoxUtility>();
    if (!box->GetComponent<Engine::RectTransform>()) box->AddComponent<Engine::RectTransform>();
    auto* body = box->GetComponent<Engine::Rigidbody2D>();
    if (!body) body = box->AddComponent<Engine::Rigidbody2D>();
    // A kinematic body is not moved by gravity or forces, and a trigger collider reports overlaps
    // without pushing, so the box stays put while something is dragged into it.
    body->bodyType = Engine::RigidbodyType2D::Kinematic;
    auto* collider = box->GetComponent<Engine::BoxCollider2D>();
    if (!collider) collider = box->AddComponent<Engine::BoxCollider2D>();
    collider->isTrigger = true;
    // The reference must be set before the call below, which reads it to find the box. Position
    // and scale then come from the fields, including values edited before the box existed.
    _completionBox = Engine::Ref<Engine::GameObject>(box);
    OnCompletionBoxPositionAndScaleChanged();
    OnDragSpritePositionOrScaleChanged();
}

void LevelCreator::OnCompletionBoxPositionAndScaleChanged() {
    Engine::GameObject* box = _completionBox.Get();
    if (!box) return;
    // Only x and y are authored; z is fixed at 1 for scale and position alike.
    box->transform()->SetLocalScale({_completionBoxTransformScale.x, _completionBoxTransformScale.y, 1});
    box->transform()->SetLocalPosition({_completionBoxTransformPosition.x, _completionBoxTransformPosition.y, 1});
}

Engine::SpriteRenderer* LevelCreator::DragableSpriteRenderer() {
    // Found through the drag mechanic's draggable object and cached; stays empty, to be tried
    // again, while that object or its renderer is missing.
    if (!_dragableSpriteRenderer)
        if (auto* drag = _dragMechanic.Get())
            if (auto* draggable = drag->DragableObject())
                _dragableSpriteRenderer = Engine::Ref<Engine::SpriteRenderer>(draggable->GetComponent<Engine::SpriteRenderer>());
    return _dragableSpriteRenderer.Get();
}

void LevelCreator::OnDragSpritePositionOrScaleChanged() {
    if (Engine::SpriteRenderer* sprite = DragableSpriteRenderer()) {
        sprite->transform()->SetLocalScale({_mainDragSpriteTransformScale.x, _mainDragSpriteTransformScale.y, 1});
        sprite->transform()->SetLocalPosition({_mainDragSpriteTransformPosition.x, _mainDragSpriteTransformPosition.y, 1});
    }
}

void LevelCreator::OnDragSpriteChanged() {
    if (Engine::SpriteRenderer* sprite = DragableSpriteRenderer()) sprite->sprite = _dragableObjectSprite;
}

void LevelCreator::OnIsLinearDragChanged() {
    if (auto* drag = _dragMechanic.Get()) drag->IsLinearDrag = _isLinearDrag;
}

void LevelCreator::OnIsDragableObjectDestroyedAfterMechanicSuccessChanged() {
    if (auto* drag = _dragMechanic.Get())
        drag->SetDragableObjectActivationAfterMechanicSuccess(_isDragableObjectDestroyedAfterMechanicSuccess);
}

// Searches by component instead of using _completionBox, which knows only the box made last; boxes
// from earlier CreateCompletionBox calls are removed as well.
void LevelCreator::ClearDragMechanicCaches() {
    if (auto* drag = _dragMechanic.Get())
        for (CompletionBoxUtility* box : drag->GetComponentsInChildren<CompletionBoxUtility>(true))
            Engine::DestroyImmediate(box->gameObject());
    _completionBox = {};
}

// X-ray

Engine::GameObject* LevelCreator::CreateScannedObject(bool isReal) {
    // Checked before anything is created, so a missing X-ray mechanic leaves no stray object in
    // the scene.
    auto* xray = _xrayMechanic.Get();
    if (!xray) return nullptr;
    // Real and fake objects are built the same way; name, trigger flag and tag come from this
    // rule, and isReal also picks the list below.
    const ScannedObjectRule rule = ScannedObjectRuleFor(isReal);
    Engine::GameObject* scanned = Engine::GameObject::Create(rule.Name);
    scanned->AddComponent<Engine::Rigidbody2D>()->bodyType = Engine::RigidbodyType2D::Kinematic;
    auto* collider = scanned->AddComponent<Engine::BoxCollider2D>();
    collider->size = {1, 1};
    collider->isTrigger = rule.IsTrigger;
    auto* sprite = scanned->AddComponent<Engine::SpriteRenderer>();
    sprite->sortingLayerName = kScannedSortingLayer;
    sprite->sortingOrder = kScannedSortingOrder;
    sprite->maskInteraction = kScannedMaskInteraction;
    // A null tag in the rule means the new object keeps the tag it was created with.
    if (rule.Tag) scanned->tag = rule.Tag;
    scanned->transform()->SetLocalScale(kScannedObjectScale);
    scanned->transform()->SetParent(xray->transform(), false);
    (isReal ? _scannedSpriteList : _scannedFakeSpriteList).push_back(Engine::Ref<Engine::GameObject>(scanned));
    return scanned;
}

void LevelCreator::AddFakeScannedObject() { CreateScannedObject(false); }

// Takes one entry per call, even when its object is already gone, unlike RemoveLastTapButton,
// which goes on to the next living one.
void LevelCreator::ClearLastFakeScannedObject() {
    if (_scannedFakeSpriteList.empty()) return;
    if (Engine::GameObject* last = _scannedFakeSpriteList.back().Get()) Engine::DestroyImmediate(last);
    _scannedFakeSpriteList.pop_back();
}

void LevelCreator::OnObjectVisibilityAfterCompletionBoolChanged() {
    if (auto* xray = _xrayMechanic.Get()) xray->IsScannedObjectVisibleAfterCompletion = _isScannedObjectVisibleAfterCompletion;
}

// The strings are the names under which a visitor sees the fields, so renaming one breaks data
// stored under the old name. Cached references such as _tapButtonRect are included; if a visitor
// fills them, the lookups above use them as they are.
void LevelCreator::Reflect(Engine::Visitor& v) {
    v.Field("_levelName", _levelName);
    v.Field("_levelPrompt", _levelPrompt);
    v.Field("_levelBackgroundColor", _levelBackgroundColor);
    v.Field("_baseSkeleton", _baseSkeleton);
    v.Field("_audioUtilityList", _audioUtilityList);
    v.Field("_mechanicType", _mechanicType);
    v.Field("_tapMechanic", _tapMechanic);
    v.Field("_eraseMechanic", _eraseMechanic);
    v.Field("_dragMechanic", _dragMechanic);
    v.Field("_drawMechanic", _drawMechanic);
    v.Field("_xrayMechanic", _xrayMechanic);
    v.Field("_erasedSprite", _erasedSprite);
    v.Field("_fakeErasedSprite", _fakeErasedSprite);
    v.Field("_mainEraserSpriteTransformPosition", _mainEraserSpriteTransformPosition);
    v.Field("_mainEraserSpriteScale", _mainEraserSpriteScale);
    v.Field("_fakeEraserSpriteScale", _fakeEraserSpriteScale);
    v.Field("_fakeEraserSpriteTransformPosition", _fakeEraserSpriteTransformPosition);
    v.Field("_eraseSpriteRenderer", _eraseSpriteRenderer);
    v.Field("_fakeEraseSpriteRenderer", _fakeEraseSpriteRenderer);
    v.Field("_fakeErasedMechanic", _fakeErasedMechanic);
    v.Field("_tapButtonRectPosition", _tapButtonRectPosition);
    v.Field("_tapButtonRectScale", _tapButtonRectScale);
    v.Field("_tapButtonRect", _tapButtonRect);
    v.Field("_drawTriggerUtilities", _drawTriggerUtilities);
    v.Field("_dragableObjectSprite", _dragableObjectSprite);
    v.Field("_mainDragSpriteTransformPosition", _mainDragSpriteTransformPosition);
    v.Field("_mainDragSpriteTransformScale", _mainDragSpriteTransformScale);
    v.Field("_completionBox", _completionBox);
    v.Field("_isDragableObjectDestroyedAfterMechanicSuccess", _isDragableObjectDestroyedAfterMechanicSuccess);
    v.Field("_isLinearDrag", _isLinearDrag);
    v.Field("_completionBoxTransformPosition", _completionBoxTransformPosition);
    v.Field("_completionBoxTransformScale", _completionBoxTransformScale);
    v.Field("_dragableSpriteRenderer", _dragableSpriteRenderer);
    v.Field("_scannedSpriteList", _scannedSpriteList);
    v.Field("_scannedFakeSpriteList", _scannedFakeSpriteList);
    v.Field("_xrayObjectTransformPosition", _xrayObjectTransformPosition);
    v.Field("_xrayObjectTransformScale", _xrayObjectTransformScale);
    v.Field("_isScannedObjectVisibleAfterCompletion", _isScannedObjectVisibleAfterCompletion);
}

}  // namespace PelliquinStudio::Scripts::Utilities
