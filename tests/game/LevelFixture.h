#pragma once
// What the level road's tests start from: the game fixture at the frame rate the start-up chain
// leaves (120 a second), frames of 1 / targetFrameRate as a --fast run takes them, taps through
// the input simulator, and two ways to a level:
//  - LevelBuilder makes one in code, the way the level maker writes one (a level behaviour with
//    its mechanic wrapper and hint pointer, mechanics with their triggers, screen buttons bound
//    to "OnTap" and hint children at the matching world positions), for the mechanic tests;
//  - UseFixtureLevels serves the prefabs of tests/game/levels/Addressables (written by pq-level
//    from the descriptions beside them) by address, with the shipped resources, for the loader,
//    the level flow and the autoplay driver.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/boot/Boot.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/InputSimulator.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/HintBehaviour.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Utilities/AnimationWrapper.h"
#include "game/Scripts/Utilities/MechanicUtilities/FindDifferenceMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/TapMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/TapRotateMechanic.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/FindDifferencesTriggerUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapRotateTriggerUtility.h"
#include "tests/game/GameFixture.h"

namespace GameTesting {

namespace Mech = PelliquinStudio::Scripts::Utilities::MechanicUtilities;
namespace Util = PelliquinStudio::Scripts::Utilities;
using PelliquinStudio::Scripts::LevelBehaviour;
using PelliquinStudio::Scripts::Controllers::HintBehaviour;

// The world point under a screen pixel (the default camera: screen centre at the origin).
inline Engine::Vector3 WorldAt(Engine::Vector2 screen) { return {screen.x - 540, screen.y - 960, 0}; }

// A level made in code. Every object is live at once; Initialize runs the level behaviour's set-up.
class LevelBuilder {
public:
    explicit LevelBuilder(std::string name = "Level") {
        root = Engine::GameObject::Create(std::move(name));
        level = root->AddComponent<LevelBehaviour>();
        wrapper = root->AddComponent<Util::MechanicWrapper>();
        level->_mechanicWrapper = Engine::Ref<Util::MechanicWrapper>(wrapper);
        auto* hintObject = Engine::GameObject::Create("Hint", root);
        hint = hintObject->AddComponent<HintBehaviour>();
        auto* pointer = Engine::GameObject::Create("Pointer", hintObject);
        hint->_hintSpriteRenderer = Engine::Ref<Engine::SpriteRenderer>(pointer->AddComponent<Engine::SpriteRenderer>());
        level->_hintBehaviour = Engine::Ref<HintBehaviour>(hint);
        level->_levelBehaviourData.LevelMechanicType = Util::MechanicType::Tap;
    }

    // A screen button over the point, bound to the trigger's "OnTap", on a canvas of its own.
    Engine::Button* AddButton(Engine::GameObject* trigger, Engine::Vector2 screen, Engine::Vector2 size = {120, 120}) {
        auto* canvas = Engine::GameObject::Create("Canvas", trigger);
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        auto* object = Engine::GameObject::Create("Button", canvas);
        object->tag = "mechanic";
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->anchoredPosition = {screen.x - 540, screen.y - 960};
        rect->sizeDelta = size;
        object->AddComponent<Engine::Image>();
        auto* button = object->AddComponent<Engine::Button>();
        button->onClick.AddPersistentListener(trigger, "OnTap");
        return button;
    }
    // The trigger object of a mechanic: its first child is the hint target at the button's point.
    template <class Trigger>
    Trigger* AddTrigger(Engine::GameObject* mechanic, Engine::Vector2 screen) {
        auto* object = Engine::GameObject::Create(mechanic->name + "Trigger", mechanic);
        auto* target = Engine::GameObject::Create("HintTarget", object);
        target->transform()->SetPosition(WorldAt(screen));
        return object->AddComponent<Trigger>();
    }
    template <class M>
    M* AddMechanic(const std::string& name, bool decoy) {
        auto* object = Engine::GameObject::Create(name, root);
        auto* mechanic = object->AddComponent<M>();
        mechanic->_isFakeMechanic = decoy;
        wrapper->_multiMechanics.emplace_back(mechanic);
        wrapper->_mechanicContainer.MechanicDatas.push_back({Engine::Ref<Mech::BaseMechanic>(mechanic), false});
        return mechanic;
    }

