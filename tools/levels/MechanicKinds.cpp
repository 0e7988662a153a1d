/*
 * Holds the rules of each mechanic kind in one class: how its members are read from a description,
 * how it is written as objects and components, and what a finished prefab must satisfy. Kinds()
 * owns the single instances, and KindByWord and KindByComponent search them for the reader, writer
 * and validator. Read expects the common members of the description to be set already, and Write
 * relies on what Read has refused. Writes share a LevelBuild, whose List, Groups and Reactions
 * LevelWriter later turns into the level's wrappers. Checks share CheckTrigger and CheckSurface
 * and report into one Problems object.
 */
#include "tools/levels/MechanicKinds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <set>

namespace Tools::Levels {
namespace {

using P = PrefabBuilder;
using Schema::MechanicSoundType;
using Schema::MechanicType;

// The base fields of every mechanic component, then the kind's own.
Json BaseFields(const MechanicDescription& m, MechanicType type, MechanicSoundType sound) {
    // A mechanic starts active here; LevelWriter clears the flag afterwards for mechanics that a
    // step activates. Type and sound are separate arguments, and the enums are stored as integers.
    return Json{{Schema::kIsActive, true},
                {Schema::kIsFake, m.Decoy},
                {Schema::kHideOnSuccess, m.HideOnSuccess},
                {Schema::kMechanicSoundField, static_cast<int>(sound)},
                {Schema::kMechanicTypeField, static_cast<int>(type)}};
}

// The mechanic's object at its button's place, with its piece: under it when the piece goes with
// the mechanic, else among the level's pictures.
int MechanicObject(const MechanicDescription& m, const std::string& name, Point at, LevelBuild& build,
                   int* piece = nullptr) {
    // The mechanic's object sits at its button's centre, so children placed at their own origin,
    // such as the trigger and its hint target, share that centre without a position of their own.
    const int object = build.Prefab.Object(name, build.Mechanics);
    build.Prefab.Position(object, LevelBuild::World(at));
    if (m.Piece) {
        // The origin has to match the parent, because AddPicture subtracts it from the picture's
        // place. Under a mechanic at (600, 900), a piece at (640, 960) gets the local place (40,
        // 60). Under the level's pictures the same piece is measured from the screen's centre.
        const int p = m.HideOnSuccess ? build.AddPicture(*m.Piece, object, at)
                                      : build.AddPicture(*m.Piece, build.Pictures,
                                                         {Schema::kScreenCentreX, Schema::kScreenCentreY});
        // Written only when there is a piece, so a caller that asks for it should preset a value
        // that means none.
        if (piece) *piece = p;
    }
    return object;
}

// The tolerance is one pixel, inclusive: 540 and 541 are near, 540 and 541.5 are not. It absorbs
// the small differences left by placing things through parents and scales.
bool Near(double a, double b) {
    return std::abs(a - b) <= 1;
}

// A trigger of the type with one button, "_tapButton", at the mechanic's place; its component.
int OneButtonTrigger(const MechanicDescription& m, int object, const char* type, LevelBuild& build) {
    // The trigger object gets no position, so it lies on the mechanic's own centre. AddButton then
    // makes the hint target its first child, which is where CheckTrigger looks for it.
    const int trigger = build.Prefab.Object(m.Name + "Trigger", object);
    const int component = build.Prefab.Component(trigger, type);
    // Since C++17 the right side of an assignment is evaluated first, so the button's objects and
    // components are added before the reference to the trigger's fields is taken.
    build.Prefab.Fields(component)["_tapButton"] =
        P::Ref(build.AddButton(trigger, m.Name + "Button", m.At, m.Size));
    return component;
}

// The plainest kind: one trigger with one button, and no members beyond the common ones, so Read
// has nothing to do. Its component points at the trigger, and the trigger points at the button.
class TapKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "tap"; }
    std::string_view ComponentType() const override { return Schema::kTapMechanic; }
    std::vector<const char*> Members() const override { return {}; }
    void Read(const nlohmann::json&, const std::string&, CheckedJson&, MechanicDescription&) const override {}
    // The validator asks this for decoys in an ordered list. A tap decoy is reported there,
    // because it answers each tap and would move the list on.
    bool RetriggersAsDecoy() const override { return true; }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        const int object = MechanicObject(m, m.Name, m.At, build);
        const int triggerComponent = OneButtonTrigger(m, object, Schema::kTapTrigger, build);
        Json fields = BaseFields(m, MechanicType::Tap, MechanicSoundType::Tap);
        fields["_tapTriggerUtility"] = P::Ref(triggerComponent);
        // The component is added last, when its trigger reference is known. The entry records
        // component, object and name, which LevelWriter uses to build the list, the steps and the
        // animations.
        build.List.push_back(
            {build.Prefab.Component(object, Schema::kTapMechanic, fields), object, m.Name, m.ActivateAtOnce});
    }

    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        CheckTrigger(view, mechanic, "_tapTriggerUtility", Schema::kTapTrigger, {"_tapButton"}, problems);
    }
};

// A tap mechanic that turns its piece by a fixed angle per tap until a count is reached. It is
// built like TapKind, but also keeps the piece's object id, so it cannot do without a piece.
class TapRotateKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "tapRotate"; }
    std::string_view ComponentType() const override { return Schema::kTapRotateMechanic; }
    std::vector<const char*> Members() const override { return {"turn", "turns"}; }
    bool RetriggersAsDecoy() const override { return true; }

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        m.Turn = reader.Number(v, "turn", path, -360, 360);
        // The range from -360 to 360 lets 0 through, so a turn of 0 needs its own refusal. The
        // test asks for the member to be present, to tell a written 0 from a missing turn.
        if (m.Turn == 0 && v.contains("turn"))
            reader.Fail(CheckedJson::Member(path, "turn"), "expected a turn other than 0");
        m.Turns = reader.Integer(v, "turns", path, 1, 100);
        if (!m.Piece)
            reader.Fail(CheckedJson::Member(path, "piece"), "is missing; a tap-rotate turns its piece");
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        // MechanicObject sets this when there is a piece, and Read refuses a description without
        // one. The piece is either under the mechanic or among the pictures, so its id is the only
        // sure way to refer to it.
        int piece = -1;
        const int object = MechanicObject(m, m.Name, m.At, build, &piece);
        const int triggerComponent = OneButtonTrigger(m, object, Schema::kTapRotateTrigger, build);
        Json fields = BaseFields(m, MechanicType::Tap, MechanicSoundType::Tap);
        fields["_tapRotateTriggerUtility"] = P::Ref(triggerComponent);
        fields["_objectToReturn"] = P::Ref(piece);
        // The turn is about the z axis only: a Turn of 90 is written as (0, 0, 90).
        fields["_rotationVector"] = P::Vec3({0, 0, m.Turn});
        fields["_desiredRotateCount"] = m.Turns;
        build.List.push_back({build.Prefab.Component(object, Schema::kTapRotateMechanic, fields), object,
                              m.Name, m.ActivateAtOnce});
    }

    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        CheckTrigger(view, mechanic, "_tapRotateTriggerUtility", Schema::kTapRotateTrigger, {"_tapButton"},
                     problems);
        const Json& f = view.Fields(mechanic);
        if (view.ResolveObject(f.value("_objectToReturn", Json())) < 0)
            problems.Add(Where(view, mechanic),
                         "_objectToReturn names no object of the level: nothing would turn");
        // A missing count reads as 0, so it is reported in the same way as a count that is too
        // low.
        if (f.value("_desiredRotateCount", 0) < 1)
            problems.Add(Where(view, mechanic), "_desiredRotateCount is below 1");
    }
};

