/*
 * Drives the level tools from a JSON description to a finished prefab, holding what each stage
 * gives against expected values and messages. Descriptions are parsed by Described, turned into a
 * prefab by LevelWriter, then read back through LevelValidator, an indexed PrefabView or the raw
 * JSON lookups of LevelJson. The damage suites share one pattern: write a level from a
 * description, change the prefab in place through a row's function, and look for that row's words
 * among the validator's problems. Shared descriptions and tables are namespace constants built in
 * order of definition. The LevelCommand fixture runs the same path through the command line, in a
 * temporary folder of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/levels/LevelJson.h"
#include "tools/levels/LevelDescription.h"
#include "tools/levels/LevelTool.h"
#include "tools/levels/LevelValidator.h"
#include "tools/levels/LevelWriter.h"
#include "tools/levels/PrefabView.h"

namespace {

namespace fs = std::filesystem;
using namespace Tools::Levels;

// A level of every kind: a tap with its piece, a tap decoy, a tap-rotate, a difference.
constexpr const char* kMixed = R"({
  "prompt": "LV_7", "mechanicType": "Tap", "order": "OutOfOrder",
  "art": [{"name": "Scene", "sprite": "Sprites/Scene", "at": [540, 960]}],
  "mechanics": [
    {"kind": "tap", "name": "Cat", "at": [300, 700], "size": [200, 150], "hideOnSuccess": true, "piece": {"sprite": "Sprites/Cat"},
     "animation": {"skeleton": "Animations/Pop", "slot": 1, "sound": "Audio/Sparkle", "frame": 3}},
    {"kind": "tap", "name": "Sun", "at": [900, 1700], "size": [120, 120], "decoy": true},
    {"kind": "tapRotate", "name": "Frame", "at": [540, 1200], "size": [300, 300], "piece": {"sprite": "Sprites/Frame", "angle": 180}, "turn": 90, "turns": 2},
    {"kind": "findDifference", "name": "Window", "at": [200, 1500], "twinAt": [200, 700], "size": [100, 100]}],
  "effects": {"redCircle": "Sprites/RedCircle"},
  "finish": {"skeleton": "Animations/Celebrate"},
  "cues": [{"sound": "Audio/Sparkle", "frame": 12}]
})";

// A failed parse is recorded with its first error but does not stop the test, since the ASSERT
// macros cannot be used in a function that returns a value. The file name matters as well as the
// text: the root object takes its name from it, so "Level7.level.json" gives "Level7".
LevelDescription Described(const std::string& text, const std::string& file = "Level7.level.json") {
    LevelDescription d;
    std::vector<std::string> errors;
    EXPECT_TRUE(LevelDescription::Parse(text, file, d, errors)) << (errors.empty() ? "" : errors[0]);
    return d;
}

// The first component of the type on the object named `name`, or -1.
int Named(const PrefabView& view, const std::string& name, const std::string& type) {
    // Ids are tried in rising order and gaps are skipped, so the first object of that name decides
    // the result even if it lacks the component. An object with an id of 10000 or more would not
    // be found.
    for (int id = 0; id < 10000; ++id)
        if (view.FindObject(id) && view.Name(id) == name) return view.ComponentOf(id, type);
    return -1;
}

TEST(LevelWriter, WritesEveryComponentTheLevelNeedsAndTheValidatorFindsNothing) {
    // kMixed describes four mechanics, but the difference becomes two objects, Window at its own
    // spot and WindowTwin at twinAt. The list therefore holds Cat, Sun, Frame, Window and
    // WindowTwin, and the activation entries must match it in number.
    const Json prefab = LevelWriter::Write(Described(kMixed));
    EXPECT_TRUE(LevelValidator::Check(prefab, "Level7.prefab.json").empty());
    PrefabView view;
    std::string error;
    // The view answers lookups by id only once it has indexed the prefab, so the test stops here
    // if indexing fails.
    ASSERT_TRUE(view.Index(prefab, error)) << error;
    EXPECT_EQ(view.Name(view.RootId()), "Level7") << "named after the file";
    const Json& behaviour = view.Fields(view.ComponentOf(view.RootId(), "LevelBehaviour"));
    EXPECT_EQ(behaviour["_levelBehaviourData"]["PromptLocalizationTextKey"], "LV_7");
    EXPECT_GE(view.Resolve(behaviour["_effectWrapper"], "EffectWrapper"), 0);
    const Json& wrapper = view.Fields(view.ComponentOf(view.RootId(), "MechanicWrapper"));
    ASSERT_EQ(wrapper["_multiMechanics"].size(), 5u) << "a difference is two mechanics";
    EXPECT_EQ(wrapper["_mechanicContainer"]["MechanicDatas"].size(), 5u);
    const int window = Named(view, "Window", "FindDifferenceMechanic");
    const int twin = Named(view, "WindowTwin", "FindDifferenceMechanic");
    // The twins must refer to each other both ways; comparing ids shows that each reference lands
    // on the other component and not on itself.
    EXPECT_EQ(view.Resolve(view.Fields(window)["_twinMechanic"], "FindDifferenceMechanic"), twin);
    EXPECT_EQ(view.Resolve(view.Fields(twin)["_twinMechanic"], "FindDifferenceMechanic"), window);
    const int frame = Named(view, "Frame", "TapRotateMechanic");
    // The rotation turns the child that carries the sprite, not the mechanic's own object, so the
    // reference has to resolve to "Piece".
    EXPECT_EQ(view.Name(view.ResolveObject(view.Fields(frame)["_objectToReturn"])), "Piece");
    EXPECT_TRUE(view.Fields(Named(view, "Sun", "TapMechanic"))["_isFakeMechanic"].get<bool>());
}

TEST(LevelWriter, AnimationsAndCuesFillTheAnimationWrapperTheFinishSkeletonAndTheLevelsSounds) {
    const Json prefab = LevelWriter::Write(Described(kMixed));
    PrefabView view;
    std::string error;
    ASSERT_TRUE(view.Index(prefab, error));
    const Json& behaviour = view.Fields(view.ComponentOf(view.RootId(), "LevelBehaviour"));
    const Json& data = behaviour["_levelBehaviourData"];
    // Resolve turns a stored reference into a component id. Zero or more means that a component of
    // the asked type was found.
    EXPECT_GE(view.Resolve(data["LevelSkeletonAnimation"], "SkeletonAnimation"), 0);
    ASSERT_EQ(data["LevelAudioSources"].size(), 1u);
    EXPECT_EQ(data["LevelAudioSources"][0]["AudioClip"], "Audio/Sparkle");
    // The cue and Cat's animation name the same sound, so the frame tells them apart: 12 belongs
    // to the level's cue, 3 to the animation entry below.
    EXPECT_EQ(data["LevelAudioSources"][0]["FrameToPlay"], 12);
    const int wrapper = view.Resolve(behaviour["_animationWrapper"], "AnimationWrapper");
    // The id is used to read fields on the next line, so a missing wrapper has to end the test
    // here.
    ASSERT_GE(wrapper, 0);
    // Cat is the one mechanic in kMixed with an animation, which makes entry 0 its entry.
    const Json& entry = view.Fields(wrapper)["_animationDatas"][0];
    EXPECT_EQ(view.Resolve(entry["BaseMechanic"], "TapMechanic"), Named(view, "Cat", "TapMechanic"));
    EXPECT_EQ(entry["AnimationSlotIndex"], 1);
    EXPECT_EQ(entry["AudioDatas"]["AudioClip"], "Audio/Sparkle");
    EXPECT_EQ(entry["AudioDatas"]["Frame"], 3);
    const int skeleton = view.Resolve(entry["Animaton"], "SkeletonAnimation");
    ASSERT_GE(skeleton, 0);
    // Cat has hideOnSuccess set, so a skeleton placed under its object would vanish at the moment
    // it should play. The second argument is a reference built by hand from the component id, in
    // the form the prefab itself uses.
    EXPECT_FALSE(view.IsWithin(view.FindComponent(skeleton)->Owner,
                               view.ResolveObject(Json{{"ref", Named(view, "Cat", "TapMechanic")}})))
        << "it plays on when the piece that goes with the cat has gone";
}

// Each button's hint target is the world point under the button's screen centre.
TEST(LevelWriter, HintTargetsSitAtTheWorldPointsUnderTheirButtons) {
    const Json prefab = LevelWriter::Write(Described(kMixed));
    PrefabView view;
    std::string error;
    ASSERT_TRUE(view.Index(prefab, error));
    // Window and its twin have separate buttons, so the twin is expected at twinAt and not at the
    // place of the first spot.
    const std::pair<const char*, Point> kButtons[] = {
        {"CatButton", {300, 700}}, {"WindowButton", {200, 1500}}, {"WindowTwinButton", {200, 700}}};
    for (const auto& [name, screen] : kButtons) {
        SCOPED_TRACE(name);
        // Named returns a component id, while the tree walk below needs the object's own id, so
        // the search is written out here and ends at the first match.
        int button = -1;
        for (int id = 0; id < 10000 && button < 0; ++id)
            if (view.FindObject(id) && view.Name(id) == name) button = id;
        ASSERT_GE(button, 0);
        // The result is empty when the centre cannot be worked out, and error then says why; it is
        // tested before it is dereferenced.
        const auto centre = view.ScreenCentre(button, error);
        ASSERT_TRUE(centre) << error;
        EXPECT_DOUBLE_EQ(centre->X, screen.X);
        EXPECT_DOUBLE_EQ(centre->Y, screen.Y);
        // Goes up two levels, from the button to its parent and from there to the trigger. The
        // hint target is the trigger's first child, so a change in the nesting or in the order of
        // the children breaks this lookup.
        const int trigger = view.FindObject(view.FindObject(button)->Parent)->Parent;
        const Point hint = view.WorldPosition(view.FindObject(trigger)->Children.front());
        // World units are screen pixels measured from the middle of the 1080 x 1920 screen, which
        // is (540, 960). Cat's button at (300, 700) gives the hint (-240, -260).
        EXPECT_DOUBLE_EQ(hint.X, screen.X - 540);
        EXPECT_DOUBLE_EQ(hint.Y, screen.Y - 960);
        EXPECT_EQ(view.Tag(button), "mechanic");
    }
}

// Gift's step activates Teddy, so Teddy must start inactive and Gift active. Both stay in the step
// list, although the last step activates nothing.
TEST(LevelWriter, StepsStartLaterMechanicsInactiveAndTheSameDescriptionGivesTheSameText) {
    const std::string text = R"({"prompt": "LV_8", "mechanics": [
        {"kind": "tap", "name": "Gift", "at": [540, 990], "size": [400, 310], "hideOnSuccess": true, "piece": {"sprite": "Sprites/Gift"}},
        {"kind": "tap", "name": "Teddy", "at": [540, 1060], "size": [180, 220], "hideOnSuccess": true, "piece": {"sprite": "Sprites/Teddy"}}],
      "steps": {"delay": 0.5, "list": [{"mechanic": "Gift", "activates": ["Teddy"]}, {"mechanic": "Teddy"}]}})";
    const LevelDescription level = Described(text, "Level8.level.json");
    // The text is parsed a second time, so both parsing and writing have to be repeatable: ids or
    // an order that changed from one run to the next would make the two texts differ.
    EXPECT_EQ(LevelWriter::Text(level), LevelWriter::Text(Described(text, "Level8.level.json")));
    const Json prefab = LevelWriter::Write(level);
    EXPECT_TRUE(LevelValidator::Check(prefab, "Level8").empty());
    PrefabView view;
    std::string error;
    ASSERT_TRUE(view.Index(prefab, error));
    EXPECT_TRUE(view.Fields(Named(view, "Gift", "TapMechanic"))["IsActiveMechanic"].get<bool>());
    EXPECT_FALSE(view.Fields(Named(view, "Teddy", "TapMechanic"))["IsActiveMechanic"].get<bool>());
    const Json& steps = view.Fields(view.ComponentOf(view.RootId(), "MultiStepMechanicWrapper"));
    EXPECT_EQ(steps["_multiStepMechanics"].size(), 2u);
    EXPECT_EQ(steps["_delay"], 0.5);
}

// One row of the parser's error table: a description that must be refused and the message it must
// give. PrintTo is found by GoogleTest through the argument's type and shows the row's name in
// place of its contents.
struct DescriptionError {
    // Also becomes the end of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    std::string Name;
    std::string Json;
    // The whole message after the "Level9.level.json: " prefix; it is compared for equality, so a
    // change of wording in the parser has to be made here too.
    std::string Expected;
    friend void PrintTo(const DescriptionError& c, std::ostream* os) { *os << c.Name; }
};

class LevelDescriptionErrors : public testing::TestWithParam<DescriptionError> {};

// Only the first error is compared, so a row's description may have further faults as long as the
// named one is reported first. The swipe row, for example, also leaves out "at" and "size".
TEST_P(LevelDescriptionErrors, AreReportedWithFilePathAndWhatWasExpected) {
    LevelDescription d;
    std::vector<std::string> errors;
    EXPECT_FALSE(LevelDescription::Parse(GetParam().Json, "Level9.level.json", d, errors));
    // errors[0] is read next, which an empty list would not allow.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "Level9.level.json: " + GetParam().Expected);
}

// Puts extra straight after the prompt's value, so it must be empty or start with a comma.
// With(kTap, R"(, "order": "InOrder")") gives {"prompt": "LV_9", "order": "InOrder", "mechanics":
// [...]}, and With("") gives an empty list of mechanics.
std::string With(const std::string& mechanics, const std::string& extra = "") {
    return R"({"prompt": "LV_9")" + extra + R"(, "mechanics": [)" + mechanics + "]}";
}
// A tap with just the members it needs, used wherever a row is about something else. It has to
// stay above the tables and kPlacement, which join it into their own strings while the constants
// are initialised in order of definition.
const std::string kTap = R"({"kind": "tap", "name": "A", "at": [100, 100], "size": [50, 50]})";

// Indices in the messages count from zero. Four icons allow tile types 0 to 3, so the 4 at place 3
// of [0, 0, 0, 4] is reported as stacks[0].tiles[3]. Two tiles of type 0 are one short of a bar's
// merge of three. In the decoy row the first stack's top tile has type 3 while the single bar
// takes type 0.
const DescriptionError kDescriptionErrors[] = {
    {"NoPrompt", R"({"mechanics": [)" + kTap + "]}", "prompt: is missing; expected a text"},
    {"NoMechanics", With(""),
     "mechanics: expected at least one mechanic: a level is solved through its mechanics"},
    {"UnknownKind", With(R"({"kind": "swipe", "name": "A"})"),
     "mechanics[0].kind: expected one of tap, tapRotate, findDifference, erase, dragErase, drag, xray, draw, tiles; got \"swipe\""},
    {"MemberOfAnotherKind", With(R"({"kind": "tap", "name": "A", "at": [1, 1], "size": [5, 5], "turns": 2})"),
     "mechanics[0].turns: is not a known member of a tap mechanic"},
    {"OffTheScreen", With(R"({"kind": "tap", "name": "A", "at": [5000, 100], "size": [50, 50]})"),
     "mechanics[0].at: expected a point on the 1080 x 1920 screen, got [5000,100]"},
    {"TwoMechanicsOfOneName", With(kTap + "," + kTap), "mechanics[1].name: \"A\" names an earlier mechanic"},
    {"TapRotateWithoutPiece",
     With(R"({"kind": "tapRotate", "name": "A", "at": [1, 1], "size": [5, 5], "turn": 90, "turns": 2})"),
     "mechanics[0].piece: is missing; a tap-rotate turns its piece"},
    {"DifferenceWithoutTwin",
     With(R"({"kind": "findDifference", "name": "A", "at": [1, 1], "size": [5, 5]})"),
     "mechanics[0].twinAt: expected the twin spot's centre [x, y] in screen pixels"},
    {"TapDecoyInAnOrderedList",
     With(R"({"kind": "tap", "name": "A", "at": [1, 1], "size": [5, 5], "decoy": true})",
          R"(, "order": "InOrder")"),
     "mechanics[0].decoy: a tap decoy answers every tap, which would move an ordered list on each time"},
    {"DifferenceInAnOrderedList",
     With(R"({"kind": "findDifference", "name": "A", "at": [1, 1], "twinAt": [1, 2], "size": [5, 5]})",
          R"(, "order": "InOrder")"),
     "mechanics[0].kind: a difference's twins succeed together, which an ordered list cannot hold"},
    {"StepOfAnUnknownMechanic", With(kTap, R"(, "steps": {"list": [{"mechanic": "B"}]})"),
     "steps.list[0].mechanic: \"B\" names no mechanic of the level"},
    {"EraseWithoutACover", With(R"({"kind": "erase", "name": "A", "at": [100, 100], "size": [50, 50]})"),
     "mechanics[0].cover: is missing; expected a resource path"},
    {"EraseWithAPiece",
     With(R"({"kind": "erase", "name": "A", "at": [100, 100], "size": [50, 50], "cover": "Sprites/Mud", "piece": {"sprite": "Sprites/Cat"}})"),
     "mechanics[0].piece: an erase mechanic has no piece: what lies under the cover belongs to the level's art"},
    {"DragEraseWithoutItsToolsPlace",
     With(R"({"kind": "dragErase", "name": "A", "at": [100, 100], "size": [50, 50], "cover": "Sprites/Mud", "tool": "Sprites/Cloth", "toolSize": [50, 50]})"),
     "mechanics[0].toolAt: expected [x, y] in screen pixels, the tool's centre"},
    {"TilesWithTooFewOfAType",
     With(R"({"kind": "tiles", "name": "A", "at": [540, 960], "size": [120, 120], "tile": "Sprites/Tile",
              "icons": ["Sprites/A", "Sprites/B", "Sprites/C", "Sprites/D"],
              "stacks": [{"at": [300, 1200], "tiles": [0, 0]}], "bars": [{"type": 0, "at": [540, 600]}]})"),
     "mechanics[0].bars[0]: fewer than 3 tiles of its type: a bar merges three tiles"},
    {"TilesHintingADecoy",
     With(R"({"kind": "tiles", "name": "A", "at": [540, 960], "size": [120, 120], "tile": "Sprites/Tile",
              "icons": ["Sprites/A", "Sprites/B", "Sprites/C", "Sprites/D"],
              "stacks": [{"at": [300, 1200], "tiles": [3]}, {"at": [600, 1200], "tiles": [0, 0, 0]}],
              "bars": [{"type": 0, "at": [540, 600]}]})"),
     "mechanics[0].stacks: the first stack's top tile has no bar: the hint always points at it"},
    {"TilesOfAFifthType",
     With(R"({"kind": "tiles", "name": "A", "at": [540, 960], "size": [120, 120], "tile": "Sprites/Tile",
              "icons": ["Sprites/A", "Sprites/B", "Sprites/C", "Sprites/D"],
              "stacks": [{"at": [300, 1200], "tiles": [0, 0, 0, 4]}], "bars": [{"type": 0, "at": [540, 600]}]})"),
     "mechanics[0].stacks[0].tiles[3]: expected a tile type 0 to 3, got 4"},
    {"PlacementWithoutAnId", With(kTap, R"(, "placement": {"at": [540, 1400], "size": [480, 240]})"),
     "placement.id: is missing; expected a text"},
    {"PlacementWithAnUnknownMember",
     With(kTap, R"(, "placement": {"id": "p", "at": [540, 1400], "size": [480, 240], "video": true})"),
     "placement.video: is not a known member here"},
    {"PathOutOfTheResources", With(kTap, R"(, "voiceOver": {"clip": "../secret"})"),
     "voiceOver.clip: expected a resource path (letters, digits, '/', '_', '-', '.'; no \"..\"), got "
     "\"../secret\""},
};
// The function names each test after its row, so a failure shows for example NoPrompt and not a
// number.
INSTANTIATE_TEST_SUITE_P(Levels, LevelDescriptionErrors, testing::ValuesIn(kDescriptionErrors),
                         [](const auto& info) { return info.param.Name; });

// A sound level, damaged one way, and the problem the validator names.
struct Damage {
    // Used as the end of the test's name, under the same limits as in DescriptionError.
    std::string Name;
    // Edits the written prefab in place. The rows dereference what Find returns without testing
    // it, so the object and component names in them must be ones the writer gives to that suite's
    // level.
    std::function<void(Json&)> Apply;
    // A part of one problem's text, searched for among the joined problems; it need not be the
    // whole message or the first.
    std::string Expected;
    // Read by the LevelValidatorDamage suite alone: true swaps kMixed for an ordered level of two
    // taps. The default lets the other rows leave it out.
    bool Ordered = false;
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.Name; }
};

// An erase level: a real cover, a decoy and a cover rubbed with a tool.
const std::string kErase = R"({"prompt": "LV_9", "mechanicType": "Erase", "mechanics": [
    {"kind": "erase", "name": "Mud", "at": [540, 1200], "size": [300, 200], "cover": "Sprites/Mud"},
    {"kind": "erase", "name": "Paint", "at": [540, 600], "size": [200, 200], "decoy": true, "cover": "Sprites/Paint"},
    {"kind": "dragErase", "name": "Card", "at": [540, 1600], "size": [200, 100], "cover": "Sprites/Gold",
     "tool": "Sprites/Coin", "toolAt": [300, 300], "toolSize": [100, 100]}]})";

using LevelJson::Find;

class LevelValidatorDamage : public testing::TestWithParam<Damage> {};

// Writes a sound level, damages it one way and expects the validator to name that damage.
TEST_P(LevelValidatorDamage, NamesWhatTheMechanicsWouldMiss) {
    std::string text = kMixed;
    // kMixed cannot simply be made ordered, because the parser refuses both a tap decoy and a
    // difference in an ordered list. Two plain taps, A and B, stand in for it.
    if (GetParam().Ordered) {
        text = With(kTap + R"(, {"kind": "tap", "name": "B", "at": [300, 300], "size": [50, 50]})",
                    R"(, "order": "InOrder")");
    }
    Json prefab = LevelWriter::Write(Described(text));
    // Shows that the level has no problems before the damage, so whatever is reported afterwards
    // comes from the row's change.
    ASSERT_TRUE(LevelValidator::Check(prefab, "L").empty());
    GetParam().Apply(prefab);
    const std::vector<std::string> problems = LevelValidator::Check(prefab, "L");
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    // One change can upset several rules, so the expected text may stand anywhere in the list; the
    // full list is printed when it is absent.
    EXPECT_NE(all.find(GetParam().Expected), std::string::npos) << all;
}

// Rows that use p["components"] by index rely on the writer's order at the root: 0 is
// LevelBehaviour, 1 is MechanicWrapper. Setting Cat's anchored x to 0 moves its button from screen
// x 300 to the middle, 540, while the hint stays at world (-240, -260). Erasing entry 1 of the
// list drops Sun, the second mechanic, and erasing one activation entry of the ordered level
// leaves 1 for 2 mechanics.
const Damage kDamages[] = {
    {"UntaggedButton", [](Json& p) { (*Find(p, "CatButton"))["tag"] = "Untagged"; },
     "CatButton (_tapButton): is not tagged \"mechanic\""},
    {"DisabledButton", [](Json& p) { (*Find(p, "CatButton", "CustomButton"))["isEnabled"] = false; },
     "is not enabled (isEnabled)"},
    {"UnboundButton", [](Json& p) { (*Find(p, "CatButton", "CustomButton"))["onClick"] = Json::array(); },
     "does not send \"OnTap\" to its trigger CatTrigger"},
    {"ButtonMovedOffItsHint",
     [](Json& p) { (*Find(p, "CatButton", "RectTransform"))["anchoredPosition"]["x"] = 0; },
     "sits at screen (540, 700) but its hint target at world (-240, -260)"},
    {"TriggerWithoutHintTarget", [](Json& p) { Find(p, "CatTrigger")->erase("children"); },
     "has no hint target"},
    {"TwinThatPointsElsewhere",
     [](Json& p) { (*Find(p, "WindowTwin", "FindDifferenceMechanic"))["_twinMechanic"] = Json(); },
     "_twinMechanic names no find-difference mechanic"},
    {"TwinButtonOfAnotherSpot",
     [](Json& p) {
         (*Find(p, "WindowTrigger", "FindDifferencesTriggerUtility"))["_findDifferenceTwinButton"] =
             (*Find(p, "WindowTrigger", "FindDifferencesTriggerUtility"))["_findDifferenceTapButton"];
     },
     "_findDifferenceTwinButton is not its twin's tap button"},
    {"MechanicLeftOutOfTheList", [](Json& p) { p["components"][1]["fields"]["_multiMechanics"].erase(1); },
     "Sun (TapMechanic"},
    {"NothingToTurn", [](Json& p) { (*Find(p, "Frame", "TapRotateMechanic"))["_objectToReturn"] = Json(); },
     "_objectToReturn names no object"},
    {"DecoyInAnOrderedList", [](Json& p) { (*Find(p, "B", "TapMechanic"))["_isFakeMechanic"] = true; },
     "is a decoy that answers every tap in an ordered list", true},
    {"TooFewActivationEntries",
     [](Json& p) { p["components"][1]["fields"]["_mechanicContainer"]["MechanicDatas"].erase(1); },
     "_mechanicContainer holds 1 entries for 2 mechanics", true},
    {"NoLevelBehaviour", [](Json& p) { p["components"].erase(0); }, "the level object has no LevelBehaviour"},
    {"AnimationOfNoListedMechanic",
     [](Json& p) {
         // The wrapper is looked up by its type, so this row does not depend on its place among
         // the root's components. Entry 0 is Cat's, and a null reference leaves it tied to no
         // mechanic.
         for (Json& c : p["components"])
             if (c["type"] == "AnimationWrapper") c["fields"]["_animationDatas"][0]["BaseMechanic"] = Json();
     },
     "entry 0 BaseMechanic: names no mechanic of the list"},
};
INSTANTIATE_TEST_SUITE_P(Levels, LevelValidatorDamage, testing::ValuesIn(kDamages),
                         [](const auto& info) { return info.param.Name; });

// The erase level, damaged one way, and the problem the validator names.
class EraseLevelDamage : public testing::TestWithParam<Damage> {};

// Follows the same steps as the suite above, on the fixed kErase level; the rows' Ordered flag
// plays no part here.
TEST_P(EraseLevelDamage, NamesWhatTheCoversWouldMiss) {
    Json prefab = LevelWriter::Write(Described(kErase));
    ASSERT_TRUE(LevelValidator::Check(prefab, "L").empty());
    GetParam().Apply(prefab);
    std::string all;
    for (const std::string& p : LevelValidator::Check(prefab, "L")) all += p + "\n";
    EXPECT_NE(all.find(GetParam().Expected), std::string::npos) << all;
}

// Paint is a decoy from the start, so marking Mud and Card as well leaves no real erase mechanic.
// A threshold of 0 lies just outside the accepted range, which is above 0 and up to 1. Rows that
// expect only "Mud (EraseMechanic" accept any problem reported against that mechanic.
const Damage kEraseDamages[] = {
    {"EraseWithoutItsSurface", [](Json& p) { (*Find(p, "Mud", "EraseMechanic"))["_scratchCardManager"] = Json(); },
     "Mud (EraseMechanic"},
    {"EraseJudgingAnotherCover",
     [](Json& p) { (*Find(p, "Mud", "EraseMechanic"))["_eraseProgress"] = (*Find(p, "Paint", "EraseMechanic"))["_eraseProgress"]; },
     "_eraseProgress is not its surface's progress: it would judge another cover"},
    {"SurfaceWithoutACard", [](Json& p) { (*Find(p, "MudScratchCard", "ScratchCardManager"))["Card"] = Json(); },
     "Card names no ScratchCard: the finger would never be read"},
    {"EraseNotTypedErase", [](Json& p) { (*Find(p, "Mud", "EraseMechanic"))["_mechanicType"] = 1; },
     "_mechanicType is not Erase: the level's erase criterion would pass over it"},
    {"EraseLevelOfDecoysOnly",
     [](Json& p) {
         (*Find(p, "Mud", "EraseMechanic"))["_isFakeMechanic"] = true;
         (*Find(p, "Card", "DragEraseMechanic"))["_isFakeMechanic"] = true;
     },
     "an erase level without a real erase mechanic could never be solved"},
    {"ToolWithoutACollider",
     [](Json& p) {
         Json& tool = *Find(p, "CardTool");
         // Relies on the collider being the second component the writer gives the tool.
         tool["components"].erase(1);
     },
     "its tool CardTool has no 2D collider: a press could never pick it up"},
    {"DragEraseWithoutATool", [](Json& p) { (*Find(p, "Card", "DragEraseMechanic"))["_dragableObject"] = Json(); },
     "_dragableObject names no sprite: there would be no tool to pick up"},
    {"DragEraseThresholdOfNothing", [](Json& p) { (*Find(p, "Card", "DragEraseMechanic"))["_minEraseValue"] = 0; },
     "_minEraseValue is not a share above 0 and at most 1"},
    {"DecoyFirstInTheList",
     [](Json& p) {
         // The list follows the description: Mud, Paint, Card. Swapping the first two puts the
         // decoy Paint in front and leaves each mechanic otherwise as written.
         Json& list = p["components"][1]["fields"]["_multiMechanics"];
         std::swap(list[0], list[1]);
     },
     "Paint (EraseMechanic"},
};
INSTANTIATE_TEST_SUITE_P(Levels, EraseLevelDamage, testing::ValuesIn(kEraseDamages),
                         [](const auto& info) { return info.param.Name; });

// A level with an in-level ad placement, written whole and then damaged one way each row.
const std::string kPlacement =
    With(kTap, R"(, "placement": {"id": "level9-billboard", "at": [540, 1400], "size": [480, 240]})");

TEST(LevelWriter, AnAdPlacementCarriesItsIdItsSurfaceAndItsTapForwardingNamedByTheLevel) {
    const Json prefab = LevelWriter::Write(Described(kPlacement));
    EXPECT_TRUE(LevelValidator::Check(prefab, "L").empty());
    // Find takes a tree it may change, and prefab is const, so the lookups go through a copy.
    Json copy = prefab;
    const Json* placement = Find(copy, "Billboard", "GadsmePlacement");
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ((*placement)["placementId"], "level9-billboard");
    // Anchored positions count from the middle of the screen: (540, 1400) less (540, 960) is (0,
    // 440).
    EXPECT_EQ((*Find(copy, "Billboard", "RectTransform"))["anchoredPosition"], (Json{{"x", 0.0}, {"y", 440.0}}));
    for (const char* type : {"GadsmePlacementBanner", "GadsmeMeshSerializer", "GadsmeCustomInteraction", "Image"})
        EXPECT_NE(Find(copy, "Billboard", type), nullptr) << type;
    // This looks only for the presence of a reference. That it leads to a placement mesh is
    // covered by the validator's empty result above, since the ReferenceToNothing row shows a
    // dangling one being reported.
    EXPECT_TRUE(prefab["components"][0]["fields"]["_gadsmeMeshSerializer"].contains("ref"));
    // A level without one is written as before: no placement object, no reference.
    const Json plain = LevelWriter::Write(Described(With(kTap)));
    EXPECT_FALSE(plain["components"][0]["fields"].contains("_gadsmeMeshSerializer"));
}

class PlacementDamage : public testing::TestWithParam<Damage> {};

// Goes straight to the damage; that the unchanged kPlacement level gives no problems is asserted
// by the writer test above.
TEST_P(PlacementDamage, NamesWhatATapOnThePlacementWouldMiss) {
    Json prefab = LevelWriter::Write(Described(kPlacement));
    GetParam().Apply(prefab);
    std::string all;
    for (const std::string& p : LevelValidator::Check(prefab, "L")) all += p + "\n";
    EXPECT_NE(all.find(GetParam().Expected), std::string::npos) << all;
}

// The id 9999 belongs to nothing in this small level, so the reference has the right form but no
// target. An empty placement id is reported in the same way as a missing placement component.
const Damage kPlacementDamages[] = {
    {"ReferenceToNothing", [](Json& p) { p["components"][0]["fields"]["_gadsmeMeshSerializer"] = Json{{"ref", 9999}}; },
     "_gadsmeMeshSerializer names no placement mesh of the level"},
    {"NoPlacementId", [](Json& p) { (*Find(p, "Billboard", "GadsmePlacement"))["placementId"] = ""; },
     "has no GadsmePlacement with a placement id on its object"},
    {"NoTapForwarding",
     [](Json& p) {
         Json& components = (*Find(p, "Billboard"))["components"];
         // Goes by index because erase takes one, and reads size() again on each pass, so i stays
         // within the array after it has shrunk.
         for (size_t i = 0; i < components.size(); ++i)
             if (components[i]["type"] == "GadsmeCustomInteraction") components.erase(i);
     },
     "has no GadsmeCustomInteraction on its object: a tap there would reach nothing"},
};
INSTANTIATE_TEST_SUITE_P(Levels, PlacementDamage, testing::ValuesIn(kPlacementDamages),
                         [](const auto& info) { return info.param.Name; });

// A tile level: two bars, two stacks with a decoy tile at the bottom of the second.
const std::string kTiles = R"({"prompt": "LV_9", "mechanicType": "Tap", "mechanics": [
    {"kind": "tiles", "name": "Tiles", "at": [540, 960], "size": [120, 120], "tile": "Sprites/Tile",
     "icons": ["Sprites/A", "Sprites/B", "Sprites/C", "Sprites/D"],
     "stacks": [{"at": [340, 1250], "tiles": [0, 1, 0]}, {"at": [740, 1250], "tiles": [1, 0, 1, 3]}],
     "bars": [{"type": 0, "at": [540, 700], "skeleton": "Animations/Pop"}, {"type": 1, "at": [540, 560]}]}]})";

// The component of a type on the named object, whole (with its "enabled").
Json* ComponentOn(Json& prefab, const std::string& object, const std::string& type) {
    // Find with a type would return the component's fields, but "enabled" sits beside them on the
    // component itself. So the object is found first and its components are searched here; the
    // result is null if either is absent.
    Json* node = Find(prefab, object);
    if (!node) return nullptr;
    for (Json& c : (*node)["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

class TileLevelDamage : public testing::TestWithParam<Damage> {};

TEST_P(TileLevelDamage, NamesWhatTheTilesWouldMiss) {
    Json prefab = LevelWriter::Write(Described(kTiles));
    // The problems are joined into one text, so that a level which is not sound to begin with
    // shows them in the failure message.
    std::string clean;
    for (const std::string& p : LevelValidator::Check(prefab, "L")) clean += p + "\n";
    ASSERT_EQ(clean, "");
    GetParam().Apply(prefab);
    std::string all;
    for (const std::string& p : LevelValidator::Check(prefab, "L")) all += p + "\n";
    EXPECT_NE(all.find(GetParam().Expected), std::string::npos) << all;
}

// Tile 0 is the top of its stack. kTiles has three tiles of type 0, three of type 1 and one decoy
// of type 3, the last of stack 1. Turning that decoy into type 0 makes 4 tiles for 3 slots, and
// turning Stack1Tile1 into type 3 puts a decoy over the real Tile2. Taking "enabled" off a
// collider switches it on, because a component without that member counts as enabled.
const Damage kTileDamages[] = {
    {"ColliderOnFromTheStart", [](Json& p) { ComponentOn(p, "TilesStack0Tile1", "BoxCollider2D")->erase("enabled"); },
     "TilesStack0Tile1 (TileTriggerUtility"},
    {"BarShortOfSlots", [](Json& p) { (*Find(p, "TilesBar0", "TileBarUtility"))["TileTransforms"].erase(2); },
     "has fewer than 3 slots: its merge takes three tiles"},
    {"MoreTilesThanSlots", [](Json& p) { (*Find(p, "TilesStack1Tile3", "TileTriggerUtility"))["TileType"] = 0; },
     "the bar of type 0 has 3 slots for 4 tiles: it would leave tiles with nowhere to go"},
    {"TwoBarsOfOneType", [](Json& p) { (*Find(p, "TilesBar1", "TileBarUtility"))["RequiredTileType"] = 0; },
     "takes a type another bar takes: it would never fill"},
    {"RealTileUnderADecoy", [](Json& p) { (*Find(p, "TilesStack1Tile1", "TileTriggerUtility"))["TileType"] = 3; },
     "TilesStack1Tile2 (TileTriggerUtility"},
    {"HintOnADecoy", [](Json& p) { (*Find(p, "TilesStack0Tile0", "TileTriggerUtility"))["TileType"] = 3; },
     "is the first stack's top tile without a bar: the hint points at it for ever"},
    {"LowerTileDrawnAbove", [](Json& p) { (*Find(p, "TilesStack0Tile1", "SpriteRenderer"))["sortingOrder"] = 200; },
     "draws above the tile on top of it"},
    {"TileMechanicAsDecoy", [](Json& p) { (*Find(p, "Tiles", "TileMechanicUtility"))["_isFakeMechanic"] = true; },
     "is a decoy: a tile level would never end"},
    {"BarsSharingAnId",
     [](Json& p) { (*Find(p, "TilesBar1", "TileBarUtility"))["_barID"] = (*Find(p, "TilesBar0", "TileBarUtility"))["_barID"]; },
     "_barID is another bar's too: both would play one reaction"},
    {"SlotWithoutAPlace",
     [](Json& p) { (*Find(p, "TilesBar1", "TileBarUtility"))["TileTransforms"][0]["TileTransform"] = Json(); },
     "has a slot with no place (TileTransform)"},
};
INSTANTIATE_TEST_SUITE_P(Levels, TileLevelDamage, testing::ValuesIn(kTileDamages),
                         [](const auto& info) { return info.param.Name; });

// What the maker writes for tiles: orders falling from the top tile, colliders off, one slot a
// tile of the bar's type, and a reaction entry found by the bar's id.
TEST(TileLevelWriter, LaysOutTheStacksBarsAndReactions) {
    Json prefab = LevelWriter::Write(Described(kTiles));
    // Each tile is two below the one above it, which leaves room for its icon: tile 1 draws at
    // 128, its icon at 129, and tile 0 over both at 130.
    const int orders[] = {130, 128, 126};
    for (int k = 0; k < 3; ++k) {
        const std::string tile = "TilesStack0Tile" + std::to_string(k);
        EXPECT_EQ((*Find(prefab, tile, "SpriteRenderer"))["sortingOrder"], orders[k]) << tile;
        // Starts from the tile, since other tiles have a child called "Icon" too and a search from
        // the root would stop at the first one.
        Json* icon = Find(*Find(prefab, tile), "Icon", "SpriteRenderer");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ((*icon)["sortingOrder"], orders[k] + 1) << tile;
        // The default of true makes this fail if the writer leaves "enabled" out, which would mean
        // a collider that is on.
        EXPECT_EQ(ComponentOn(prefab, tile, "BoxCollider2D")->value("enabled", true), false) << tile;
    }
    EXPECT_EQ((*Find(prefab, "TilesStack1Tile0", "SpriteRenderer"))["sortingOrder"], 124) << "the list runs on into the next stack";
    // One slot for each tile of type 0: two in the first stack and one in the second.
    EXPECT_EQ((*Find(prefab, "TilesBar0", "TileBarUtility"))["TileTransforms"].size(), 3u);
    const Json* animations = nullptr;
    for (const Json& c : prefab["components"])
        if (c["type"] == "AnimationWrapper") animations = &c["fields"]["_animationDatas"];
    ASSERT_NE(animations, nullptr);
    ASSERT_EQ(animations->size(), 2u) << "one reaction a bar, the second without a skeleton";
    // The reactions follow the order of the bars. A tile reaction is tied to its bar by this id,
    // so the two values must stay equal.
    EXPECT_EQ((*animations)[0]["SingleMechanicID"], (*Find(prefab, "TilesBar0", "TileBarUtility"))["_barID"]);
    // animations points to const Json, where operator[] needs the key to exist, so the writer has
    // to store an explicit null for the bar without a skeleton.
    EXPECT_TRUE((*animations)[1]["Animaton"].is_null());
}

class LevelCommand : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's folders.
        folder = fs::temp_directory_path() / ("pq-level-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an earlier run that was cut short
        // could have the same name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a command reads it.
        std::ofstream(folder / "Level7.level.json") << kMixed;
    }
    void TearDown() override { fs::remove_all(folder); }
    // Empties both streams first, so out and err hold the text of the latest call only. The call
    // is qualified because this member hides the function of the same name.
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return Tools::Levels::Run(args, out, err);
    }
    fs::path folder;
    std::ostringstream out, err;
};

TEST_F(LevelCommand, MakesThePrefabBesideItsDescriptionAndValidatesIt) {
    ASSERT_EQ(Run({"make", (folder / "Level7.level.json").string()}), 0) << err.str();
    const fs::path prefab = folder / "Level7.prefab.json";
    ASSERT_TRUE(fs::exists(prefab));
    std::ifstream in(prefab);
    std::stringstream text;
    text << in.rdbuf();
    // The file must match the text made from the bare name "Level7.level.json", although the
    // command was given a full path: the folder must leave no trace in the prefab.
    EXPECT_EQ(text.str(), LevelWriter::Text(Described(kMixed)));
    EXPECT_EQ(Run({"validate", prefab.string()}), 0) << err.str();
}

// The bad file comes first on purpose: the run must go on to the good one and still return 1 at
// the end.
TEST_F(LevelCommand, BadFilesFailTheRunAndSayWhy) {
    std::ofstream(folder / "Bad.level.json") << R"({"prompt": "LV_1", "mechanics": [{"kind": "tap"}]})";
    EXPECT_EQ(Run({"make", (folder / "Bad.level.json").string(), (folder / "Level7.level.json").string()}),
              1);
    EXPECT_NE(err.str().find("Bad.level.json: mechanics[0].name: is missing"), std::string::npos)
        << err.str();
    // A description that fails to parse must leave no prefab behind, not even a partial one.
    EXPECT_FALSE(fs::exists(folder / "Bad.prefab.json"));
    EXPECT_TRUE(fs::exists(folder / "Level7.prefab.json")) << "the good one is still made";

    // Valid JSON with a root object but no components, so the failure comes from the validator's
    // rules and not from reading the file.
    std::ofstream(folder / "Broken.prefab.json") << R"({"id": 1, "name": "Level", "components": []})";
    EXPECT_EQ(Run({"validate", (folder / "Broken.prefab.json").string()}), 1);
    EXPECT_NE(err.str().find("the level object has no LevelBehaviour"), std::string::npos) << err.str();
    // One good file and one that does not exist: a single failure is enough to make the result 1.
    EXPECT_EQ(
        Run({"check", (folder / "Level7.level.json").string(), (folder / "Missing.level.json").string()}), 1);
    EXPECT_NE(err.str().find("Missing.level.json: cannot read"), std::string::npos) << err.str();
}

TEST_F(LevelCommand, MalformedCommandLinesShowTheUsage) {
    // In turn: no arguments, an unknown command, a command without files, and an option given to
    // validate.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"draw", "x.json"}, {"make"}, {"validate", "--out", "x", "y.json"}}) {
        // A malformed command line returns 2, which sets it apart from the 1 of a run whose files
        // failed.
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("usage: pq-level"), std::string::npos);
    }
}

}  // namespace
