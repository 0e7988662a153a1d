// The level maker's kinds the finger plays by moving over the picture: drag, X-ray and draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/tools/levels/LevelJson.h"
#include "tools/levels/LevelDescription.h"
#include "tools/levels/LevelValidator.h"
#include "tools/levels/LevelWriter.h"
#include "tools/levels/PrefabView.h"

namespace {

using namespace Tools::Levels;

// A real drag into its box, a linear one, a decoy, an X-ray with a fake, and a draw with a decoy.
constexpr const char* kMoving = R"({
  "prompt": "LV_13", "mechanicType": "Drag",
  "mechanics": [
    {"kind": "drag", "name": "Bone", "at": [300, 600], "size": [200, 100], "piece": {"sprite": "Sprites/Bone"},
     "box": {"at": [760, 920], "size": [260, 240]}, "hideOnDrop": true},
    {"kind": "drag", "name": "Key", "at": [200, 965], "size": [180, 80], "piece": {"sprite": "Sprites/Key"},
     "box": {"at": [565, 965], "size": [120, 120]}, "linear": true, "snap": false},
    {"kind": "drag", "name": "Sock", "at": [540, 560], "size": [120, 160], "decoy": true, "piece": {"sprite": "Sprites/Sock"},
     "box": {"at": [760, 920], "size": [260, 240]}},
    {"kind": "xray", "name": "Ghost", "at": [540, 860], "size": [160, 180], "piece": {"sprite": "Sprites/Ghost"},
     "lens": {"at": [540, 300], "size": [260, 260], "sprite": "Sprites/Lens"},
     "fakes": [{"sprite": "Sprites/Bat", "at": [740, 1160], "size": [160, 90]}]},
    {"kind": "draw", "name": "Path", "at": [540, 960], "size": [120, 120],
     "targets": [{"at": [190, 660]}, {"at": [450, 820], "size": [80, 60]}], "line": {"width": 24, "color": "#7E57C2"}},
    {"kind": "draw", "name": "FoxPath", "at": [540, 960], "size": [120, 120], "decoy": true, "targets": [{"at": [890, 640]}]}]
})";

// Runs the description through Parse and Write into a prefab of its own, so a test may damage its
// copy without touching another test's. EXPECT is used because gtest's ASSERT cannot stand in a
// function that returns a value. When the parse fails, the first error is printed and the writer
// still runs on what is in d.
Json Written(const std::string& text = kMoving) {
    LevelDescription d;
    std::vector<std::string> errors;
    EXPECT_TRUE(LevelDescription::Parse(text, "Level13.level.json", d, errors)) << (errors.empty() ? "" : errors[0]);
    return LevelWriter::Write(d);
}

using LevelJson::Find;

// Bone, Key and Sock are looked up by name in one shared level, so their names have to stay unique
// in kMoving. The validator runs over the whole level first, which means the six mechanics must
// also pass together, not only one by one.
TEST(MovingKinds, ADragIsWrittenWithItsGripItsTaggedBoxAndItsLineAndTheValidatorFindsNothing) {
    Json prefab = Written();
    EXPECT_TRUE(LevelValidator::Check(prefab, "Level13.prefab.json").empty());
    const Json* bone = Find(prefab, "Bone", "DragMechanic");
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ((*bone)["_mechanicType"], 2);
    EXPECT_EQ((*bone)["_mechanicSoundType"], 1);
    EXPECT_TRUE((*bone)["_isSnappingOnComplete"].get<bool>()) << "a drop snaps unless the description says not";
    EXPECT_TRUE((*bone)["_isDragableObjectDestroyedAfterMechanicSuccess"].get<bool>());
    const Json* box = Find(prefab, "BoneBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["tag"], "CompletionBox");
    EXPECT_TRUE((*Find(prefab, "BoneBox", "BoxCollider2D"))["isTrigger"].get<bool>());
    EXPECT_EQ((*Find(prefab, "BoneBox", "BoxCollider2D"))["size"]["x"], 260);
    // Bone stands at x 300 and its box at x 760, both in the level's coordinates. The box hangs
    // below the mechanic's object, so its local x is 760 - 300 = 460.
    EXPECT_EQ((*box)["transform"]["localPosition"]["x"], 460) << "the box is placed from the draggable's place";
    EXPECT_NE(Find(prefab, "BoneBox", "CompletionBoxUtility"), nullptr);
    // The grip is on the picture, drawn 100 times its units: its collider is in those units.
    EXPECT_EQ((*Find(prefab, "Piece", "BoxCollider2D"))["size"]["x"], 2);
    // Key differs from Bone in two members: "linear": true gives it a line to slide on, and
    // "snap": false turns off the snapping that Bone gets without asking.
    const Json* key = Find(prefab, "Key", "DragMechanic");
    EXPECT_TRUE((*key)["IsLinearDrag"].get<bool>());
    EXPECT_FALSE((*key)["_isSnappingOnComplete"].get<bool>());
    // Key's description gives no "start", yet a start object is expected. The drag's own place is
    // taken for it, which is also why the LinearStartOnTheBox case below is refused without naming
    // a start.
    EXPECT_NE(Find(prefab, "KeyStart"), nullptr);
    EXPECT_TRUE((*Find(prefab, "Sock", "DragMechanic"))["_isFakeMechanic"].get<bool>());
    // The boxes in kMoving all give a size, so the default size can only be seen in a second,
    // smaller level.
    Json plain = Written(R"({"prompt": "LV_9", "mechanics": [{"kind": "drag", "name": "A", "at": [100, 100], "size": [50, 50],
        "piece": {"sprite": "S"}, "box": {"at": [500, 500]}}]})");
    EXPECT_EQ((*Find(plain, "ABox", "BoxCollider2D"))["size"], (Json{{"x", 100}, {"y", 100}}))
        << "a box is 100 by 100 unless it says otherwise";
}