// One description becomes two complete mechanics, one for each spot, that refer to each other.
// They share a name, and together they form one group for the found-spot circles. A tap on either
// is meant to settle both, which is why Check spends most of its effort on the links between them.
class FindDifferenceKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "findDifference"; }
    std::string_view ComponentType() const override { return Schema::kFindDifferenceMechanic; }
    std::vector<const char*> Members() const override { return {"twinAt"}; }
    bool RetriggersAsDecoy() const override { return false; }  // its buttons go inert at the first tap

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        const std::string at = CheckedJson::Member(path, "twinAt");
        // The order of the tests matters: presence, array and length come before the elements are
        // looked at, since indexing a constant JSON value past what it holds is not allowed.
        if (!v.contains("twinAt") || !v["twinAt"].is_array() || v["twinAt"].size() != 2 ||
            !v["twinAt"][0].is_number() || !v["twinAt"][1].is_number())
            reader.Fail(at, "expected the twin spot's centre [x, y] in screen pixels");
        else
            m.TwinAt = {v["twinAt"][0].get<double>(), v["twinAt"][1].get<double>()};
        if (m.Decoy)
            reader.Fail(CheckedJson::Member(path, "decoy"), "a difference is never a decoy; use a tap decoy");
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        const std::string twinName = m.Name + "Twin";
        const int a = MechanicObject(m, m.Name, m.At, build);
        MechanicDescription twin = m;
        // The twin is a copy of the description without its piece. With it, MechanicObject would
        // add the same picture a second time.
        twin.Piece.reset();
        const int b = MechanicObject(twin, twinName, m.TwinAt, build);
        int triggers[2], buttons[2];
        const int objects[2] = {a, b};
        const Point places[2] = {m.At, m.TwinAt};
        const std::string names[2] = {m.Name, twinName};
        // First pass: both triggers and both buttons are created, because each trigger has to
        // refer to the button of the other one.
        for (int i = 0; i < 2; ++i) {
            const int trigger = build.Prefab.Object(names[i] + "Trigger", objects[i]);
            triggers[i] = build.Prefab.Component(trigger, Schema::kFindDifferenceTrigger);
            buttons[i] = build.AddButton(trigger, names[i] + "Button", places[i], m.Size);
        }
        int components[2];
        for (int i = 0; i < 2; ++i) {
            Json& t = build.Prefab.Fields(triggers[i]);
            // With i = 0 the tap button is buttons[0] and the twin button is buttons[1]; with i =
            // 1 they are swapped. Each trigger thus knows its own button and its twin's.
            t["_findDifferenceTapButton"] = P::Ref(buttons[i]);
            t["_findDifferenceTwinButton"] = P::Ref(buttons[1 - i]);
            Json fields = BaseFields(m, MechanicType::FindDifference, MechanicSoundType::FindDifference);
            fields["_findDifferencesTriggerUtility"] = P::Ref(triggers[i]);
            components[i] = build.Prefab.Component(objects[i], Schema::kFindDifferenceMechanic, fields);
        }
        // The twin links need a pass of their own, since neither component can name the other
        // until both exist.
        for (int i = 0; i < 2; ++i)
            build.Prefab.Fields(components[i])["_twinMechanic"] = P::Ref(components[1 - i]);
        // Both halves go into the list under the same name, so a step that activates the name
        // activates both. The pair is a single group, so it counts as one difference.
        build.List.push_back({components[0], a, m.Name, m.ActivateAtOnce});
        build.List.push_back({components[1], b, m.Name, m.ActivateAtOnce});
        build.Groups.push_back({components[0], components[1]});
    }

    // Goes by what the prefab holds and not by kind alone: it is true only when the twin reference
    // resolves. The validator uses it to keep pairs out of ordered lists.
    bool HasTwin(const PrefabView& view, int mechanic) const override {
        return view.Resolve(view.Fields(mechanic).value("_twinMechanic", Json()),
                            Schema::kFindDifferenceMechanic) >= 0;
    }

    // Works from the mechanic outwards: its own trigger and buttons, then the twin, then the
    // twin's link back, and last the buttons across the pair. It stops where the twin is missing
    // or is the mechanic itself, as the later comparisons would mean nothing.
    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        // The tap button has to be named first: CheckTrigger tests the tap binding and the place
        // only for the first field, and the second button belongs to the twin's trigger.
        const int trigger =
            CheckTrigger(view, mechanic, "_findDifferencesTriggerUtility", Schema::kFindDifferenceTrigger,
                         {"_findDifferenceTapButton", "_findDifferenceTwinButton"}, problems);
        const int twin = view.Resolve(view.Fields(mechanic).value("_twinMechanic", Json()),
                                      Schema::kFindDifferenceMechanic);
        if (twin < 0) {
            problems.Add(
                Where(view, mechanic),
                "_twinMechanic names no find-difference mechanic: the matching spot would never count");
            return;
        }
        if (twin == mechanic) {
            problems.Add(Where(view, mechanic), "_twinMechanic is the mechanic itself");
            return;
        }
        const int back =
            view.Resolve(view.Fields(twin).value("_twinMechanic", Json()), Schema::kFindDifferenceMechanic);
        // If A names B but B names C, A is reported here. A link that only runs one way is a
        // problem even though both references resolve.
        if (back != mechanic)
            problems.Add(Where(view, mechanic),
                         "its twin " + Where(view, twin) + " does not point back at it");
        const int twinTrigger =
            view.Resolve(view.Fields(twin).value("_findDifferencesTriggerUtility", Json()),
                         Schema::kFindDifferenceTrigger);
        // A missing trigger of this mechanic has been reported by CheckTrigger already, and the
        // comparison below needs both.
        if (trigger < 0 || twinTrigger < 0) return;
        const Json& mine = view.Fields(trigger);
        const Json& theirs = view.Fields(twinTrigger);
        // Compares the objects the references lead to, so a reference to the button object and one
        // to a component on it count as equal. Only this trigger's twin button is tested; the
        // other direction is covered when Check runs for the twin.
        if (view.ResolveObject(mine.value("_findDifferenceTwinButton", Json())) !=
            view.ResolveObject(theirs.value("_findDifferenceTapButton", Json())))
            problems.Add(Where(view, trigger),
                         "_findDifferenceTwinButton is not its twin's tap button: a tap would leave the "
                         "twin's spot live");
    }
};


// A point [x, y] on the reference screen (a little slack at the edges); the fallback when absent
// and one is given.
Point ReadPoint(const nlohmann::json& v, const char* key, const std::string& path, CheckedJson& reader,
                std::optional<Point> fallback = std::nullopt, bool size = false) {
    // The fallback is taken only when the key is absent. A key that is present but malformed, null
    // included, is reported and gives a zero point.
    const std::string at = CheckedJson::Member(path, key);
    if (!v.contains(key) && fallback) return *fallback;
    const nlohmann::json* p = v.contains(key) ? &v[key] : nullptr;
    if (!p || !p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
        reader.Fail(at, std::string(p ? "expected " : "is missing; expected ") +
                            (size ? "[width, height] in pixels" : "[x, y] in screen pixels"));
        return {};
    }
    const Point out{(*p)[0].get<double>(), (*p)[1].get<double>()};
    constexpr double kSlack = 200;
    // A size must be above 0 and at most twice the screen in each direction. A point may lie up to
    // 200 pixels outside the screen, so x = -200 passes and x = -201 does not. A value out of
    // range is reported but still returned, so reading can go on to find further problems.
    if (size ? (out.X <= 0 || out.Y <= 0 || out.X > Schema::kScreenWidth * 2 || out.Y > Schema::kScreenHeight * 2)
             : (out.X < -kSlack || out.X > Schema::kScreenWidth + kSlack || out.Y < -kSlack ||
                out.Y > Schema::kScreenHeight + kSlack))
        reader.Fail(at, size ? "expected a width and a height above 0" : "expected a point on the 1080 x 1920 screen");
    return out;
}

// The screen point made local to an object placed at `origin` (a screen point).
Vector3 Local(Point at, Point origin) { return {at.X - origin.X, at.Y - origin.Y, 0}; }

// A 2D box collider of a pixel size on an object of the given scale.
Json BoxCollider(Point size, double scale, bool trigger) {
    // The object's scale multiplies the collider, so the pixel size is divided by it first: 200
    // pixels on an object scaled by 50 give a size of 4. The scale must be the one set on the same
    // object, and must not be 0.
    return Json{{"isTrigger", trigger}, {"size", P::Vec2(size.X / scale, size.Y / scale)}};
}

// The reference field's target object, with a problem when it is not there.
int RequireObject(const PrefabView& view, int component, const char* field, const std::string& what,
                  Problems& problems) {
    // Accepts a reference to the object itself or to something on it, as ResolveObject decides.
    // Callers get a negative id back after the problem is noted and must stop there.
    const int object = view.ResolveObject(view.Fields(component).value(field, Json()));
    if (object < 0) problems.Add(Where(view, component), std::string(field) + " names no " + what + " of the level");
    return object;
}

// The object's first 2D collider (box or circle), or -1.
int Collider2DOf(const PrefabView& view, int object) {
    // A box wins over a circle when an object has both, so the trigger flag and the other fields
    // are then read from the box.
    const int box = view.ComponentOf(object, Schema::kBoxCollider2D);
    return box >= 0 ? box : view.ComponentOf(object, "CircleCollider2D");
}

// A completion box without a size of its own.
constexpr Point kDefaultBoxSize{Schema::Authoring::kCompletionBoxScale.x, Schema::Authoring::kCompletionBoxScale.y};

