/*
 * Drives the level authoring tool as an editor would: a test sets a field, calls the matching
 * handler or button method, and looks at the objects that result. The fixture builds the tool with
 * five mechanic children, and OnMechanicTypeChanged picks the one to activate and resets its
 * defaults. Two case tables cover the mechanic types and the pieces that can be added and removed,
 * and single tests cover tags, colliders, clearing and copying into a level. The last test
 * compares the tool's results with those of the level writer, so a default changed on one side
 * alone fails there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Utilities/LevelCreator.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/CompletionBoxUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/DragTriggerUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapTriggerUtility.h"
#include "game/scratchsurface/ScratchCardManager.h"
#include "tests/game/GameFixture.h"
#include "tools/levels/LevelDescription.h"
#include "tools/levels/LevelWriter.h"

namespace {

namespace Mech = PelliquinStudio::Scripts::Utilities::MechanicUtilities;
namespace Trig = PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities;
using PelliquinStudio::Scripts::Utilities::LevelCreator;
using PelliquinStudio::Scripts::Utilities::MechanicType;
using Engine::Vector3;

// The authoring object as a designer keeps it: the tool with one inactive child per mechanic.
// Public: the case tables look into it.
class LevelCreatorTest : public GameTesting::GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        root = Engine::GameObject::Create("LevelCreator");
        tool = root->AddComponent<LevelCreator>();

        auto* tapObject = Child("TapMechanic");
        auto* tap = tapObject->AddComponent<Mech::TapMechanic>();
        // The trigger starts with one button of its own. Counts of added tap buttons have to leave
        // this one out, and the tool's size and position defaults are applied to it.
        auto* trigger = Engine::GameObject::Create("Trigger", tapObject)->AddComponent<Trig::TapTriggerUtility>();
        auto* buttonObject = Engine::GameObject::Create("Button", trigger->gameObject());
        buttonObject->AddComponent<Engine::RectTransform>();
        buttonObject->AddComponent<Engine::Image>();
        trigger->_tapButton = Engine::Ref<Engine::Button>(buttonObject->AddComponent<Engine::Button>());
        tap->_tapTriggerUtility = Engine::Ref<Trig::TapTriggerUtility>(trigger);
        tool->_tapMechanic = Engine::Ref<Mech::TapMechanic>(tap);

        auto* eraseObject = Child("EraseMechanic");
        auto* erase = eraseObject->AddComponent<Mech::EraseMechanic>();
        auto* card = Engine::GameObject::Create("ScratchCard", eraseObject);
        auto* cover = Engine::GameObject::Create("Cover", card)->AddComponent<Engine::SpriteRenderer>();
        // The cover's renderer and the scratch card manager are separate references because a
        // changed erase sprite has to reach both.
        erase->_spriteRenderer = Engine::Ref<Engine::SpriteRenderer>(cover);
        erase->_scratchCardManager = Engine::Ref<ScratchCardManager>(card->AddComponent<ScratchCardManager>());
        tool->_eraseMechanic = Engine::Ref<Mech::EraseMechanic>(erase);

        auto* dragObject = Child("DragMechanic");
        auto* drag = dragObject->AddComponent<DragMechanic>();
        auto* draggable = Engine::GameObject::Create("Draggable", dragObject);
        // The dragged object needs its own renderer: OnDragSpriteChanged puts the sprite on it.
        draggable->AddComponent<Engine::SpriteRenderer>();
        drag->_dragTriggerUtility = Engine::Ref<DragTriggerUtility>(draggable->AddComponent<DragTriggerUtility>());
        tool->_dragMechanic = Engine::Ref<DragMechanic>(drag);

        tool->_drawMechanic = Engine::Ref<Mech::DrawMechanic>(Child("DrawMechanic")->AddComponent<Mech::DrawMechanic>());
        tool->_xrayMechanic = Engine::Ref<XrayMechanic>(Child("XrayMechanic")->AddComponent<XrayMechanic>());
    }
    Engine::GameObject* Child(const std::string& name) {
        auto* object = Engine::GameObject::Create(name, root);
        // Starts inactive, so a mechanic found active later was turned on by the tool. It also
        // means that searches below these children must include inactive objects.
        object->SetActive(false);
        return object;
    }
    Engine::GameObject* Object(Engine::Component* mechanic) const { return mechanic->gameObject(); }
    Engine::RectTransform* TapButton() const {
        return tool->_tapMechanic->TapTriggerUtility()->TapButton()->GetComponent<Engine::RectTransform>();
    }
    Engine::Transform* Cover() const { return tool->_eraseMechanic->SpriteRenderer()->transform(); }
    size_t Decoys() const {
        size_t count = 0;
        // Adds 1 for each erase mechanic that is not the tool's own. It goes by identity and not
        // by the fake flag, so a decoy that was never flagged is counted too.
        for (auto* erase : root->GetComponentsInChildren<Mech::EraseMechanic>(true)) count += erase != tool->_eraseMechanic.Get();
        return count;
    }
    // Direct children only. Comparing this with a list's size shows whether objects and list
    // entries are added and removed together.
    size_t Children(Engine::Component* under) const { return static_cast<size_t>(under->transform()->childCount()); }

    Engine::GameObject* root = nullptr;
    LevelCreator* tool = nullptr;
};

// Each mechanic type: the one child it activates and the defaults it applies.
struct TypeCase {
    std::string name;
    MechanicType type;
    // Takes the tool as an argument because the table is built before any fixture exists, so a
    // case can't hold a pointer to a mechanic.
    std::function<Engine::Component*(LevelCreator&)> active;  // null: none
    std::function<void(LevelCreatorTest&)> defaults;
};

class LevelCreatorTypeTest : public LevelCreatorTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(LevelCreatorTypeTest, ActivatesOnlyItsMechanicWithItsDefaults) {
    const TypeCase& c = GetParam();
    tool->_mechanicType = c.type;
    tool->OnMechanicTypeChanged();
    // Stays null for a type without a mechanic. No child equals null, so the loop then expects all
    // five to be inactive.
    Engine::Component* expected = c.active ? c.active(*tool) : nullptr;
    for (Engine::Component* mechanic : std::initializer_list<Engine::Component*>{
             tool->_tapMechanic.Get(), tool->_eraseMechanic.Get(), tool->_dragMechanic.Get(), tool->_drawMechanic.Get(),
             tool->_xrayMechanic.Get()})
        EXPECT_EQ(Object(mechanic)->activeSelf(), mechanic == expected) << Object(mechanic)->name;
    // An empty std::function throws when called, and several types have no defaults to check.
    if (c.defaults) c.defaults(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LevelCreatorTypeTest,
    testing::Values(
        TypeCase{"None", MechanicType::None, nullptr, nullptr},
        TypeCase{"Tap", MechanicType::Tap, [](LevelCreator& t) { return t._tapMechanic.Get(); },
                 [](LevelCreatorTest& f) {
                     // Width and height of the button, which also has to sit exactly on its
                     // parent's origin.
                     EXPECT_EQ(f.TapButton()->sizeDelta, Engine::Vector2(300, 300));
                     EXPECT_EQ(f.TapButton()->transform()->localPosition(), Vector3::zero());
                 }},
        TypeCase{"Drag", MechanicType::Drag, [](LevelCreator& t) { return t._dragMechanic.Get(); },
                 [](LevelCreatorTest& f) {
                     // For a drag the defaults go into the tool's fields and not onto an object,
                     // as the box is made only later by CreateCompletionBox.
                     EXPECT_EQ(f.tool->_completionBoxTransformScale, Engine::Vector2(100, 100));
                     EXPECT_EQ(f.tool->_completionBoxTransformPosition, Engine::Vector2(0, 0));
                 }},
        TypeCase{"Erase", MechanicType::Erase, [](LevelCreator& t) { return t._eraseMechanic.Get(); },
                 [](LevelCreatorTest& f) {
                     EXPECT_EQ(f.Cover()->localPosition(), Vector3(0, 0, -10));
                     EXPECT_EQ(f.Cover()->localScale(), Vector3(100, 100, 1));
                     // The fields for a decoy's cover get the same numbers as the real cover, so
                     // both kinds start from one depth and one scale.
                     EXPECT_EQ(f.tool->_fakeEraserSpriteTransformPosition, Vector3(0, 0, -10));
                     EXPECT_EQ(f.tool->_fakeEraserSpriteScale, Vector3(100, 100, 1));
                 }},
        TypeCase{"Draw", MechanicType::Draw, [](LevelCreator& t) { return t._drawMechanic.Get(); }, nullptr},
        TypeCase{"Xray", MechanicType::Xray, [](LevelCreator& t) { return t._xrayMechanic.Get(); }, nullptr},
        TypeCase{"FindDifferenceActivatesNothing", MechanicType::FindDifference, nullptr, nullptr}),
    [](const testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

// Each piece a designer adds and removes again: after two adds one remove leaves one (a removal of
// the last) or none (a clearing of all); a remove on an empty list changes nothing and fails nothing.
struct PieceCase {
    std::string name;
    std::function<void(LevelCreator&)> add, remove;
    std::function<size_t(LevelCreatorTest&)> count;
    // Holds 1 where remove takes the last piece and 0 where it clears them all.
    size_t afterOneRemove = 1;
};

class LevelCreatorPieceTest : public LevelCreatorTest, public testing::WithParamInterface<PieceCase> {};

// The count runs 0, 0, 2, then 1 or 0, then 0. The last two removals guarantee a call on an empty
// list in both kinds of case, after pieces have existed as well as before. No frame is played
// between a removal and its count, so a piece must leave the hierarchy at once.
TEST_P(LevelCreatorPieceTest, AddTwiceRemoveOnceAndRemovingFromEmptyIsHarmless) {
    const PieceCase& c = GetParam();
    c.remove(*tool);
    EXPECT_EQ(c.count(*this), 0u);
    c.add(*tool);
    c.add(*tool);
    EXPECT_EQ(c.count(*this), 2u);
    c.remove(*tool);
    EXPECT_EQ(c.count(*this), c.afterOneRemove);
    c.remove(*tool);
    c.remove(*tool);
    EXPECT_EQ(c.count(*this), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, LevelCreatorPieceTest,
    testing::Values(
        PieceCase{"DrawTargets", [](LevelCreator& t) { t.AddDrawTrigger(); }, [](LevelCreator& t) { t.RemoveLastDrawTrigger(); },
                  [](LevelCreatorTest& f) {
                      // Three records must agree after each step: the tool's list, the mechanic's
                      // own list and the child objects. A removal that forgot one of them would
                      // leave a target behind or a dangling entry.
                      EXPECT_EQ(f.tool->_drawTriggerUtilities.size(), f.tool->_drawMechanic->DrawTriggerUtilities().size());
                      EXPECT_EQ(f.Children(f.tool->_drawMechanic.Get()), f.tool->_drawTriggerUtilities.size());
                      return f.tool->_drawTriggerUtilities.size();
                  }},
        PieceCase{"FakeScannedObjects", [](LevelCreator& t) { t.AddFakeScannedObject(); },
                  [](LevelCreator& t) { t.ClearLastFakeScannedObject(); },
                  [](LevelCreatorTest& f) {
                      // The mechanic has no children in the fixture, so its child count is exactly
                      // the number of fakes.
                      EXPECT_EQ(f.Children(f.tool->_xrayMechanic.Get()), f.tool->_scannedFakeSpriteList.size());
                      return f.tool->_scannedFakeSpriteList.size();
                  }},
        PieceCase{"TapButtons", [](LevelCreator& t) { t.CreateTapMechanic(); }, [](LevelCreator& t) { t.RemoveLastTapButton(); },
                  [](LevelCreatorTest& f) { return f.Children(f.tool->_tapMechanic->TapTriggerUtility()) - 1; }},
        PieceCase{"CompletionBoxes", [](LevelCreator& t) { t.CreateCompletionBox(); },
                  [](LevelCreator& t) { t.ClearDragMechanicCaches(); },
                  [](LevelCreatorTest& f) {
                      // The drag mechanic is still inactive in this test, so the search has to
                      // include inactive objects or it would find no box.
                      return f.tool->_dragMechanic->GetComponentsInChildren<CompletionBoxUtility>(true).size();
                  },
                  0},
        PieceCase{"DecoyCovers",
                  [](LevelCreator& t) {
                      t.AddAFakeErase();
                      // The flag is set right after the add, while _fakeErasedMechanic refers to
                      // the new cover. Clearing must then remove both decoys and leave the tool's
                      // own erase mechanic alone.
                      t._fakeErasedMechanic->_isFakeMechanic = true;
                  },
                  [](LevelCreator& t) { t.ClearEraseMechanicCaches(); }, [](LevelCreatorTest& f) { return f.Decoys(); }, 0}),
    [](const testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

TEST_F(LevelCreatorTest, ARealHiddenObjectIsTaggedAndATriggerADecoyIsNeither) {
    // Both kinds share their collider, body, sorting and scale, and differ in name, tag, trigger
    // and the list that keeps them. Running both on one tool also shows that neither ends up in
    // the other's list.
    for (bool real : {true, false}) {
        SCOPED_TRACE(real ? "real" : "decoy");
        Engine::GameObject* scanned = tool->CreateScannedObject(real);
        ASSERT_NE(scanned, nullptr);
        EXPECT_EQ(scanned->name, real ? "Scanned Object" : "Fake Scanned Object");
        EXPECT_EQ(scanned->tag, real ? "CompletionBox" : "Untagged");
        EXPECT_EQ(scanned->GetComponent<Engine::BoxCollider2D>()->isTrigger, real);
        // A collider of 1 by 1 under the scale of 100 checked below covers 100 by 100 units of the
        // parent's space.
        EXPECT_EQ(scanned->GetComponent<Engine::BoxCollider2D>()->size, Engine::Vector2(1, 1));
        EXPECT_TRUE(scanned->GetComponent<Engine::Rigidbody2D>()->isKinematic());
        auto* sprite = scanned->GetComponent<Engine::SpriteRenderer>();
        EXPECT_EQ(sprite->sortingLayerName, "Mask");
        EXPECT_EQ(sprite->sortingOrder, 10);
        EXPECT_EQ(scanned->transform()->localScale(), Vector3(100, 100, 1));
        EXPECT_EQ(scanned->transform()->parent(), tool->_xrayMechanic->transform());
    }
    EXPECT_EQ(tool->_scannedSpriteList.size(), 1u);
    EXPECT_EQ(tool->_scannedFakeSpriteList.size(), 1u);
}

TEST_F(LevelCreatorTest, TheCompletionBoxIsATaggedKinematicTriggerAtItsSizeUnderTheDragMechanic) {
    tool->_mechanicType = MechanicType::Drag;
    // Has to come before the box is made: it fills the tool's fields with the default scale (100,
    // 100) and position (0, 0) that the box then shows.
    tool->OnMechanicTypeChanged();
    tool->CreateCompletionBox();
    Engine::GameObject* box = tool->_completionBox.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->tag, "CompletionBox");
    EXPECT_EQ(box->transform()->parent(), tool->_dragMechanic->transform());
    EXPECT_TRUE(box->GetComponent<Engine::BoxCollider2D>()->isTrigger);
    EXPECT_TRUE(box->GetComponent<Engine::Rigidbody2D>()->isKinematic());
    EXPECT_NE(box->GetComponent<Engine::SpriteRenderer>(), nullptr);
    EXPECT_EQ(box->transform()->localScale(), Vector3(100, 100, 1));
    // The position field has only x and y, so the depth of 1 comes from CreateCompletionBox
    // itself.
    EXPECT_EQ(box->transform()->localPosition(), Vector3(0, 0, 1));
}

TEST_F(LevelCreatorTest, SwitchingFromEraseToTapRemovesEveryDecoyCoverAndResetsTheButton) {
    tool->_mechanicType = MechanicType::Erase;
    tool->OnMechanicTypeChanged();
    for (int i = 0; i < 2; ++i) {
        tool->AddAFakeErase();
        EXPECT_EQ(tool->_fakeErasedMechanic->gameObject()->name, "_fakeEraseMechanic");
        tool->_fakeErasedMechanic->_isFakeMechanic = true;
    }
    // Moved away from the default, so that the 300 by 300 found after the switch proves a reset.
    TapButton()->sizeDelta = {40, 40};
    tool->_mechanicType = MechanicType::Tap;
    tool->OnMechanicTypeChanged();
    EXPECT_EQ(Decoys(), 0u);
    EXPECT_EQ(TapButton()->sizeDelta, Engine::Vector2(300, 300));
    // The type table starts with each child inactive, so this is where a mechanic that was active
    // is seen to be turned off.
    EXPECT_FALSE(Object(tool->_eraseMechanic.Get())->activeSelf());
}

TEST_F(LevelCreatorTest, TheLevelNameFallsBackAndClearingResetsTheLevel) {
    // An empty name gives the fallback. LevelName returns it without storing it in the field, and
    // clearing leads back to it.
    EXPECT_EQ(tool->LevelName(), "UnnamedLevel");
    tool->_levelName = "Level50";
    EXPECT_EQ(tool->LevelName(), "Level50");
    tool->_levelPrompt = "LV_50";
    tool->_levelBackgroundColor = Engine::Color::red();
    tool->_mechanicType = MechanicType::Draw;
    // Two blank entries are enough, since only the emptying of the list is checked.
    tool->_audioUtilityList.resize(2);
    tool->AddDrawTrigger();
    tool->ClearLevelCreator();
    EXPECT_EQ(tool->LevelName(), "UnnamedLevel");
    EXPECT_TRUE(tool->_levelPrompt.empty());
    EXPECT_EQ(tool->_levelBackgroundColor, Engine::Color::black());
    EXPECT_EQ(tool->_mechanicType, MechanicType::None);
    EXPECT_TRUE(tool->_audioUtilityList.empty());
    EXPECT_TRUE(tool->_drawTriggerUtilities.empty());
    // The draw target's object must go together with its list entry, or the next level would start
    // with a leftover child.
    EXPECT_EQ(Children(tool->_drawMechanic.Get()), 0u);
}

TEST_F(LevelCreatorTest, SpritesAndFlagsReachTheMechanics) {
    auto sprite = std::make_shared<Engine::Sprite>();
    // One sprite serves both fields, and the checks compare the shared pointer itself: the
    // mechanics must hold this very sprite and not an equal copy.
    tool->_erasedSprite = tool->_dragableObjectSprite = sprite;
    tool->OnErasedSpriteChanged();
    tool->OnDragSpriteChanged();
    EXPECT_EQ(tool->_eraseMechanic->SpriteRenderer()->sprite, sprite);
    EXPECT_EQ(tool->_eraseMechanic->ScratchCardManager()->ScratchSurfaceSprite, sprite);
    EXPECT_EQ(tool->_dragMechanic->DragableObject()->GetComponent<Engine::SpriteRenderer>()->sprite, sprite);
    // The flags are set on the tool first and then handed over by a handler each, so a new flag
    // needs its handler as well as its field.
    tool->_isLinearDrag = tool->_isScannedObjectVisibleAfterCompletion = true;
    tool->OnIsLinearDragChanged();
    tool->OnObjectVisibilityAfterCompletionBoolChanged();
    EXPECT_TRUE(tool->_dragMechanic->IsLinearDrag);
    EXPECT_TRUE(tool->_xrayMechanic->IsScannedObjectVisibleAfterCompletion);
}

TEST_F(LevelCreatorTest, LevelObjectsAreCopiesOfTheActiveMechanicWithInvisibleDrawTargets) {
    tool->_mechanicType = MechanicType::Draw;
    tool->OnMechanicTypeChanged();
    tool->AddDrawTrigger();
    auto* level = Engine::GameObject::Create("Level");
    // A marker that must never be dereferenced. It is not null, so the null found afterwards
    // proves that CreateLevelObjects writes the pointer even when the level has no skeleton, and a
    // caller can rely on it.
    Engine::SkeletonAnimation* skeleton = reinterpret_cast<Engine::SkeletonAnimation*>(1);
    tool->CreateLevelObjects(level->transform(), skeleton);
    EXPECT_EQ(skeleton, nullptr);
    // One child means that only the active mechanic was copied and the four others stayed behind.
    ASSERT_EQ(level->transform()->childCount(), 1);
    auto targets = level->GetComponentsInChildren<Trig::DrawTriggerUtility>(true);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets.front()->GetComponent<Engine::Image>()->color, Engine::Color::clear());
    // The target is made invisible on the copy alone. If the tool's own target were cleared as
    // well, a designer could no longer see it after the level is created.
    EXPECT_NE(tool->_drawTriggerUtilities.front()->GetComponent<Engine::Image>()->color, Engine::Color::clear());
}

// The level maker and the tool share their defaults: a level the maker writes from a description
// that leaves them out holds what the tool makes.
TEST_F(LevelCreatorTest, ALevelTheMakerWritesHoldsTheToolsDefaults) {
    // The text leaves out the depths, the scales, the tags and the size of the completion box, so
    // these have to come from the writer. Parsing, writing and instantiating are each asserted
    // because the later steps need their result, and errors.front() is read only if parsing
    // failed.
    Tools::Levels::LevelDescription description;
    std::vector<std::string> errors;
    ASSERT_TRUE(Tools::Levels::LevelDescription::Parse(R"({"prompt": "LV_1", "mechanicType": "Erase", "mechanics": [
        {"kind": "erase", "name": "Mud", "at": [540, 1200], "size": [300, 200], "cover": "Sprites/Levels/Common/Eraser"},
        {"kind": "drag", "name": "Apple", "at": [300, 600], "size": [160, 160], "piece": {"sprite": "Sprites/Levels/Common/Eraser"},
         "box": {"at": [800, 1300]}},
        {"kind": "xray", "name": "Ghost", "at": [540, 860], "size": [160, 180], "piece": {"sprite": "Sprites/Levels/Common/Eraser"},
         "lens": {"at": [540, 300], "size": [260, 260], "sprite": "Sprites/Levels/Common/Eraser"}}]})",
                                                       "Made.level.json", description, errors))
        << errors.front();
    std::string error;
    auto prefab = Engine::Prefab::FromJson(Tools::Levels::LevelWriter::Write(description), "Made", &error);
    ASSERT_TRUE(prefab) << error;
    Engine::GameObject* made = prefab->Instantiate();

    auto* erase = made->GetComponentInChildren<Mech::EraseMechanic>(true);
    ASSERT_NE(erase, nullptr);
    // Copied by value before the tool touches the object. The made erase mechanic then takes the
    // place of the tool's own, and OnMechanicTypeChanged writes the tool's defaults over its
    // cover. If position and scale are still the same afterwards, the writer had used those
    // defaults already.
    const Vector3 madeAt = erase->SpriteRenderer()->transform()->localPosition();
    const Vector3 madeScale = erase->SpriteRenderer()->transform()->localScale();
    tool->_eraseMechanic = Engine::Ref<Mech::EraseMechanic>(erase);
    tool->_mechanicType = MechanicType::Erase;
    tool->OnMechanicTypeChanged();
    EXPECT_EQ(erase->SpriteRenderer()->transform()->localPosition(), madeAt);
    EXPECT_EQ(erase->SpriteRenderer()->transform()->localScale(), madeScale);

    // The box's size on screen: its collider through its scale.
    auto* drag = made->GetComponentInChildren<DragMechanic>(true);
    ASSERT_NE(drag, nullptr);
    const Engine::Transform* madeBox = drag->CompletionBox()->transform();
    // Size and scale are compared as a product because the two sides may split it differently: a
    // collider of 1 at scale 100 and one of 100 at scale 1 cover the same area.
    const Engine::Vector2 madeSize = madeBox->gameObject()->GetComponent<Engine::BoxCollider2D>()->size;
    tool->_mechanicType = MechanicType::Drag;
    tool->OnMechanicTypeChanged();
    tool->CreateCompletionBox();
    const Engine::Transform* box = tool->_completionBox->transform();
    const Engine::Vector2 size = box->gameObject()->GetComponent<Engine::BoxCollider2D>()->size;
    EXPECT_EQ(madeSize.x * madeBox->localScale().x, size.x * box->localScale().x);
    EXPECT_EQ(madeSize.y * madeBox->localScale().y, size.y * box->localScale().y);
    EXPECT_EQ(madeBox->gameObject()->tag, box->gameObject()->tag);

    auto* xray = made->GetComponentInChildren<XrayMechanic>(true);
    ASSERT_NE(xray, nullptr);
    const Engine::SpriteRenderer* madeHidden = xray->ScannedObject();
    // The real variant is made, since a decoy has another tag and no trigger. The comparison takes
    // the values from the tool and not from constants, so it holds when both sides change
    // together.
    const Engine::SpriteRenderer* hidden = tool->CreateScannedObject(true)->GetComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(madeHidden->gameObject()->tag, hidden->gameObject()->tag);
    EXPECT_EQ(madeHidden->maskInteraction, hidden->maskInteraction);
    EXPECT_EQ(madeHidden->sortingOrder, hidden->sortingOrder);
    EXPECT_EQ(madeHidden->gameObject()->GetComponent<Engine::BoxCollider2D>()->isTrigger,
              hidden->gameObject()->GetComponent<Engine::BoxCollider2D>()->isTrigger);
}

}  // namespace