TEST(MovingKinds, AnXrayHidesItsTaggedObjectBehindTheLensMaskAndItsFakesAreNeverScanned) {
    Json prefab = Written();
    const Json* ghost = Find(prefab, "Ghost", "XrayMechanic");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ((*ghost)["_mechanicType"], 5);
    EXPECT_EQ((*ghost)["_mechanicSoundType"], 4);
    // Taken without const because the pointers and the fields lambda below work on plain Json
    // references into this same prefab.
    Json& mechanic = *Find(prefab, "Ghost");
    Json* hidden = nullptr;
    Json* fake = nullptr;
    // The children are walked by hand since the drags have a "Piece" too. Find with that name
    // lands on Bone's: its collider width of 2 in the drag test is 200 / 100, while Ghost's 160
    // would give 1.6.
    for (Json& child : mechanic["children"]) {
        if (child["name"] == "Piece") hidden = &child;
        if (child["name"] == "FakeScannedObject1") fake = &child;
    }
    // Stops the test here if either is absent, as both pointers are dereferenced from now on. It
    // also proves that neither object was put deeper, under the lens for instance.
    ASSERT_TRUE(hidden && fake) << "both are direct children of the mechanic's object";
    EXPECT_EQ((*hidden)["tag"], "CompletionBox") << "a real hidden object is tagged";
    EXPECT_FALSE(fake->contains("tag")) << "a fake is not";
    // Looks only at the object it is given, unlike Find, which searches from the prefab by name. A
    // missing component throws, and gtest reports that as a failure, so no caller has to test for
    // null.
    auto fields = [](Json& object, const std::string& type) -> Json& {
        for (Json& c : object["components"])
            if (c["type"] == type) return c["fields"];
        throw std::runtime_error("no " + type);
    };
    // The hidden object needs both the tag and a trigger collider to be scanned. The fake has
    // neither, though it is masked in the same way and so looks alike under the lens.
    EXPECT_TRUE(fields(*hidden, "BoxCollider2D")["isTrigger"].get<bool>());
    EXPECT_FALSE(fields(*fake, "BoxCollider2D")["isTrigger"].get<bool>());
    EXPECT_EQ(fields(*hidden, "SpriteRenderer")["maskInteraction"], 1) << "seen only through the lens";
    EXPECT_EQ(fields(*fake, "SpriteRenderer")["maskInteraction"], 1);
    EXPECT_EQ((*Find(prefab, "GhostLens", "SpriteMask"))["sprite"], "Sprites/Lens") << "the mask defaults to the lens's picture";
    // The order matters for input as well as for looks: with the lens at or below the hidden
    // object, a press there would not reach the lens. LensBelowTheHiddenObject checks that the
    // validator says so.
    EXPECT_GT((*Find(prefab, "GhostLens", "SpriteRenderer"))["sortingOrder"].get<int>(),
              fields(*hidden, "SpriteRenderer")["sortingOrder"].get<int>());
}