// A piece that is moved by its own collider into a completion box. The drag trigger sits on the
// piece and the box is a sibling under the mechanic's object; a linear drag adds a start point for
// the line it slides on. Check follows the same links back: from the mechanic to the trigger, and
// from the trigger's owner to the piece.
class DragKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "drag"; }
    std::string_view ComponentType() const override { return Schema::kDragMechanic; }
    std::vector<const char*> Members() const override { return {"box", "snap", "hideOnDrop", "linear", "start"}; }
    bool RetriggersAsDecoy() const override { return true; }  // a decoy reports every drop in its box

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        if (!m.Piece) reader.Fail(CheckedJson::Member(path, "piece"), "is missing; a drag moves its piece");
        const std::string box = CheckedJson::Member(path, "box");
        // Only an absent box gets its message here; for a box of the wrong shape this relies on
        // Object to have reported it. In both cases the box keeps its default values.
        if (!v.contains("box") || !reader.Object(v["box"], box, {"at", "size"})) {
            if (!v.contains("box")) reader.Fail(box, "is missing; expected the completion box {\"at\", \"size\"}");
        } else {
            m.BoxAt = ReadPoint(v["box"], "at", box, reader);
            m.BoxSize = ReadPoint(v["box"], "size", box, reader, kDefaultBoxSize, true);
        }
        m.Snap = reader.Bool(v, "snap", path, true);
        m.HideOnDrop = reader.Bool(v, "hideOnDrop", path, false);
        m.Linear = reader.Bool(v, "linear", path, false);
        // Without a start of its own the line begins at the mechanic's place, so m.At has to be
        // read before this runs.
        m.StartAt = ReadPoint(v, "start", path, reader, m.At);
        if (v.contains("start") && !m.Linear)
            reader.Fail(CheckedJson::Member(path, "start"), "is only read by a linear drag (\"linear\": true)");
        // Both axes must be near for the line to have no length: a start at (300, 960) with a box
        // at (300, 1200) is fine. This also catches a box placed on the mechanic itself when no
        // start is given.
        if (m.Linear && Near(m.StartAt.X, m.BoxAt.X) && Near(m.StartAt.Y, m.BoxAt.Y))
            reader.Fail(CheckedJson::Member(path, "start"), "is on the box: a linear drag would have no line to slide on");
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        const int object = build.Prefab.Object(m.Name, build.Mechanics);
        build.Prefab.Position(object, LevelBuild::World(m.At));
        // The piece hangs under the mechanic's object whether or not it is hidden on success,
        // unlike in MechanicObject. It is used without a test, since Read refuses a drag without a
        // piece.
        const int draggable = build.AddPicture(*m.Piece, object, m.At);
        // The grip is solid and the box below is a trigger. Check needs at least one of the two to
        // be a trigger, so changing one flag means looking at the other. The scale passed is the
        // one AddPicture gives the piece.
        build.Prefab.Component(draggable, Schema::kBoxCollider2D, BoxCollider(m.Size, Schema::kSpriteScale, false));
        const int trigger = build.Prefab.Component(draggable, Schema::kDragTrigger);
        const int box = build.Prefab.Object(m.Name + "Box", object);
        build.Prefab.Tag(box, Schema::kCompletionBoxTag);
        // The box is a child of the mechanic's object, so its screen place is made relative to
        // m.At. A box at (700, 1200) for a mechanic at (500, 900) lands at (200, 300).
        build.Prefab.Position(box, Local(m.BoxAt, m.At));
        build.Prefab.Component(box, Schema::kCompletionBox);
        build.Prefab.Component(box, Schema::kRigidbody2D, Json{{"bodyType", 1}});
        // The box object keeps its default scale, so its size goes in undivided.
        build.Prefab.Component(box, Schema::kBoxCollider2D, BoxCollider(m.BoxSize, 1, true));
        if (m.Linear) {
            const int start = build.Prefab.Object(m.Name + "Start", object);
            build.Prefab.Position(start, Local(m.StartAt, m.At));
            // The start point belongs to the trigger's fields and not to the mechanic's, and that
            // is where Check reads it for a linear drag.
            build.Prefab.Fields(trigger)["_startPointTransform"] = P::Ref(start);
        }
        Json fields = BaseFields(m, MechanicType::Drag, MechanicSoundType::Drag);
        fields["IsLinearDrag"] = m.Linear;
        fields["_completionBox"] = P::Ref(box);
        fields["_dragTriggerUtility"] = P::Ref(trigger);
        // Separate from the base field for hiding on success: this one comes from the hideOnDrop
        // member and concerns the dragged piece.
        fields["_isDragableObjectDestroyedAfterMechanicSuccess"] = m.HideOnDrop;
        fields["_isSnappingOnComplete"] = m.Snap;
        build.List.push_back(
            {build.Prefab.Component(object, Schema::kDragMechanic, fields), object, m.Name, m.ActivateAtOnce});
    }

    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        const std::string where = Where(view, mechanic);
        const Json& f = view.Fields(mechanic);
        const int trigger = view.Resolve(f.value("_dragTriggerUtility", Json()), Schema::kDragTrigger);
        if (trigger < 0) problems.Add(where, std::string("_dragTriggerUtility names no ") + Schema::kDragTrigger + " of the level");
        // The trigger reference is the only way to the piece, because the mechanic has no direct
        // field for it. Without a trigger the tests of the piece are skipped.
        const int draggable = trigger < 0 ? -1 : view.FindComponent(trigger)->Owner;
        if (draggable >= 0 && Collider2DOf(view, draggable) < 0)
            problems.Add(Where(view, trigger), "has no 2D collider: the finger could never pick it up");
        const int box = RequireObject(view, mechanic, "_completionBox", "completion box", problems);
        if (box < 0) return;
        if (view.Tag(box) != Schema::kCompletionBoxTag)
            problems.Add(view.Name(box) + " (_completionBox)", std::string("is not tagged \"") + Schema::kCompletionBoxTag +
                                                                  "\": a drop in it would never count");
        // Overlap needs a trigger on either side, so both flags are collected before judging. A
        // box without a collider gets its own message, and the flag test then does not run.
        const int collider = Collider2DOf(view, box);
        const bool boxTrigger = collider >= 0 && view.Fields(collider).value("isTrigger", false);
        const int grip = draggable < 0 ? -1 : Collider2DOf(view, draggable);
        const bool gripTrigger = grip >= 0 && view.Fields(grip).value("isTrigger", false);
        if (collider < 0)
            problems.Add(view.Name(box) + " (_completionBox)", "has no 2D collider: nothing could be dropped in it");
        else if (!boxTrigger && !gripTrigger)
            problems.Add(view.Name(box) + " (_completionBox)", "neither it nor the draggable is a trigger: they would never overlap");
        if (box == draggable) problems.Add(where, "the completion box is the draggable itself");
        if (f.value("IsLinearDrag", false)) {
            const int start = trigger < 0 ? -1 : view.ResolveObject(view.Fields(trigger).value("_startPointTransform", Json()));
            if (start < 0) {
                problems.Add(Where(view, trigger), "a linear drag without _startPointTransform has no line to slide on");
            } else {
                // Start and box are compared in world positions, because a prefab need not place
                // them under the same parent as Write does.
                const Point a = view.WorldPosition(start), b = view.WorldPosition(box);
                if (Near(a.X, b.X) && Near(a.Y, b.Y))
                    problems.Add(Where(view, trigger), "_startPointTransform sits on the completion box: the line has no length");
            }
        }
    }
};

// Sorting: the lens above the pieces it shows, so a press on it reaches it first.
constexpr int kLensOrder = Schema::kPieceOrder + 20;

// A lens dragged over the picture shows a hidden piece, and the lens object carries the sprite,
// the mask, the collider and the trigger. The hidden piece and the fakes are masked pictures that
// differ in tag and trigger flag, which is how a scan tells them apart. Check therefore looks
// closely at the hidden object's tag, collider and parent, and at the drawing order of the lens.
class XrayKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "xray"; }
    std::string_view ComponentType() const override { return Schema::kXrayMechanic; }
    std::vector<const char*> Members() const override { return {"lens", "fakes", "hideAfterScan"}; }
    bool RetriggersAsDecoy() const override { return false; }  // a found object is no longer scanned

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        if (!m.Piece) reader.Fail(CheckedJson::Member(path, "piece"), "is missing; the lens shows its piece");
        const std::string lens = CheckedJson::Member(path, "lens");
        if (!v.contains("lens")) {
            reader.Fail(lens, "is missing; expected the lens {\"at\", \"size\", \"sprite\", \"mask\"}");
        } else if (reader.Object(v["lens"], lens, {"at", "size", "sprite", "mask"})) {
            m.LensAt = ReadPoint(v["lens"], "at", lens, reader);
            // The lens has no default size: its collider and the place to grip it depend on this,
            // so leaving it out is an error.
            m.LensSize = ReadPoint(v["lens"], "size", lens, reader, std::nullopt, true);
            m.LensSprite = ReadResource(reader, v["lens"], "sprite", lens, true);
            // Without a mask of its own the lens uses its own sprite as the mask, so what shows
            // through has the shape of the lens.
            m.LensMask = v["lens"].contains("mask") ? ReadResource(reader, v["lens"], "mask", lens, true) : m.LensSprite;
        }
        m.HideAfterScan = reader.Bool(v, "hideAfterScan", path, false);
        // Fakes are optional. A null result skips the loop and leaves the list empty.
        if (const nlohmann::json* fakes = reader.Array(v, "fakes", path, 50, false))
            for (size_t i = 0; i < fakes->size(); ++i) {
                const std::string at = CheckedJson::Element(CheckedJson::Member(path, "fakes"), i);
                const nlohmann::json& f = (*fakes)[i];
                // A fake of the wrong shape is skipped and not added half filled; the index in the
                // path still counts it, so later messages name the right element.
                if (!reader.Object(f, at, {"sprite", "at", "size"})) continue;
                FakePiece fake;
                fake.Sprite = ReadResource(reader, f, "sprite", at, true);
                fake.At = ReadPoint(f, "at", at, reader);
                fake.Size = ReadPoint(f, "size", at, reader, std::nullopt, true);
                m.Fakes.push_back(fake);
            }
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        const int object = build.Prefab.Object(m.Name, build.Mechanics);
        build.Prefab.Position(object, LevelBuild::World(m.At));
        // Seen only through the lens until it is found.
        const Json masked{{"maskInteraction", static_cast<int>(Schema::Authoring::kScannedMaskInteraction)}};
        // The tag and trigger flag of the real object and of the fakes come from one shared rule,
        // resolved at compile time, so this writer does not hold its own copy of those values.
        constexpr auto real = Schema::Authoring::ScannedObjectRuleFor(true);
        constexpr auto decoy = Schema::Authoring::ScannedObjectRuleFor(false);
        // AddPicture takes the renderer fields by value and adds sprite and order to them, so the
        // mask setting is kept and the same constant serves the fakes too.
        const int hidden = build.AddPicture(*m.Piece, object, m.At, masked);
        build.Prefab.Tag(hidden, real.Tag);
        build.Prefab.Component(hidden, Schema::kRigidbody2D, Json{{"bodyType", 1}});
        build.Prefab.Component(hidden, Schema::kBoxCollider2D, BoxCollider(m.Size, Schema::kSpriteScale, real.IsTrigger));
        for (size_t i = 0; i < m.Fakes.size(); ++i) {
            const FakePiece& f = m.Fakes[i];
            // Fakes are numbered from 1 in their names. They take the mechanic's place as origin
            // because, like the real piece, they are children of its object.
            const int fake = build.AddPicture({"FakeScannedObject" + std::to_string(i + 1), f.Sprite, f.At, 0, Schema::kPieceOrder},
                                              object, m.At, masked);
            // The rule may give fakes no tag, in which case the object keeps its default one.
            if (decoy.Tag) build.Prefab.Tag(fake, decoy.Tag);
            build.Prefab.Component(fake, Schema::kRigidbody2D, Json{{"bodyType", 1}});
            build.Prefab.Component(fake, Schema::kBoxCollider2D, BoxCollider(f.Size, Schema::kSpriteScale, decoy.IsTrigger));
        }
        // The lens has a fixed order of kPieceOrder + 20, while the hidden piece brings its own
        // from the description. A piece with an order of kPieceOrder + 20 or more is not below the
        // lens, and Check reports it.
        const int lens = build.AddPicture({m.Name + "Lens", m.LensSprite, m.LensAt, 0, kLensOrder}, object, m.At);
        build.Prefab.Component(lens, Schema::kBoxCollider2D, BoxCollider(m.LensSize, Schema::kSpriteScale, false));
        build.Prefab.Component(lens, Schema::kSpriteMask, Json{{"sprite", m.LensMask}});
        const int trigger = build.Prefab.Component(lens, Schema::kXrayTrigger);
        Json fields = BaseFields(m, MechanicType::Xray, MechanicSoundType::Xray);
        fields["IsScannedObjectVisibleAfterCompletion"] = m.HideAfterScan;
        fields["_scannedObject"] = P::Ref(hidden);
        fields["_xrayTriggerUtility"] = P::Ref(trigger);
        // One scan completes the mechanic, since Write makes just one real object however many
        // fakes there are.
        fields["ScanCountToCompleteLevel"] = 1;
        build.List.push_back(
            {build.Prefab.Component(object, Schema::kXrayMechanic, fields), object, m.Name, m.ActivateAtOnce});
    }

    // The lens side and the hidden side are tested apart, so a missing lens does not keep the
    // hidden object from being checked. Only a missing hidden sprite ends the check, and the
    // drawing order at the end needs both.
    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        const std::string where = Where(view, mechanic);
        const Json& f = view.Fields(mechanic);
        const int lens = view.Resolve(f.value("_xrayTriggerUtility", Json()), Schema::kXrayTrigger);
        if (lens < 0) problems.Add(where, std::string("_xrayTriggerUtility names no ") + Schema::kXrayTrigger + " of the level");
        const int lensObject = lens < 0 ? -1 : view.FindComponent(lens)->Owner;
        const int lensCollider = lensObject < 0 ? -1 : Collider2DOf(view, lensObject);
        if (lensObject >= 0 && lensCollider < 0)
            problems.Add(Where(view, lens), "has no 2D collider: the finger could never move it");
        const int sprite = view.Resolve(f.value("_scannedObject", Json()), Schema::kSpriteRenderer);
        if (sprite < 0) {
            problems.Add(where, "_scannedObject names no sprite of the level: nothing would be found");
            return;
        }
        const int hidden = view.FindComponent(sprite)->Owner;
        const std::string at = view.Name(hidden) + " (_scannedObject)";
        // A direct child is required: a hidden object one level deeper under the same mechanic is
        // reported as well.
        if (view.FindObject(hidden)->Parent != view.FindComponent(mechanic)->Owner)
            problems.Add(at, "is not a direct child of its mechanic's object: its scan would report to no mechanic");
        if (view.Tag(hidden) != Schema::kCompletionBoxTag)
            problems.Add(at, std::string("is not tagged \"") + Schema::kCompletionBoxTag + "\": the lens would never scan it");
        const int collider = Collider2DOf(view, hidden);
        // A solid collider is as much a problem as none, and an absent isTrigger reads as false.
        if (collider < 0 || !view.Fields(collider).value("isTrigger", false))
            problems.Add(at, "has no 2D trigger collider: the lens would never overlap it");
        if (lensObject >= 0) {
            const int lensSprite = view.ComponentOf(lensObject, Schema::kSpriteRenderer);
            // Equal orders count as not above, so a lens at 30 over a hidden object at 30 is
            // reported. A lens without a sprite is reported whatever the hidden object's order.
            const int lensOrder = lensSprite < 0 ? 0 : view.Fields(lensSprite).value("sortingOrder", 0);
            if (lensSprite < 0 || lensOrder <= view.Fields(sprite).value("sortingOrder", 0))
                problems.Add(Where(view, lens), "is not drawn above the hidden object: a press there would not reach the lens");
        }
    }
};

