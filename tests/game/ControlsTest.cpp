/*
 * Sends pointer events by hand to buttons and toggles and checks their transform, the order in
 * which listeners are called and the effect of switching them off. Button presses are table cases:
 * a string of step letters is played against one button, then scale, height and the list of heard
 * signals are compared. The remaining tests cover how Initialize treats handlers and the object's
 * active state, and how a behaviour caches the components it looks up.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/PointerEventData.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Behaviours/CustomToggle.h"
#include "game/Scripts/Managers/UIManager.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector3;
using Strings = std::vector<std::string>;

// What a button does to itself and its listeners through one sequence of pointer events.
struct PressCase {
    std::string name;
    // A scale of 0.05 is not kept as the rest scale, which becomes 1 on all axes; a scale of 2, 2,
    // 1 is kept.
    Vector3 authoredScale;
    bool initialized = true;      // by a UI manager
    bool dontPlayAnimation = false;
    std::string steps;            // d: down, u: up, c: click with data, k: click without, x: switch off, o: on
    // A press takes 0.1 off each axis and is no factor: 2, 2, 1 becomes 1.9, 1.9, 0.9, where a
    // factor of 0.9 would give 1.8 for x.
    Vector3 scale;                // after the steps
    float y = 0;                  // local position y after the steps, authored at 200
    Strings heard;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// Compares with a tolerance, since a float result such as 2 - 0.1 need not equal the literal
// exactly.
void ExpectScale(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class CustomButtonPress : public GameTesting::GameFixture, public testing::WithParamInterface<PressCase> {};

TEST_P(CustomButtonPress, ShrinksAndSinksWhilePressedThroughItsOwnSwitch) {
    const PressCase& c = GetParam();
    auto* manager = Engine::GameObject::Create("UI")->AddComponent<UIManager>();
    auto* go = Engine::GameObject::Create("Button");
    // The scale is in place before the button exists, because the button takes its rest scale from
    // it.
    go->transform()->SetLocalScale(c.authoredScale);
    go->transform()->SetLocalPosition({0, 200, 0});
    auto* button = go->AddComponent<CustomButton>();
    Strings heard;
    // Only the initialized branch passes a click handler, so "click" can be heard only there. The
    // other branch turns the switch on directly and leaves the button without a manager, and then
    // a press moves it but does not shrink it.
    if (c.initialized)
        button->Initialize(manager, [&heard] { heard.push_back("click"); }, true);
    else
        button->isEnabled = true;  // authored on
    button->DontPlayAnimation = c.dontPlayAnimation;
    // Added after Initialize, which drops click handlers that were there before. The lambdas hold
    // a reference to the local list, so it has to outlive every step.
    button->mOnClickWithData.Add([&heard](Engine::PointerEventData&) { heard.push_back("click with data"); });
    button->mOnPointerDown.Add([&heard](Engine::PointerEventData&) { heard.push_back("down"); });
    button->mOnPointerUp.Add([&heard](Engine::PointerEventData&) { heard.push_back("up"); });
    button->onClick.AddListener([&heard] { heard.push_back("engine click"); });
    button->interactable = true;  // the engine's own flag never decides
    Engine::PointerEventData data;
    // Steps run strictly in order on the same event data. A letter outside the six matches no
    // branch and is passed over silently.
    for (char step : c.steps) {
        if (step == 'd') button->OnPointerDown(data);
        if (step == 'u') button->OnPointerUp(data);
        if (step == 'c') button->OnPointerClick(data);
        if (step == 'k') button->Click();
        if (step == 'x') button->SetEnabled(false);
        if (step == 'o') button->SetEnabled(true);
    }
    ExpectScale(go->transform()->localScale(), c.scale);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, c.y);
    // Compares order as well as content: a click with data reaches the engine's listeners first,
    // then those that take data, then the plain ones.
    EXPECT_EQ(heard, c.heard);
}

// In "dxuodu" the first press lowers y from 200 to 190, and the release is ignored because the
// button is off. After it is switched on again, the second press and release shift y down and back
// up by 10, ending at 190, while the scale returns to its full rest value of 1. Height is thus
// moved relative to where the button stands, and scale is set from the rest scale.
INSTANTIATE_TEST_SUITE_P(
    Game, CustomButtonPress,
    testing::Values(
        PressCase{"TinyAuthoredScaleRestsAtOne", {0.05f, 0.05f, 1}, true, false, "d", {0.9f, 0.9f, 0.9f}, 190, {"down"}},
        PressCase{"ReleaseRestores", {0.05f, 0.05f, 1}, true, false, "du", {1, 1, 1}, 200, {"down", "up"}},
        PressCase{"RestScaleIsTheAuthoredOne", {2, 2, 1}, true, false, "d", {1.9f, 1.9f, 0.9f}, 190, {"down"}},
        PressCase{"SwitchedOffBetweenPressAndRelease", {1, 1, 1}, true, false, "dxu", {0.9f, 0.9f, 0.9f}, 190,
                  {"down"}},
        PressCase{"TheNextWholePressMovesAgain", {1, 1, 1}, true, false, "dxuodu", {1, 1, 1}, 190,
                  {"down", "down", "up"}},
        PressCase{"ASwitchedOffClickRaisesNothing", {1, 1, 1}, true, false, "xck", {1, 1, 1}, 200, {}},
        PressCase{"AClickWithDataRaisesEverything", {1, 1, 1}, true, false, "c", {1, 1, 1}, 200,
                  {"engine click", "click with data", "click"}},
        PressCase{"AClickWithoutDataRaisesOnlyTheClick", {1, 1, 1}, true, false, "k", {1, 1, 1}, 200, {"click"}},
        PressCase{"WithoutAnimationItOnlySinks", {1, 1, 1}, true, true, "d", {1, 1, 1}, 190, {"down"}},
        PressCase{"NotInitializedItOnlySinks", {1, 1, 1}, false, false, "d", {1, 1, 1}, 190, {"down"}}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

class ControlsTest : public GameTesting::GameFixture {};

TEST_F(ControlsTest, AButtonNeverSwitchedOnAnswersNothing) {
    auto* button = Engine::GameObject::Create("Button")->AddComponent<CustomButton>();
    int clicks = 0;
    // With a handler in place, a count of zero shows that the button refused the clicks, not that
    // nobody was listening.
    button->mOnClick.Add([&clicks] { ++clicks; });
    Engine::PointerEventData data;
    button->OnPointerClick(data);
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());
}

TEST_F(ControlsTest, InitializeMakesItsHandlerTheOnlyOneAndSetsTheObjectsState) {
    auto* manager = Engine::GameObject::Create("UI")->AddComponent<UIManager>();
    auto* button = Engine::GameObject::Create("Button")->AddComponent<CustomButton>();
    Strings heard;
    button->mOnClick.Add([&heard] { heard.push_back("old"); });
    // The last argument sets the object's active state. It does not silence the button: once the
    // object is active again, the click below is answered without any call to SetEnabled.
    button->Initialize(manager, [&heard] { heard.push_back("new"); }, false);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_EQ(button->GetUIManager(), manager);
    button->gameObject()->SetActive(true);
    button->Click();
    EXPECT_EQ(heard, (Strings{"new"}));
}

TEST_F(ControlsTest, AToggleFlipsThenRaisesItsSignalsWhileInteractable) {
    auto* manager = Engine::GameObject::Create("UI")->AddComponent<UIManager>();
    auto* toggle = Engine::GameObject::Create("Toggle")->AddComponent<CustomToggle>();
    // Starts from a known off state without raising a signal.
    toggle->SetIsOnWithoutNotify(false);
    Strings heard;
    toggle->Initialize(manager, [&heard] { heard.push_back("select"); }, true);
    // The handler's signature picks the overload. This second call leaves the plain handler from
    // the first one in place, so one click reaches both, the one with data first.
    toggle->Initialize(manager, [&heard](Engine::PointerEventData&) { heard.push_back("select with data"); }, true);
    Engine::PointerEventData data;
    toggle->OnPointerClick(data);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(heard, (Strings{"select with data", "select"}));
    heard.clear();
    toggle->Click();
    EXPECT_TRUE(toggle->isOn()) << "a click without data flips nothing";
    EXPECT_EQ(heard, (Strings{"select"}));
    heard.clear();
    toggle->SetInteraction(false);
    toggle->OnPointerClick(data);
    toggle->Click();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(heard.empty());
}

// A behaviour that subscribes in its initializer, as the managers do.
class Listening : public CustomBehaviour {
    PQ_COMPONENT(Listening)
public:
    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override {
        CustomBehaviour::Initialize(gameManager);
        // Records whether the object was active at the moment the override ran, which the test
        // cannot see afterwards.
        subscribed = gameObject()->activeSelf();
    }
    bool subscribed = false;
};

TEST_F(ControlsTest, InitializeWithAStateRunsTheOverrideThenHidesTheObject) {
    auto* hub = Engine::GameObject::Create("Game")->AddComponent<GameManager>();
    auto* behaviour = Engine::GameObject::Create("Listening")->AddComponent<Listening>();
    behaviour->Initialize(hub, false);
    EXPECT_TRUE(behaviour->subscribed) << "the override ran while the object was still shown";
    EXPECT_EQ(behaviour->GetGameManager(), hub);
    EXPECT_FALSE(behaviour->gameObject()->activeSelf());
}

TEST_F(ControlsTest, CachedLookupsAreKeptLookedUpAgainOnceGoneAndNotCopied) {
    auto* go = Engine::GameObject::Create("Panel");
    auto* behaviour = go->AddComponent<Listening>();
    EXPECT_EQ(behaviour->Text(), nullptr);
    EXPECT_EQ(behaviour->Animation(), nullptr) << "the engine has no legacy animation";
    auto* child = Engine::GameObject::Create("Label", go);
    auto* first = child->AddComponent<Engine::Text>();
    EXPECT_EQ(behaviour->ChildText(), first);
    EXPECT_EQ(behaviour->Transform(), go->transform());
    // Destroyed at once, so the cached reference is already dead at the next lookup, with no frame
    // in between.
    Engine::DestroyImmediate(first);
    auto* second = child->AddComponent<Engine::Text>();
    EXPECT_EQ(behaviour->ChildText(), second) << "a destroyed one is looked up again";
    // The original's cache is filled at this point. Had it been copied along, the copy would
    // return the label under the original object instead of the one under its own child.
    Engine::GameObject* copy = Engine::Instantiate(go);
    EXPECT_EQ(copy->GetComponent<Listening>()->ChildText(), copy->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Text>())
        << "a copy finds its own";
}

}  // namespace