// Path carries the checks on targets and line, and FoxPath only the one on the decoy flag. The
// order of the targets shows in the numbered names: PathTarget1 is the first entry of "targets",
// PathTarget2 the second.
TEST(MovingKinds, ADrawsTargetsAreTaggedBoxesInTheirOrderAndItsStrokeHasTheLinesLook) {
    Json prefab = Written();
    const Json* path = Find(prefab, "Path", "DrawMechanic");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ((*path)["_mechanicType"], 4);
    EXPECT_EQ((*path)["_mechanicSoundType"], 2);
    ASSERT_EQ((*path)["_drawTriggerUtilities"].size(), 2u);
    const Json* first = Find(prefab, "PathTarget1");
    const Json* second = Find(prefab, "PathTarget2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)["tag"], "DragTrigger");
    // The first target is at x 190 and the mechanic at x 540, so the local x is 190 - 540 = -350.
    // Places left of the mechanic come out negative.
    EXPECT_EQ((*first)["transform"]["localPosition"]["x"], -350) << "placed from the mechanic's place";
    // The first target gives no size and takes the mechanic's 120 by 120. The second gives [80,
    // 60] and keeps it, which the check on its height of 60 shows.
    EXPECT_EQ((*Find(prefab, "PathTarget1", "BoxCollider"))["size"]["x"], 120) << "the mechanic's size by default";
    EXPECT_EQ((*Find(prefab, "PathTarget2", "BoxCollider"))["size"]["y"], 60);
    const Json& line = *Find(prefab, "PathLine", "LineRenderer");
    EXPECT_EQ(line["startWidth"], 24);
    // The colour "#7E57C2" is written as fractions of 1: its red is 0x7E = 126, and 126 / 255 is
    // about 0.494. That is no exact binary fraction, hence the tolerance.
    EXPECT_NEAR(line["startColor"]["r"].get<double>(), 0x7E / 255.0, 1e-9);
    EXPECT_NE(Find(prefab, "PathDrawable", "BoxCollider2D"), nullptr);
    EXPECT_TRUE((*Find(prefab, "FoxPath", "DrawMechanic"))["_isFakeMechanic"].get<bool>());
}

// One refused description. Mechanic is the text of a single mechanic object, and Expected is the
// error without the file name, which the test puts in front. Name becomes part of the gtest name,
// so it has to be unique in the table and made of letters, digits and underscores.
struct KindError {
    std::string Name;
    std::string Mechanic;
    std::string Expected;
    // gtest finds this friend by the argument's type and prints the case's name in its messages,
    // where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const KindError& c, std::ostream* os) { *os << c.Name; }
};

class MovingKindErrors : public testing::TestWithParam<KindError> {};

TEST_P(MovingKindErrors, AreReportedWithTheMemberAndWhatWasExpected) {
    LevelDescription d;
    std::vector<std::string> errors;
    // The case's object becomes the only element of the array, which is why the expected paths
    // begin with mechanics[0].
    const std::string text = R"({"prompt": "LV_9", "mechanics": [)" + GetParam().Mechanic + "]}";
    EXPECT_FALSE(LevelDescription::Parse(text, "Level9.level.json", d, errors));
    // Guards the errors[0] below, which would read past the end of an empty vector.
    ASSERT_FALSE(errors.empty());
    // The first error is compared whole, so the fault a case is about has to be the first one the
    // parser notes. Errors that follow from it are not looked at.
    EXPECT_EQ(errors[0], "Level9.level.json: " + GetParam().Expected);
}

// Each case leaves out or spoils the one thing its name tells, and the rest of the mechanic is
// kept valid, so that no other error comes first. A new case should be built the same way.
const KindError kKindErrors[] = {
    {"DragWithoutPiece", R"({"kind": "drag", "name": "A", "at": [100, 100], "size": [50, 50], "box": {"at": [500, 500], "size": [80, 80]}})",
     "mechanics[0].piece: is missing; a drag moves its piece"},
    {"DragWithoutBox", R"({"kind": "drag", "name": "A", "at": [100, 100], "size": [50, 50], "piece": {"sprite": "S"}})",
     "mechanics[0].box: is missing; expected the completion box {\"at\", \"size\"}"},
    {"BoxOfNoSize", R"({"kind": "drag", "name": "A", "at": [100, 100], "size": [50, 50], "piece": {"sprite": "S"}, "box": {"at": [500, 500], "size": [0, 80]}})",
     "mechanics[0].box.size: expected a width and a height above 0"},
    {"StartOfADragThatIsNotLinear", R"({"kind": "drag", "name": "A", "at": [100, 100], "size": [50, 50], "piece": {"sprite": "S"}, "box": {"at": [500, 500], "size": [80, 80]}, "start": [100, 300]})",
     "mechanics[0].start: is only read by a linear drag (\"linear\": true)"},
    {"LinearStartOnTheBox", R"({"kind": "drag", "name": "A", "at": [500, 500], "size": [50, 50], "piece": {"sprite": "S"}, "box": {"at": [500, 500], "size": [80, 80]}, "linear": true})",
     "mechanics[0].start: is on the box: a linear drag would have no line to slide on"},
    {"XrayWithoutLens", R"({"kind": "xray", "name": "A", "at": [100, 100], "size": [50, 50], "piece": {"sprite": "S"}})",
     "mechanics[0].lens: is missing; expected the lens {\"at\", \"size\", \"sprite\", \"mask\"}"},
    {"XrayWithoutPiece", R"({"kind": "xray", "name": "A", "at": [100, 100], "size": [50, 50], "lens": {"at": [500, 300], "size": [80, 80], "sprite": "L"}})",
     "mechanics[0].piece: is missing; the lens shows its piece"},
    {"LensPictureOutOfTheResources", R"({"kind": "xray", "name": "A", "at": [100, 100], "size": [50, 50], "piece": {"sprite": "S"}, "lens": {"at": [500, 300], "size": [80, 80], "sprite": "../L"}})",
     "mechanics[0].lens.sprite: expected a resource path (letters, digits, '/', '_', '-', '.'; no \"..\"), got \"../L\""},
    {"DrawWithoutTargets", R"({"kind": "draw", "name": "A", "at": [540, 960], "size": [50, 50], "targets": []})",
     "mechanics[0].targets: expected at least one target: without one the first lift of a finger solves it"},
    {"LineOfNoColour", R"({"kind": "draw", "name": "A", "at": [540, 960], "size": [50, 50], "targets": [{"at": [1, 1]}], "line": {"color": "purple"}})",
     "mechanics[0].line.color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"purple\""},
};
INSTANTIATE_TEST_SUITE_P(Levels, MovingKindErrors, testing::ValuesIn(kKindErrors),
                         [](const auto& info) { return info.param.Name; });

// One way to spoil a good prefab. Apply changes the written Json in place, and Expected is a piece
// of the complaint the validator must then make; the object's path or the rest of the sentence may
// be left out.
struct Damage {
    std::string Name;
    std::function<void(Json&)> Apply;
    std::string Expected;
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.Name; }
};