// "#RRGGBB" or "#RRGGBBAA" as a colour; the fallback, with the problem noted, for anything else.
Json ReadColour(const nlohmann::json& v, const char* key, const std::string& path, CheckedJson& reader, Json fallback) {
    // An absent key gives the fallback silently; a malformed one gives it with a problem noted.
    if (!v.contains(key)) return fallback;
    const nlohmann::json& c = v[key];
    const std::string s = c.is_string() ? c.get<std::string>() : "";
    // Checking each character after the # first means std::stoi below sees two hex digits at a
    // time and has no reason to throw.
    const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                     s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) {
        reader.Fail(CheckedJson::Member(path, key), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + CheckedJson::Got(c));
        return fallback;
    }
    double channel[4] = {0, 0, 0, 255};
    // Reads two digits per channel starting after the #. "#FF8000" gives 255, 128 and 0, alpha
    // keeps its preset 255, and the division by 255 makes that about (1, 0.502, 0, 1).
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) channel[k] = std::stoi(s.substr(i, 2), nullptr, 16);
    return P::Rgba(channel[0] / 255, channel[1] / 255, channel[2] / 255, channel[3] / 255);
}

// Sorting: the stroke above the pieces.
constexpr int kLineOrder = Schema::kEffectOrder - 5;
// A target's collider reaches this deep, so the camera's ray through it always meets it.
constexpr double kTargetDepth = 100;

// A stroke drawn with the finger has to pass over a set of targets. One object catches the
// strokes, one renders the line, and each target carries a collider with a trigger that refers to
// it. The targets use 3D box colliders while the catching surface uses a 2D one, so the two are
// not interchangeable in Write or in Check.
class DrawKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "draw"; }
    std::string_view ComponentType() const override { return Schema::kDrawMechanic; }
    std::vector<const char*> Members() const override { return {"targets", "line", "minDistance"}; }
    bool RetriggersAsDecoy() const override { return true; }  // a decoy reports every stroke over its targets

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        const std::string list = CheckedJson::Member(path, "targets");
        if (const nlohmann::json* targets = reader.Array(v, "targets", path, 50, true)) {
            // An empty list is refused here and again in Check, because with no target left to
            // pass the mechanic would be solved at once.
            if (targets->empty()) reader.Fail(list, "expected at least one target: without one the first lift of a finger solves it");
            for (size_t i = 0; i < targets->size(); ++i) {
                const std::string at = CheckedJson::Element(list, i);
                if (!reader.Object((*targets)[i], at, {"at", "size"})) continue;
                // A target without a size takes the mechanic's own Size, which must therefore be
                // read before this runs.
                m.Targets.push_back({ReadPoint((*targets)[i], "at", at, reader),
                                     ReadPoint((*targets)[i], "size", at, reader, m.Size, true)});
            }
        }
        // Width and colour are set before the optional line is read, so a missing or malformed one
        // still leaves a white stroke of width 20. The colour also serves as the fallback for
        // ReadColour.
        m.LineWidth = 20;
        m.LineColour = P::Rgba(1, 1, 1, 1);
        const std::string line = CheckedJson::Member(path, "line");
        if (v.contains("line") && reader.Object(v["line"], line, {"width", "color"})) {
            m.LineWidth = reader.Number(v["line"], "width", line, 1, 200, 20.0);
            m.LineColour = ReadColour(v["line"], "color", line, reader, m.LineColour);
        }
        m.MinDistance = reader.Number(v, "minDistance", path, 0, 500, 5.0);
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        // Drawable, line and targets are siblings under the mechanic's object. The component comes
        // last, because it refers to the drawable, the renderer and the whole array of target
        // triggers.
        const int object = build.Prefab.Object(m.Name, build.Mechanics);
        build.Prefab.Position(object, LevelBuild::World(m.At));
        const int drawable = build.Prefab.Object(m.Name + "Drawable", object);
        build.Prefab.Component(drawable, Schema::kBoxCollider2D, Json{{"isTrigger", true}});
        build.Prefab.Component(drawable, Schema::kDrawLineScratch);
        const int line = build.Prefab.Object(m.Name + "Line", object);
        // Start and end get the same width and colour, so the stroke is even along its length. The
        // line works in world space, so the place of its object does not shift it.
        const int renderer = build.Prefab.Component(
            line, Schema::kLineRenderer,
            Json{{"sortingOrder", kLineOrder}, {"startWidth", m.LineWidth}, {"endWidth", m.LineWidth},
                 {"startColor", m.LineColour}, {"endColor", m.LineColour}, {"useWorldSpace", true}});
        Json targets = Json::array();
        for (size_t i = 0; i < m.Targets.size(); ++i) {
            const int target = build.Prefab.Object(m.Name + "Target" + std::to_string(i + 1), object);
            build.Prefab.Tag(target, Schema::kDrawTargetTag);
            build.Prefab.Position(target, Local(m.Targets[i].At, m.At));
            // The size goes in undivided because the target object keeps its default scale. The
            // depth is fixed at 100 for each target.
            const int collider = build.Prefab.Component(
                target, Schema::kBoxCollider,
                Json{{"isTrigger", true}, {"size", P::Vec3({m.Targets[i].Size.X, m.Targets[i].Size.Y, kTargetDepth})}});
            // The trigger refers to the collider on its own object, and Check later follows this
            // reference to find the tag.
            targets.push_back(P::Ref(build.Prefab.Component(target, Schema::kDrawTrigger, Json{{"_drawCollider", P::Ref(collider)}})));
        }
        Json fields = BaseFields(m, MechanicType::Draw, MechanicSoundType::Draw);
        fields["_drawable"] = P::Ref(drawable);
        fields["_drawTriggerUtilities"] = targets;
        fields["_line"] = P::Ref(renderer);
        fields["_minDistance"] = m.MinDistance;
        build.List.push_back(
            {build.Prefab.Component(object, Schema::kDrawMechanic, fields), object, m.Name, m.ActivateAtOnce});
    }

    // The line and the drawable are checked on their own; the targets are then checked one at a
    // time, and a broken one is reported and skipped so the rest still get their turn.
    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        const std::string where = Where(view, mechanic);
        const Json& f = view.Fields(mechanic);
        if (view.Resolve(f.value("_line", Json()), Schema::kLineRenderer) < 0)
            problems.Add(where, "_line names no line renderer of the level: the stroke would not show");
        const int drawable = view.ResolveObject(f.value("_drawable", Json()));
        if (drawable < 0 || view.ComponentOf(drawable, Schema::kBoxCollider2D) < 0)
            problems.Add(where, "_drawable names no object with a 2D box collider: nothing would catch the strokes");
        const Json list = f.value("_drawTriggerUtilities", Json::array());
        if (!list.is_array() || list.empty()) {
            problems.Add(where, "_drawTriggerUtilities is empty: the first lift of a finger anywhere would solve it");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + " _drawTriggerUtilities[" + std::to_string(i) + "]";
            const int target = view.Resolve(list[i], Schema::kDrawTrigger);
            if (target < 0) {
                problems.Add(at, std::string("names no ") + Schema::kDrawTrigger + " of the level");
                continue;
            }
            const int collider = view.Resolve(view.Fields(target).value("_drawCollider", Json()), Schema::kBoxCollider);
            if (collider < 0) {
                problems.Add(Where(view, target), "_drawCollider names no box collider: a stroke could never pass it");
                continue;
            }
            // The tag is read from the object that owns the collider, which in a hand-made prefab
            // may not be the object with the draw trigger.
            if (view.Tag(view.FindComponent(collider)->Owner) != Schema::kDrawTargetTag)
                problems.Add(Where(view, target), std::string("its collider is not tagged \"") + Schema::kDrawTargetTag +
                                                      "\": a stroke over it would end the frame unmarked");
            // Looks for the same target in other draw mechanics. The other < mechanic test reports
            // a shared target once: if 5 and 9 share it, the line comes while checking 9 and not
            // while checking 5.
            for (int other : view.ComponentsOfType(Schema::kDrawMechanic)) {
                if (other == mechanic) continue;
                const Json theirs = view.Fields(other).value("_drawTriggerUtilities", Json::array());
                for (size_t k = 0; theirs.is_array() && k < theirs.size(); ++k)
                    if (view.Resolve(theirs[k], Schema::kDrawTrigger) == target && other < mechanic)
                        problems.Add(Where(view, target), "is a target of " + Where(view, other) + " as well");
            }
        }
    }
};