    Mech::TapMechanic* AddTap(Engine::Vector2 screen, bool decoy = false, const std::string& name = "Tap") {
        auto* mechanic = AddMechanic<Mech::TapMechanic>(name, decoy);
        auto* trigger = AddTrigger<Util::TriggerEntryUtilities::TapTriggerUtility>(mechanic->gameObject(), screen);
        trigger->_tapButton = Engine::Ref<Engine::Button>(AddButton(trigger->gameObject(), screen));
        mechanic->_tapTriggerUtility = Engine::Ref<Util::TriggerEntryUtilities::TapTriggerUtility>(trigger);
        return mechanic;
    }
    Mech::TapRotateMechanic* AddTapRotate(Engine::Vector2 screen, Engine::Vector3 turn, int turns) {
        auto* mechanic = AddMechanic<Mech::TapRotateMechanic>("Rotate", false);
        auto* trigger = AddTrigger<TapRotateTriggerUtility>(mechanic->gameObject(), screen);
        trigger->_tapButton = Engine::Ref<Engine::Button>(AddButton(trigger->gameObject(), screen));
        mechanic->_tapRotateTriggerUtility = Engine::Ref<TapRotateTriggerUtility>(trigger);
        auto* piece = Engine::GameObject::Create("Piece", root);
        piece->transform()->SetPosition(WorldAt(screen));
        mechanic->_objectToReturn = Engine::Ref<Engine::GameObject>(piece);
        mechanic->_rotationVector = turn;
        mechanic->_desiredRotateCount = turns;
        return mechanic;
    }
    // A difference: the spot at `a` (its trigger holds the buttons at a and b) and its twin at b.
    std::pair<Mech::FindDifferenceMechanic*, Mech::FindDifferenceMechanic*> AddDifference(Engine::Vector2 a, Engine::Vector2 b,
                                                                                          bool twinIsDecoy = false) {
        auto* spot = AddMechanic<Mech::FindDifferenceMechanic>("Spot", false);
        auto* twin = AddMechanic<Mech::FindDifferenceMechanic>("Twin", twinIsDecoy);
        auto* trigger = AddTrigger<FindDifferencesTriggerUtility>(spot->gameObject(), a);
        trigger->_findDifferenceTapButton = Engine::Ref<Engine::Button>(AddButton(trigger->gameObject(), a));
        trigger->_findDifferenceTwinButton = Engine::Ref<Engine::Button>(AddButton(trigger->gameObject(), b));
        spot->_findDifferencesTriggerUtility = Engine::Ref<FindDifferencesTriggerUtility>(trigger);
        spot->_twinMechanic = Engine::Ref<Mech::FindDifferenceMechanic>(twin);
        twin->_twinMechanic = Engine::Ref<Mech::FindDifferenceMechanic>(spot);
        return {spot, twin};
    }