class MovingKindDamage : public testing::TestWithParam<Damage> {};

TEST_P(MovingKindDamage, NamesWhatTheMechanicWouldMiss) {
    Json prefab = Written();
    // The prefab has to be without complaints before the damage. Otherwise a message found
    // afterwards could have been there from the start and would prove nothing.
    ASSERT_TRUE(LevelValidator::Check(prefab, "L").empty());
    GetParam().Apply(prefab);
    std::string all;
    // One damage may draw several complaints, so they are joined and searched as one text. When
    // the expected piece is not there, the whole list is printed.
    for (const std::string& p : LevelValidator::Check(prefab, "L")) all += p + "\n";
    EXPECT_NE(all.find(GetParam().Expected), std::string::npos) << all;
}

// The components of the object named `name`, for removing one.
Json& Components(Json& prefab, const std::string& name) { return (*Find(prefab, name))["components"]; }
// Erases the first component of the type and returns at once, because the erase moves the later
// elements down and makes the index and the loop's place stale. When the object has no such
// component, nothing changes.
void Remove(Json& prefab, const std::string& name, const std::string& type) {
    Json& all = Components(prefab, name);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]["type"] == type) {
            all.erase(i);
            return;
        }
}

// A damage should break one rule only. Json() is null, so it empties a reference but keeps its
// key. LinearWithoutStart works through Bone, which was written without a start; Key is linear
// already. LinearStartOnTheBox moves KeyStart to x 365, which is 565 - 200, the box's place seen
// from Key; both have the same y, so x alone is enough. HiddenObjectOfAnotherMechanic borrows
// Bone's box, which exists in the level but is no sprite.
const Damage kDamages[] = {
    {"UntaggedBox", [](Json& p) { (*Find(p, "BoneBox"))["tag"] = "Untagged"; },
     "BoneBox (_completionBox): is not tagged \"CompletionBox\": a drop in it would never count"},
    {"BoxThatIsNoTrigger", [](Json& p) { (*Find(p, "BoneBox", "BoxCollider2D"))["isTrigger"] = false; },
     "neither it nor the draggable is a trigger"},
    {"BoxWithoutCollider", [](Json& p) { Remove(p, "BoneBox", "BoxCollider2D"); }, "has no 2D collider: nothing could be dropped in it"},
    {"GripWithoutCollider", [](Json& p) { Remove(p, "Piece", "BoxCollider2D"); },
     "has no 2D collider: the finger could never pick it up"},
    {"NoDraggable", [](Json& p) { (*Find(p, "Bone", "DragMechanic"))["_dragTriggerUtility"] = Json(); },
     "_dragTriggerUtility names no DragTriggerUtility of the level"},
    {"NoBox", [](Json& p) { (*Find(p, "Bone", "DragMechanic"))["_completionBox"] = Json(); },
     "_completionBox names no completion box of the level"},
    {"LinearWithoutStart", [](Json& p) { (*Find(p, "Key", "DragMechanic"))["IsLinearDrag"] = true; (*Find(p, "Bone", "DragMechanic"))["IsLinearDrag"] = true; },
     "a linear drag without _startPointTransform has no line to slide on"},
    {"LinearStartOnTheBox", [](Json& p) { (*Find(p, "KeyStart"))["transform"]["localPosition"]["x"] = 365; },
     "_startPointTransform sits on the completion box: the line has no length"},
    {"UntaggedHiddenObject", [](Json& p) { (*Find(p, "Ghost"))["children"][0]["tag"] = "Untagged"; },
     "Piece (_scannedObject): is not tagged \"CompletionBox\": the lens would never scan it"},
    {"HiddenObjectThatIsNoTrigger",
     [](Json& p) {
         // Goes through Ghost's first child, its Piece, because Find with that name would reach
         // Bone's. The collider stays and only its trigger flag is cleared, so the complaint is
         // about the flag and not about a missing component.
         for (Json& c : (*Find(p, "Ghost"))["children"][0]["components"])
             if (c["type"] == "BoxCollider2D") c["fields"]["isTrigger"] = false;
     },
     "has no 2D trigger collider: the lens would never overlap it"},
    {"HiddenObjectOfAnotherMechanic",
     [](Json& p) { (*Find(p, "Ghost", "XrayMechanic"))["_scannedObject"] = (*Find(p, "Bone", "DragMechanic"))["_completionBox"]; },
     "_scannedObject names no sprite of the level"},
    {"LensBelowTheHiddenObject", [](Json& p) { (*Find(p, "GhostLens", "SpriteRenderer"))["sortingOrder"] = 0; },
     "is not drawn above the hidden object: a press there would not reach the lens"},
    {"LensWithoutCollider", [](Json& p) { Remove(p, "GhostLens", "BoxCollider2D"); },
     "has no 2D collider: the finger could never move it"},
    {"UntaggedDrawTarget", [](Json& p) { (*Find(p, "PathTarget2"))["tag"] = "Untagged"; },
     "its collider is not tagged \"DragTrigger\": a stroke over it would end the frame unmarked"},
    {"DrawTargetWithoutCollider", [](Json& p) { (*Find(p, "PathTarget1", "DrawTriggerUtility"))["_drawCollider"] = Json(); },
     "_drawCollider names no box collider: a stroke could never pass it"},
    {"EmptyDrawList", [](Json& p) { (*Find(p, "Path", "DrawMechanic"))["_drawTriggerUtilities"] = Json::array(); },
     "_drawTriggerUtilities is empty: the first lift of a finger anywhere would solve it"},
    {"DrawTargetOfTwoMechanics",
     [](Json& p) { (*Find(p, "FoxPath", "DrawMechanic"))["_drawTriggerUtilities"] = (*Find(p, "Path", "DrawMechanic"))["_drawTriggerUtilities"]; },
     "is a target of Path (DrawMechanic"},
    {"DrawWithoutLine", [](Json& p) { (*Find(p, "Path", "DrawMechanic"))["_line"] = Json(); },
     "_line names no line renderer of the level: the stroke would not show"},
};
// The last argument takes each test's name from the case, so a failure shows up as UntaggedBox and
// not as a bare index.
INSTANTIATE_TEST_SUITE_P(Levels, MovingKindDamage, testing::ValuesIn(kDamages),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