// A scratch surface under the mechanic's object: the set-up, the card reading the finger and the
// progress on one object, the cover a child of it; the eraser drawn above the finger beside it,
// hidden until a press. Returns the set-up component; the cover, progress and eraser through the
// pointers.
int ScratchSurface(const MechanicDescription& m, int object, LevelBuild& build, int& cover, int& progress,
                   int& eraser) {
    // The reader, the progress and the set-up share the card object, which satisfies
    // CheckSurface's rule that the card lies on or below the set-up's object. The set-up is added
    // last, as it refers to the other two and to the cover.
    const int card = build.Prefab.Object(m.Name + "ScratchCard", object);
    const int coverObject = build.Prefab.Object(m.Name + "Cover", card);
    build.Prefab.Position(coverObject, {0, 0, Schema::kCoverDepth});
    build.Prefab.Scale(coverObject, {Schema::kCoverScale, Schema::kCoverScale, 1});
    cover = build.Prefab.Component(coverObject, Schema::kSpriteRenderer,
                                   Json{{"sprite", m.Cover}, {"sortingOrder", Schema::kPieceOrder}});
    const int eraserObject = build.Prefab.Object(m.Name + "Eraser", object);
    build.Prefab.Active(eraserObject, false);
    build.Prefab.Scale(eraserObject, {Schema::kEraserScale, Schema::kEraserScale, Schema::kEraserScale});
    // The chosen sprite is used twice, for the eraser shown above the finger and for the texture
    // that rubs the cover away, so the two match.
    const std::string eraserSprite = m.Eraser.empty() ? Schema::kEraserSprite : m.Eraser;
    eraser = build.Prefab.Component(eraserObject, Schema::kSpriteRenderer,
                                    Json{{"sprite", eraserSprite}, {"sortingOrder", Schema::kEraserOrder}});
    const int reader = build.Prefab.Component(card, Schema::kScratchCard);
    progress = build.Prefab.Component(card, Schema::kEraseProgress);
    // The cover sprite is given both to the cover's renderer and to the set-up, and CheckSurface
    // accepts either as the source of the mask's size.
    return build.Prefab.Component(card, Schema::kScratchCardManager,
                                  Json{{"Card", P::Ref(reader)},
                                       {"SpriteCard", P::Ref(cover)},
                                       {"ScratchSurfaceSprite", m.Cover},
                                       {"EraserTexture", eraserSprite},
                                       {"EraseTextureScale", P::Vec2(Schema::kBrushScale, Schema::kBrushScale)},
                                       {"Progress", P::Ref(progress)}});
}

// Shared by both erase kinds. The cover is required; the eraser is optional, and an empty one
// makes ScratchSurface use the default sprite. Refusing a piece also means that MechanicObject
// adds no picture for these kinds.
void ReadCover(const nlohmann::json& v, const std::string& path, CheckedJson& reader, MechanicDescription& m) {
    m.Cover = ReadResource(reader, v, "cover", path, true);
    m.Eraser = ReadResource(reader, v, "eraser", path, false);
    if (m.Piece)
        reader.Fail(CheckedJson::Member(path, "piece"),
                    "an erase mechanic has no piece: what lies under the cover belongs to the level's art");
}

// The surface's parts the mechanic and the card rely on; the set-up component, or -1.
int CheckSurface(const PrefabView& view, int mechanic, Problems& problems) {
    // Only a missing set-up ends the check, since the parts are reached through its fields. The
    // remaining problems are independent of one another and are gathered together.
    const std::string where = Where(view, mechanic);
    const Json& f = view.Fields(mechanic);
    const int manager = view.Resolve(f.value("_scratchCardManager", Json()), Schema::kScratchCardManager);
    if (manager < 0) {
        problems.Add(where, "_scratchCardManager names no scratch surface of the level: nothing would erase");
        return -1;
    }
    const Json& s = view.Fields(manager);
    const std::string at = Where(view, manager);
    const int card = view.Resolve(s.value("Card", Json()), Schema::kScratchCard);
    if (card < 0) problems.Add(at, "Card names no ScratchCard: the finger would never be read");
    else if (!view.IsWithin(view.FindComponent(card)->Owner, view.FindComponent(manager)->Owner))
        problems.Add(at, "Card is not on or below the surface's object: it would not find its set-up");
    const int cover = view.Resolve(s.value("SpriteCard", Json()), Schema::kSpriteRenderer);
    if (cover < 0) problems.Add(at, "SpriteCard names no sprite: the finger could not be placed on the cover");
    // Either source of the cover image is enough: the set-up's own sprite, or the sprite of a
    // cover that resolves. The problem arises only when both are missing.
    if (!s.value("ScratchSurfaceSprite", Json()).is_string() && (cover < 0 || !view.Fields(cover).value("sprite", Json()).is_string()))
        problems.Add(at, "has no cover image (ScratchSurfaceSprite): the mask would have no size");
    // Progress is named twice, by the set-up and by the mechanic, and the two must resolve to the
    // same component. When the set-up's own reference fails, only that is reported.
    const int progress = view.Resolve(s.value("Progress", Json()), Schema::kEraseProgress);
    if (progress < 0) problems.Add(at, "Progress names no EraseProgress: the erased share would never be heard");
    else if (view.Resolve(f.value("_eraseProgress", Json()), Schema::kEraseProgress) != progress)
        problems.Add(where, "_eraseProgress is not its surface's progress: it would judge another cover");
    if (view.Resolve(f.value("_visualEraserSprite", Json()), Schema::kSpriteRenderer) < 0)
        problems.Add(where, "_visualEraserSprite names no sprite: no eraser would show above the finger");
    return manager;
}

// An erase mechanic is a scratch surface and a component that refers to its parts; it has no
// trigger and no button, so CheckTrigger plays no part here. Reading, building and most of the
// checking are shared with the drag-erase kind.
class EraseKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "erase"; }
    std::string_view ComponentType() const override { return Schema::kEraseMechanic; }
    std::vector<const char*> Members() const override { return {"cover", "eraser"}; }
    bool RetriggersAsDecoy() const override { return false; }  // a decoy cover never reports

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        ReadCover(v, path, reader, m);
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        const int object = MechanicObject(m, m.Name, m.At, build);
        // Filled by ScratchSurface through its reference parameters, while its return value is the
        // set-up component.
        int cover = -1, progress = -1, eraser = -1;
        const int manager = ScratchSurface(m, object, build, cover, progress, eraser);
        Json fields = BaseFields(m, MechanicType::Erase, MechanicSoundType::Erase);
        fields["_scratchCardManager"] = P::Ref(manager);
        fields["_spriteRenderer"] = P::Ref(cover);
        fields["_eraseProgress"] = P::Ref(progress);
        fields["_visualEraserSprite"] = P::Ref(eraser);
        build.List.push_back(
            {build.Prefab.Component(object, Schema::kEraseMechanic, fields), object, m.Name, m.ActivateAtOnce});
    }

    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        CheckSurface(view, mechanic, problems);
        // A missing type reads as -1 and is reported too. The test matters for this kind alone: a
        // drag-erase is written with the Drag type.
        if (view.Fields(mechanic).value(Schema::kMechanicTypeField, -1) != static_cast<int>(MechanicType::Erase))
            problems.Add(Where(view, mechanic),
                         "_mechanicType is not Erase: the level's erase criterion would pass over it");
    }
};