    Util::AnimationWrapper* AddAnimationWrapper() {
        animation = root->AddComponent<Util::AnimationWrapper>();
        level->_animationWrapper = Engine::Ref<Util::AnimationWrapper>(animation);
        return animation;
    }
    // A skeleton whose animations last the given seconds, in order.
    Engine::SkeletonAnimation* AddSkeleton(const std::vector<float>& durations, const std::string& name = "Skeleton") {
        auto data = std::make_shared<Engine::SkeletonData>();
        for (size_t i = 0; i < durations.size(); ++i) data->animations.push_back({"a" + std::to_string(i), durations[i]});
        auto* skeleton = Engine::GameObject::Create(name, root)->AddComponent<Engine::SkeletonAnimation>();
        skeleton->skeletonDataAsset = data;
        skeleton->Initialize(true);
        return skeleton;
    }
    // An animation entry of the wrapper for a mechanic.
    Util::AnimationDatas& Animate(Mech::BaseMechanic* mechanic, Engine::SkeletonAnimation* skeleton, int slot) {
        Util::AnimationDatas entry;
        entry.BaseMechanic = Engine::Ref<Mech::BaseMechanic>(mechanic);
        entry.Animaton = Engine::Ref<Engine::SkeletonAnimation>(skeleton);
        entry.AnimationSlotIndex = slot;
        animation->_animationDatas.push_back(entry);
        return animation->_animationDatas.back();
    }

    void Ordered() { wrapper->_mechanicOrderType = Util::MechanicOrderType::InOrder; }
    LevelBehaviour* Initialize(PelliquinStudio::Scripts::LevelManager* manager = nullptr) {
        level->Initialize(manager);
        return level;
    }

    Engine::GameObject* root = nullptr;
    LevelBehaviour* level = nullptr;
    Util::MechanicWrapper* wrapper = nullptr;
    HintBehaviour* hint = nullptr;
    Util::AnimationWrapper* animation = nullptr;
};

class LevelFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
        Engine::Application::targetFrameRate = 120;
    }
    void TearDown() override {
        GameFixture::TearDown();
        std::error_code ignored;
        if (!overlay.empty()) std::filesystem::remove_all(overlay, ignored);
    }

    static double Frame() { return App::Boot::FastFrame(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(Frame());
    }
    void PlayFast(double seconds) { world->Advance(seconds, Frame()); }
    // A press and a release in the next two frames, as a finger taps.
    void Tap(Engine::Vector2 screen) {
        Engine::InputSimulator input;
        input.Tap(screen);
        input.Play(Frame());
    }

    // Resources read the shipped content with the entries of `overrides` (a folder below
    // tests/game/levels) in place of theirs; the addressable store serves the fixture levels.
    void UseFixtureLevels(const std::string& overrides = "") {
        namespace fs = std::filesystem;
        const fs::path shipped = TestSupport::SourcePath("assets");
        const fs::path levels = TestSupport::SourcePath("tests/game/levels");
        overlay = folder / "assets";
        fs::remove_all(overlay);
        fs::create_directories(overlay / "Resources");
        const fs::path own = overrides.empty() ? fs::path() : levels / overrides;
        if (!own.empty())
            for (const auto& entry : fs::directory_iterator(own))
                fs::create_symlink(entry.path(), overlay / "Resources" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "Resources"))
            if (!fs::exists(overlay / "Resources" / entry.path().filename()))
                fs::create_symlink(entry.path(), overlay / "Resources" / entry.path().filename());
        fs::create_directory_symlink(shipped / "StreamingAssets", overlay / "StreamingAssets");
        fs::create_directory_symlink(levels / "Addressables", overlay / "Addressables");
        Engine::Resources::SetRoot(overlay);
    }

    // The shipped game scene with the main series at `levelNumber`; frames until the loading bar
    // has started the game and its level is placed. Null when no level came.
    LevelBehaviour* StartAt(int levelNumber) {
        PelliquinStudio::Scripts::Data::PlayerData::CurrentLevelId(levelNumber);
        hub = BuildGameScene();
        if (!hub) return nullptr;
        world->StepUntil([this] { return Placed() != nullptr; }, 600, Frame());
        return Placed();
    }
    LevelBehaviour* Placed() const { return PelliquinStudio::Scripts::LevelManager::PlacedLevel(hub); }
    PelliquinStudio::Scripts::LevelManager* Levels() const { return hub ? hub->LevelManager.Get() : nullptr; }

    PelliquinStudio::Scripts::GameManager* hub = nullptr;
    std::filesystem::path overlay;
};

}  // namespace GameTesting