// The same scratch surface as an erase, worked with a tool that must first be picked up. It adds
// the tool's sprite with a collider and the share of the cover that has to go before the mechanic
// counts as done.
class DragEraseKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "dragErase"; }
    std::string_view ComponentType() const override { return Schema::kDragEraseMechanic; }
    std::vector<const char*> Members() const override { return {"cover", "eraser", "tool", "toolAt", "toolSize", "threshold"}; }
    bool RetriggersAsDecoy() const override { return false; }  // a decoy never reports

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        ReadCover(v, path, reader, m);
        m.Tool = ReadResource(reader, v, "tool", path, true);
        // Reads both points with the same test, writing through the pointer paired with each key.
        // The bounds are the screen itself, without the slack that ReadPoint allows, and the size
        // is held to the same range, so a 0 passes for either.
        for (auto [key, point] : {std::pair{"toolAt", &m.ToolAt}, std::pair{"toolSize", &m.ToolSize}}) {
            // The conditional yields a temporary copy whose life the reference extends, so an
            // absent key can be handled as a null value and fails the array test below.
            const nlohmann::json& p = v.contains(key) ? v[key] : nlohmann::json();
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || p[0].get<double>() < 0 ||
                p[1].get<double>() < 0 || p[0].get<double>() > Schema::kScreenWidth || p[1].get<double>() > Schema::kScreenHeight)
                reader.Fail(CheckedJson::Member(path, key), "expected [x, y] in screen pixels, the tool's " +
                                                              std::string(point == &m.ToolAt ? "centre" : "size"));
            else
                *point = {p[0].get<double>(), p[1].get<double>()};
        }
        // The share runs from 0.05 to 1 and is 0.85 when not given, so by default 85 percent has
        // to be erased.
        m.Threshold = reader.Number(v, "threshold", path, 0.05, 1, 0.85);
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        const int object = MechanicObject(m, m.Name, m.At, build);
        int cover = -1, progress = -1, eraser = -1;
        const int manager = ScratchSurface(m, object, build, cover, progress, eraser);
        const int toolObject = build.Prefab.Object(m.Name + "Tool", object);
        // The tool is a child of the mechanic's object, so its screen centre is made relative to
        // m.At, as Local does for the other kinds.
        build.Prefab.Position(toolObject, {m.ToolAt.X - m.At.X, m.ToolAt.Y - m.At.Y, 0});
        build.Prefab.Scale(toolObject, {Schema::kSpriteScale, Schema::kSpriteScale, 1});
        const int tool = build.Prefab.Component(toolObject, Schema::kSpriteRenderer,
                                                Json{{"sprite", m.Tool}, {"sortingOrder", Schema::kToolOrder}});
        // The size is divided by the scale set on the tool two statements earlier, so the grip
        // keeps its pixel size: 300 pixels at a scale of 50 are written as 6.
        build.Prefab.Component(toolObject, Schema::kBoxCollider2D,
                               Json{{"size", P::Vec2(m.ToolSize.X / Schema::kSpriteScale, m.ToolSize.Y / Schema::kSpriteScale)}});
        // Type and sound are those of a drag. The validator's rule for erase levels still counts
        // this mechanic, because it goes by component type and not by this field.
        Json fields = BaseFields(m, MechanicType::Drag, MechanicSoundType::Drag);
        fields["_scratchCardManager"] = P::Ref(manager);
        fields["_spriteRenderer"] = P::Ref(cover);
        fields["_eraseProgress"] = P::Ref(progress);
        fields["_visualEraserSprite"] = P::Ref(eraser);
        fields["_dragableObject"] = P::Ref(tool);
        fields["_minEraseValue"] = m.Threshold;
        build.List.push_back({build.Prefab.Component(object, Schema::kDragEraseMechanic, fields), object, m.Name,
                              m.ActivateAtOnce});
    }

    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        CheckSurface(view, mechanic, problems);
        const Json& f = view.Fields(mechanic);
        const int tool = view.ResolveObject(f.value("_dragableObject", Json()));
        // The tool's collider is asked for only when its sprite is there, so a missing tool gives
        // one message and not two.
        if (tool < 0 || view.ComponentOf(tool, Schema::kSpriteRenderer) < 0)
            problems.Add(Where(view, mechanic), "_dragableObject names no sprite: there would be no tool to pick up");
        else if (view.ComponentOf(tool, Schema::kBoxCollider2D) < 0)
            problems.Add(Where(view, mechanic), "its tool " + view.Name(tool) + " has no 2D collider: a press could never pick it up");
        // A missing share reads as 0 and is reported. The range here is wider than in Read, which
        // starts at 0.05: a prefab with 0.01 passes.
        const double threshold = f.value("_minEraseValue", 0.0);
        if (!(threshold > 0 && threshold <= 1))
            problems.Add(Where(view, mechanic), "_minEraseValue is not a share above 0 and at most 1");
    }
};

// Stacks of typed tiles and the bars that take them. The writer lays the tiles out the way the
// mechanic's authoring step would (an icon child per tile, orders falling from the top tile), each
// tile's collider off until the mechanic makes it tappable.
class TilesKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "tiles"; }
    std::string_view ComponentType() const override { return Schema::kTileMechanic; }
    std::vector<const char*> Members() const override { return {"tile", "icons", "stacks", "bars"}; }
    bool RetriggersAsDecoy() const override { return false; }

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        // Unlike the other kinds, decoys are refused here because the same effect comes from tiles
        // whose type has no bar.
        if (m.Decoy)
            reader.Fail(CheckedJson::Member(path, "decoy"),
                        "a tile mechanic is never a decoy; give it tiles of a type without a bar");
        m.Tile = ReadResource(reader, v, "tile", path, true);
        // The number of icons must equal the number of tile types, because Write uses a tile's
        // type directly as an index into them.
        if (const nlohmann::json* icons = reader.Array(v, "icons", path, Schema::kTileTypes, true)) {
            for (size_t i = 0; i < icons->size(); ++i) {
                const std::string at = CheckedJson::Element(CheckedJson::Member(path, "icons"), i);
                // ReadResource looks a value up by key, so the bare array element is wrapped in a
                // small object to pass through the same checks as other resources.
                nlohmann::json holder{{"icon", (*icons)[i]}};
                m.Icons.push_back(ReadResource(reader, holder, "icon", at, true));
            }
            if (icons->size() != static_cast<size_t>(Schema::kTileTypes))
                reader.Fail(CheckedJson::Member(path, "icons"), "expected one icon for each of the 4 tile types");
        }
        // Gives nothing, after reporting, for a point that is malformed or off the screen. The
        // caller then keeps the default place and goes on reading, so further problems still come
        // out.
        auto point = [&](const nlohmann::json& o, const std::string& at) -> std::optional<Point> {
            const nlohmann::json& p = o.contains("at") ? o["at"] : nlohmann::json();
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || p[0].get<double>() < 0 ||
                p[1].get<double>() < 0 || p[0].get<double>() > Schema::kScreenWidth ||
                p[1].get<double>() > Schema::kScreenHeight) {
                reader.Fail(CheckedJson::Member(at, "at"), "expected [x, y] on the 1080 x 1920 screen");
                return std::nullopt;
            }
            return Point{p[0].get<double>(), p[1].get<double>()};
        };
        if (const nlohmann::json* stacks = reader.Array(v, "stacks", path, 40, true)) {
            for (size_t i = 0; i < stacks->size(); ++i) {
                const std::string at = CheckedJson::Element(CheckedJson::Member(path, "stacks"), i);
                const nlohmann::json& s = (*stacks)[i];
                if (!reader.Object(s, at, {"at", "tiles"})) continue;
                MechanicDescription::TileStack stack;
                if (auto p = point(s, at)) stack.At = *p;
                if (const nlohmann::json* types = reader.Array(s, "tiles", at, 20, true)) {
                    for (size_t k = 0; k < types->size(); ++k) {
                        const nlohmann::json& t = (*types)[k];
                        // The integer test comes first, so the conversions after it are made only
                        // on whole numbers. A bad type is reported and left out of the stack,
                        // while the good ones around it stay.
                        if (!t.is_number_integer() || t.get<int>() < 0 || t.get<int>() >= Schema::kTileTypes)
                            reader.Fail(CheckedJson::Element(CheckedJson::Member(at, "tiles"), k),
                                        "expected a tile type 0 to 3, got " + CheckedJson::Got(t));
                        else
                            stack.Types.push_back(t.get<int>());
                    }
                    if (types->empty()) reader.Fail(CheckedJson::Member(at, "tiles"), "expected at least one tile");
                }
                m.Stacks.push_back(stack);
            }
            if (stacks->empty()) reader.Fail(CheckedJson::Member(path, "stacks"), "expected at least one stack");
        }
        if (const nlohmann::json* bars = reader.Array(v, "bars", path, Schema::kTileTypes, true)) {
            for (size_t i = 0; i < bars->size(); ++i) {
                const std::string at = CheckedJson::Element(CheckedJson::Member(path, "bars"), i);
                const nlohmann::json& b = (*bars)[i];
                if (!reader.Object(b, at, {"type", "at", "image", "skeleton"})) continue;
                MechanicDescription::TileBar bar;
                bar.Type = reader.Integer(b, "type", at, 0, Schema::kTileTypes - 1);
                if (auto p = point(b, at)) bar.At = *p;
                bar.Image = ReadResource(reader, b, "image", at, false);
                bar.Skeleton = ReadResource(reader, b, "skeleton", at, false);
                // The new bar is compared with those already read and added only afterwards, so it
                // does not clash with itself. A type with two bars would split its tiles, while
                // each bar gets slots for all of them.
                for (const auto& other : m.Bars)
                    if (other.Type == bar.Type) reader.Fail(CheckedJson::Member(at, "type"), "another bar takes this type");
                m.Bars.push_back(bar);
            }
            if (bars->empty()) reader.Fail(CheckedJson::Member(path, "bars"), "expected at least one bar");
        }
        // Each bar gets a slot for every tile of its type; the merge needs three.
        for (size_t i = 0; i < m.Bars.size(); ++i) {
            // Counted after both lists are read, since the tiles come from all stacks. With stacks
            // [0, 1, 0] and [0, 2], a bar for type 0 has its three tiles, while a bar for type 1
            // has one and is refused.
            if (TileCount(m, m.Bars[i].Type) < 3)
                reader.Fail(CheckedJson::Element(CheckedJson::Member(path, "bars"), i),
                            "fewer than 3 tiles of its type: a bar merges three tiles");
        }
        // The first entry of a stack is its top tile. The tests for emptiness come first because
        // front() on an empty list is not allowed.
        if (!m.Stacks.empty() && !m.Stacks.front().Types.empty() && !HasBar(m, m.Stacks.front().Types.front()))
            reader.Fail(CheckedJson::Member(path, "stacks"),
                        "the first stack's top tile has no bar: the hint always points at it");
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        // Three parts follow in order: the stacks with their tiles, the bars with their slots and
        // reactions, and last the mechanic's component, which refers to the tiles both as one flat
        // list and grouped by stack.
        const int object = MechanicObject(m, m.Name, m.At, build);
        auto local = [&](Point p, double z) { return Vector3{p.X - m.At.X, p.Y - m.At.Y, z}; };
        Json tiles = Json::array(), stacks = Json::array(), bars = Json::array(), icons = Json::array();
        for (const std::string& icon : m.Icons) icons.push_back(icon);
        // Counts tiles across all stacks and does not start again with each one, so no two tiles
        // of the mechanic get the same sorting order.
        int index = 0;
        for (size_t s = 0; s < m.Stacks.size(); ++s) {
            Json stackTiles = Json::array();
            const auto& stack = m.Stacks[s];
            for (size_t k = 0; k < stack.Types.size(); ++k, ++index) {
                const std::string name = m.Name + "Stack" + std::to_string(s) + "Tile" + std::to_string(k);
                const int tile = build.Prefab.Object(name, object);
                // Each tile further down sits one kStackStep lower on the screen and one unit
                // deeper: tile 0 is at the stack's place with z 0, tile 2 is two steps lower with
                // z 2.
                build.Prefab.Position(tile, local({stack.At.X, stack.At.Y - Schema::kStackStep * static_cast<double>(k)},
                                                  static_cast<double>(k)));
                build.Prefab.Scale(tile, {Schema::kSpriteScale, Schema::kSpriteScale, 1});
                // Orders fall by two per tile to leave room for the icon at order + 1. Tile 0 has
                // T with its icon at T + 1, tile 1 has T - 2 with its icon at T - 1, so a whole
                // tile with its icon lies behind the one before it.
                const int order = Schema::kTopTileOrder - 2 * index;
                build.Prefab.Component(tile, Schema::kSpriteRenderer, Json{{"sprite", m.Tile}, {"sortingOrder", order}});
                const int collider = build.Prefab.Component(
                    tile, Schema::kBoxCollider2D,
                    Json{{"size", P::Vec2(m.Size.X / Schema::kSpriteScale, m.Size.Y / Schema::kSpriteScale)}});
                // The mechanic turns the collider on when the tile's turn comes. Check reports a
                // tile whose collider starts on, so the two must stay in step.
                build.Prefab.Disable(collider);
                const int icon = build.Prefab.Object("Icon", tile);
                build.Prefab.Component(icon, Schema::kSpriteRenderer,
                                       Json{{"sprite", m.Icons[static_cast<size_t>(stack.Types[k])]}, {"sortingOrder", order + 1}});
                // Stack ids start at 1, and the tile and its stack below must get the same value.
                // Check reads a missing id as 0, so a written id does not coincide with a missing
                // one.
                const int trigger = build.Prefab.Component(
                    tile, Schema::kTileTrigger,
                    Json{{"TileType", stack.Types[k]}, {"IsInitialized", false}, {"_collider", P::Ref(collider)},
                         {"_tileCollectionID", static_cast<int>(s) + 1}});
                tiles.push_back(P::Ref(trigger));
                stackTiles.push_back(P::Ref(trigger));
            }
            stacks.push_back(Json{{"Tiles", stackTiles}, {"TileCollectionID", static_cast<int>(s) + 1}});
        }
        for (size_t b = 0; b < m.Bars.size(); ++b) {
            const auto& bar = m.Bars[b];
            const int barObject = build.Prefab.Object(m.Name + "Bar" + std::to_string(b), object);
            build.Prefab.Position(barObject, local(bar.At, 0));
            if (!bar.Image.empty())
                build.Prefab.Component(barObject, Schema::kSpriteRenderer,
                                       Json{{"sprite", bar.Image}, {"sortingOrder", Schema::kBarOrder}});
            // One slot for each tile of the bar's type, counted by the same helper that Read uses.
            // Check reports a bar whose slots and tiles differ in number.
            const int slots = TileCount(m, bar.Type);
            Json slotList = Json::array();
            for (int j = 0; j < slots; ++j) {
                const int slot = build.Prefab.Object("Slot" + std::to_string(j), barObject);
                // Centres the row on the bar: three slots lie at -1, 0 and 1 steps, four at -1.5,
                // -0.5, 0.5 and 1.5. Dividing by 2.0 and not 2 keeps the half step of an even row.
                build.Prefab.Position(slot, {(j - (slots - 1) / 2.0) * Schema::kSlotStep, 0, 0});
                // The slot shows faintly which icon it takes.
                build.Prefab.Scale(slot, {Schema::kSpriteScale * 0.45, Schema::kSpriteScale * 0.45, 1});
                build.Prefab.Component(slot, Schema::kSpriteRenderer,
                                       Json{{"sprite", m.Icons[static_cast<size_t>(bar.Type)]},
                                            {"color", P::Rgba(1, 1, 1, 0.35)},
                                            {"sortingOrder", Schema::kBarOrder + 1}});
                slotList.push_back(Json{{"TileTransform", P::Ref(slot)},
                                        {"IsOccupied", false},
                                        {"OccupierTile", Json()}});
            }
            // Taken from the number of reactions so far, so it must be worked out before this
            // bar's reaction is added. Each bar adds exactly one, with or without a skeleton,
            // which keeps the ids apart even across several tile mechanics in a level.
            const int id = Schema::kFirstBarId + static_cast<int>(build.Reactions.size());
            const int component = build.Prefab.Component(
                barObject, Schema::kTileBar,
                Json{{"RequiredTileType", bar.Type}, {"TileTransforms", slotList}, {"IsBarComplete", false}, {"_barID", id}});
            bars.push_back(P::Ref(component));
            // Stays null for a bar without a skeleton; the reaction entry is still added. The
            // skeleton goes beside the level's pictures and not under the bar.
            Json skeleton = Json();
            if (!bar.Skeleton.empty()) {
                const int reaction = build.Prefab.Object(m.Name + "Bar" + std::to_string(b) + "Reaction", build.Pictures);
                build.Prefab.Position(reaction, LevelBuild::World(bar.At));
                skeleton = P::Ref(build.Prefab.Component(reaction, Schema::kSkeletonAnimation,
                                                         Json{{"skeletonDataAsset", bar.Skeleton}, {"loop", true}}));
            }
            // With no mechanic named, the entry is tied to its bar by SingleMechanicID alone. The
            // validator accepts the null BaseMechanic only because this id equals the bar's
            // _barID.
            build.Reactions.push_back(Json{{"BaseMechanic", Json()},
                                           {"Animaton", skeleton},
                                           {"AnimationSlotIndex", 1},
                                           {"IsBackToIdleAnimation", false},
                                           {"IsAnimationLooping", false},
                                           {"IsMixDurationBaseAnimActive", false},
                                           {"_idleAnimationIndex", 2},
                                           {"IsMixDurationIdleActive", false},
                                           {"IsInputDisabledUntilAnimationFinished", false},
                                           {"SingleMechanicID", id},
                                           {"AudioDatas", Json{{"AudioClip", Json()}, {"Frame", 0}}}});
        }
        Json fields = BaseFields(m, MechanicType::Tap, MechanicSoundType::Tap);
        fields["_tiles"] = tiles;
        fields["_tileSprites"] = icons;
        fields["_tileCollections"] = stacks;
        fields["_tileBars"] = bars;
        build.List.push_back(
            {build.Prefab.Component(object, Schema::kTileMechanic, fields), object, m.Name, m.ActivateAtOnce});
    }

    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        // Goes through the bars first, because whether a tile is playable depends on there being a
        // bar for its type. The stacks are walked from top to bottom next, and last the tiles
        // found are compared with the slots.
        const std::string where = Where(view, mechanic);
        const Json& f = view.Fields(mechanic);
        if (f.value(Schema::kIsFake, false)) problems.Add(where, "is a decoy: a tile level would never end");
        // The bars by type, with their slot counts.
        std::map<int, int> slots;
        // A missing field or one that is not an array is treated as an empty list, which the tests
        // further down report in their own words. The conditional gives a copy, kept alive by the
        // reference.
        const Json& barList = f.contains("_tileBars") && f["_tileBars"].is_array() ? f["_tileBars"] : Json::array();
        for (const Json& ref : barList) {
            const int bar = view.Resolve(ref, Schema::kTileBar);
            if (bar < 0) {
                problems.Add(where, "_tileBars names something that is not a tile bar of the level");
                continue;
            }
            const Json& b = view.Fields(bar);
            const int type = b.value("RequiredTileType", -1);
            // The second bar of a type is reported, and its slot count then replaces the first
            // one's in the map, so the final comparison uses the later bar.
            if (slots.count(type)) problems.Add(Where(view, bar), "takes a type another bar takes: it would never fill");
            const Json& list = b.contains("TileTransforms") && b["TileTransforms"].is_array() ? b["TileTransforms"] : Json::array();
            int count = 0;
            for (const Json& slot : list) {
                ++count;
                // The slots are counted whether or not they are sound, so a slot without a place
                // gives its own message and does not also upset the count.
                if (view.ResolveObject(slot.value("TileTransform", Json())) < 0)
                    problems.Add(Where(view, bar), "has a slot with no place (TileTransform)");
                if (slot.value("IsOccupied", false)) problems.Add(Where(view, bar), "has a slot taken before play");
            }
            if (count < 3) problems.Add(Where(view, bar), "has fewer than 3 slots: its merge takes three tiles");
            slots[type] = count;
        }
        if (slots.empty()) problems.Add(where, "has no tile bar: no tile could go anywhere");
        // The stacks: tiles with their colliders off, no tile without a bar above one with a bar.
        std::map<int, int> tilesOfType;
        std::set<int> ids;
        const Json& stackList =
            f.contains("_tileCollections") && f["_tileCollections"].is_array() ? f["_tileCollections"] : Json::array();
        if (stackList.empty()) problems.Add(where, "has no tile stack");
        // Spans all stacks and is cleared by the first tile that resolves, so the hint rule is
        // applied to a single tile.
        bool first = true;
        for (const Json& stack : stackList) {
            const int id = stack.value("TileCollectionID", 0);
            if (!ids.insert(id).second) problems.Add(where, "two stacks share the id " + std::to_string(id));
            const Json& list = stack.contains("Tiles") && stack["Tiles"].is_array() ? stack["Tiles"] : Json::array();
            if (list.empty()) problems.Add(where, "stack " + std::to_string(id) + " has no tile");
            // Both start afresh for each stack: blocked records that a tile without a bar lies
            // above, and above holds the order of the previous tile. INT_MAX lets the top tile
            // pass whatever its order.
            bool blocked = false;
            int above = INT_MAX;
            for (const Json& ref : list) {
                const int tile = view.Resolve(ref, Schema::kTileTrigger);
                if (tile < 0) {
                    problems.Add(where, "stack " + std::to_string(id) + " names something that is not a tile");
                    continue;
                }
                const Json& t = view.Fields(tile);
                const int type = t.value("TileType", -1);
                const int owner = view.FindComponent(tile)->Owner;
                const int collider = view.Resolve(t.value("_collider", Json()), Schema::kBoxCollider2D);
                if (collider < 0 || view.FindComponent(collider)->Owner != owner)
                    problems.Add(Where(view, tile), "_collider is not a 2D box collider on the tile: it could never be tapped");
                else if (view.FindComponent(collider)->Node->value("enabled", true))
                    problems.Add(Where(view, tile), "its collider starts on: it would take taps before its turn");
                const bool real = slots.count(type) > 0;
                if (first && !real) problems.Add(Where(view, tile), "is the first stack's top tile without a bar: the hint points at it for ever");
                first = false;
                // With types [0, 3, 0] and a bar only for 0, the tile of type 3 sets the flag and
                // the last tile is reported. The flag is set after this test, so a tile without a
                // bar does not block itself.
                if (blocked && real)
                    problems.Add(Where(view, tile), "lies under a tile that has no bar: it could never be reached");
                if (!real) blocked = true;
                if (real) ++tilesOfType[type];
                const int sprite = view.ComponentOf(owner, Schema::kSpriteRenderer);
                const int order = sprite < 0 ? 0 : view.Fields(sprite).value("sortingOrder", 0);
                // Equal orders are reported too, since neither tile would then be clearly in
                // front. A tile without a sprite counts as order 0.
                if (order >= above) problems.Add(Where(view, tile), "draws above the tile on top of it");
                above = order;
            }
        }
        // Counts only tiles whose type has a bar. Three slots for two tiles would never fill, and
        // three slots for four tiles would leave one over; looking up a type without tiles gives
        // 0.
        for (const auto& [type, count] : slots)
            if (tilesOfType[type] != count)
                problems.Add(where, "the bar of type " + std::to_string(type) + " has " + std::to_string(count) +
                                        " slots for " + std::to_string(tilesOfType[type]) + " tiles: it would " +
                                        (tilesOfType[type] < count ? "never fill" : "leave tiles with nowhere to go"));
    }

private:
    // Adds up the tiles of one type over all stacks. Read uses it to demand three, and Write to
    // size the bar, so both work from the same number.
    static int TileCount(const MechanicDescription& m, int type) {
        int n = 0;
        for (const auto& s : m.Stacks) n += static_cast<int>(std::count(s.Types.begin(), s.Types.end(), type));
        return n;
    }
    static bool HasBar(const MechanicDescription& m, int type) {
        return std::any_of(m.Bars.begin(), m.Bars.end(), [&](const auto& b) { return b.Type == type; });
    }
};

}  // namespace

// Gives the label that starts most problem lines, such as "Piece (SomeType 12)" for component 12
// on the object Piece. An id that the view does not know still gives a usable text, so a caller
// may pass one that failed to resolve.
std::string Where(const PrefabView& view, int component) {
    const PrefabView::Component* c = view.FindComponent(component);
    if (!c) return "component " + std::to_string(component);
    return view.Name(c->Owner) + " (" + c->Type + " " + std::to_string(component) + ")";
}

// Takes the renderer fields by value, so a caller's extra settings are kept and its own copy is
// untouched. Sprite and order are set afterwards and replace any given there.
int LevelBuild::AddPicture(const Picture& picture, int parent, Point origin, Json renderer) {
    const int object = Prefab.Object(picture.Name.empty() ? "Piece" : picture.Name, parent);
    // The origin is the screen place of the parent: a picture at (640, 960) with origin (600, 900)
    // is placed at (40, 60). An origin that is not the parent's place shifts the picture by the
    // difference.
    Prefab.Position(object, {picture.At.X - origin.X, picture.At.Y - origin.Y, 0});
    Prefab.Angle(object, picture.Angle);
    Prefab.Scale(object, {Schema::kSpriteScale, Schema::kSpriteScale, 1});
    renderer["sprite"] = picture.Sprite;
    renderer["sortingOrder"] = picture.Order;
    Prefab.Component(object, Schema::kSpriteRenderer, renderer);
    return object;
}

int LevelBuild::AddButton(int trigger, const std::string& name, Point at, Point size) {
    // Has to be the first child of the trigger, because CheckTrigger takes the first child as the
    // place the hint points at. It gets no position, so it lies on the trigger's own centre.
    Prefab.Object("HintTarget", trigger);
    const int canvas = Prefab.Object(name + "Canvas", trigger);
    Prefab.Component(canvas, Schema::kRectTransform);
    Prefab.Component(canvas, Schema::kCanvas, Json{{"sortingOrder", Schema::kButtonCanvasOrder}});
    const int button = Prefab.Object(name, canvas);
    Prefab.Tag(button, Schema::kMechanicTag);
    // Canvas places are measured from the centre of the screen, so a button at the centre gets (0,
    // 0). CheckTrigger subtracts the same centre when it compares the button with the hint target.
    Prefab.Component(
        button, Schema::kRectTransform,
        Json{{"anchoredPosition", P::Vec2(at.X - Schema::kScreenCentreX, at.Y - Schema::kScreenCentreY)},
             {"sizeDelta", P::Vec2(size.X, size.Y)}});
    // The image has an alpha of 0 and is not seen, but as a raycast target it still gives the
    // button an area to receive presses.
    Prefab.Component(button, Schema::kImage, Json{{"color", P::Rgba(1, 1, 1, 0)}, {"raycastTarget", true}});
    // The call is addressed to the trigger's object, which CheckTrigger looks for among the
    // onClick entries together with the same message name.
    Prefab.Component(
        button, Schema::kButton,
        Json{{"isEnabled", true},
             {"onClick",
              Json::array({Json{{"target", P::Ref(trigger)}, {"methodName", Schema::kTapMessage}}})}});
    // The result is the button's object and not its component, so references made from it are
    // followed with ResolveObject.
    return button;
}

// Finds the trigger from the mechanic's field, then its hint target, then tests each named button.
// A negative result means there is no trigger; otherwise the trigger is returned even when
// problems were found, so a caller can go on with checks of its own. The first name in
// buttonFields has to be the trigger's own tap button.
int CheckTrigger(const PrefabView& view, int mechanic, const char* triggerField, const char* triggerType,
                 const std::vector<const char*>& buttonFields, Problems& problems) {
    const std::string where = Where(view, mechanic);
    const int trigger = view.Resolve(view.Fields(mechanic).value(triggerField, Json()), triggerType);
    if (trigger < 0) {
        problems.Add(where, std::string(triggerField) + " names no " + triggerType + " of the level");
        return -1;
    }
    const int triggerObject = view.FindComponent(trigger)->Owner;
    // Without children there is no hint place to compare the buttons with, so the button tests are
    // left out as well.
    const auto& children = view.FindObject(triggerObject)->Children;
    if (children.empty()) {
        problems.Add(Where(view, trigger), "has no hint target: its first child is where the hint points");
        return trigger;
    }
    const Point hint = view.WorldPosition(children.front());
    for (size_t i = 0; i < buttonFields.size(); ++i) {
        const std::string field = buttonFields[i];
        const int button = view.ResolveObject(view.Fields(trigger).value(field, Json()));
        const int control = button < 0 ? -1 : view.ComponentOf(button, Schema::kButton);
        // The reference may lead to an object that has no button on it, and that is reported in
        // the same words as a reference that leads nowhere.
        if (control < 0) {
            problems.Add(Where(view, trigger), field + " names no button of the level");
            continue;
        }
        const std::string at = view.Name(button) + " (" + field + ")";
        if (view.Tag(button) != Schema::kMechanicTag)
            problems.Add(at, std::string("is not tagged \"") + Schema::kMechanicTag +
                                 "\": a press on it would silence the level's sounds");
        const Json& f = view.Fields(control);
        // A missing isEnabled counts as off here, unlike a component's enabled flag, which counts
        // as on when it is missing.
        if (!f.value("isEnabled", false))
            problems.Add(at, "is not enabled (isEnabled): it would ignore taps");
        if (i > 0) continue;  // the twin's own button is bound to the twin's trigger
        bool bound = false;
        // One matching call is enough, whatever else the button does. Target and message must
        // match in the same entry: the right target with another message does not bind.
        if (f.contains("onClick") && f["onClick"].is_array())
            for (const Json& call : f["onClick"])
                if (call.is_object() && view.ResolveObject(call.value("target", Json())) == triggerObject &&
                    call.value("methodName", "") == Schema::kTapMessage)
                    bound = true;
        if (!bound)
            problems.Add(at, std::string("does not send \"") + Schema::kTapMessage + "\" to its trigger " +
                                 view.Name(triggerObject));
        std::string why;
        // The button lives on a canvas and the hint target in the world, so the button's screen
        // centre is shifted by the middle of the screen before the two are compared. A button in
        // the middle of the screen matches a hint at world (0, 0), and each axis may differ by one
        // pixel.
        const std::optional<Point> screen = view.ScreenCentre(button, why);
        if (!screen) {
            problems.Add(at, "cannot be placed on the screen: " + why);
        } else if (!Near(screen->X - Schema::kScreenCentreX, hint.X) ||
                   !Near(screen->Y - Schema::kScreenCentreY, hint.Y)) {
            problems.Add(
                at, "sits at screen (" + std::to_string(int(std::lround(screen->X))) + ", " +
                        std::to_string(int(std::lround(screen->Y))) + ") but its hint target at world (" +
                        std::to_string(int(std::lround(hint.X))) + ", " +
                        std::to_string(int(std::lround(hint.Y))) + "): the hint would point beside it");
        }
    }
    return trigger;
}

// The kinds hold no state, so one constant instance of each serves all callers. They are built on
// the first call and live until the program ends, which lets callers keep the pointers. A new kind
// must be added to this vector, because both lookups below and the validator's search go through
// it.
const std::vector<const MechanicKind*>& Kinds() {
    static const TapKind tap;
    static const TapRotateKind tapRotate;
    static const FindDifferenceKind findDifference;
    static const EraseKind erase;
    static const DragEraseKind dragErase;
    static const DragKind drag;
    static const XrayKind xray;
    static const DrawKind draw;
    static const TilesKind tiles;
    static const std::vector<const MechanicKind*> kinds{&tap, &tapRotate, &findDifference, &erase, &dragErase,
                                                        &drag, &xray, &draw, &tiles};
    return kinds;
}

// Compares the word exactly, so case counts. An unknown word gives null, which a caller has to
// rule out before using the result.
const MechanicKind* KindByWord(std::string_view word) {
    for (const MechanicKind* k : Kinds())
        if (k->Word() == word) return k;
    return nullptr;
}

// The counterpart for finished prefabs, where a mechanic is known by its component type and not by
// the description's word. It gives null for a component that is not a mechanic.
const MechanicKind* KindByComponent(std::string_view type) {
    for (const MechanicKind* k : Kinds())
        if (k->ComponentType() == type) return k;
    return nullptr;
}

}  // namespace Tools::Levels
