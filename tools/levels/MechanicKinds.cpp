#include "tools/levels/MechanicKinds.h"

#include <cmath>

namespace Tools::Levels {
namespace {

using P = PrefabBuilder;
using Schema::MechanicSoundType;
using Schema::MechanicType;

// The base fields of every mechanic component, then the kind's own.
Json BaseFields(const MechanicDescription& m, MechanicType type, MechanicSoundType sound) {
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
    const int object = build.Prefab.Object(name, build.Mechanics);
    build.Prefab.Position(object, LevelBuild::World(at));
    if (m.Piece) {
        const int p = m.HideOnSuccess ? build.AddPicture(*m.Piece, object, at)
                                      : build.AddPicture(*m.Piece, build.Pictures,
                                                         {Schema::kScreenCentreX, Schema::kScreenCentreY});
        if (piece) *piece = p;
    }
    return object;
}

bool Near(double a, double b) {
    return std::abs(a - b) <= 1;
}

// A trigger of the type with one button, "_tapButton", at the mechanic's place; its component.
int OneButtonTrigger(const MechanicDescription& m, int object, const char* type, LevelBuild& build) {
    const int trigger = build.Prefab.Object(m.Name + "Trigger", object);
    const int component = build.Prefab.Component(trigger, type);
    build.Prefab.Fields(component)["_tapButton"] =
        P::Ref(build.AddButton(trigger, m.Name + "Button", m.At, m.Size));
    return component;
}

class TapKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "tap"; }
    std::string_view ComponentType() const override { return Schema::kTapMechanic; }
    std::vector<const char*> Members() const override { return {}; }
    void Read(const nlohmann::json&, const std::string&, CheckedJson&, MechanicDescription&) const override {}
    bool RetriggersAsDecoy() const override { return true; }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        const int object = MechanicObject(m, m.Name, m.At, build);
        const int triggerComponent = OneButtonTrigger(m, object, Schema::kTapTrigger, build);
        Json fields = BaseFields(m, MechanicType::Tap, MechanicSoundType::Tap);
        fields["_tapTriggerUtility"] = P::Ref(triggerComponent);
        build.List.push_back(
            {build.Prefab.Component(object, Schema::kTapMechanic, fields), object, m.Name, m.ActivateAtOnce});
    }

    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
        CheckTrigger(view, mechanic, "_tapTriggerUtility", Schema::kTapTrigger, {"_tapButton"}, problems);
    }
};

class TapRotateKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "tapRotate"; }
    std::string_view ComponentType() const override { return Schema::kTapRotateMechanic; }
    std::vector<const char*> Members() const override { return {"turn", "turns"}; }
    bool RetriggersAsDecoy() const override { return true; }

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        m.Turn = reader.Number(v, "turn", path, -360, 360);
        if (m.Turn == 0 && v.contains("turn"))
            reader.Fail(CheckedJson::Member(path, "turn"), "expected a turn other than 0");
        m.Turns = reader.Integer(v, "turns", path, 1, 100);
        if (!m.Piece)
            reader.Fail(CheckedJson::Member(path, "piece"), "is missing; a tap-rotate turns its piece");
    }

    void Write(const MechanicDescription& m, LevelBuild& build) const override {
        int piece = -1;
        const int object = MechanicObject(m, m.Name, m.At, build, &piece);
        const int triggerComponent = OneButtonTrigger(m, object, Schema::kTapRotateTrigger, build);
        Json fields = BaseFields(m, MechanicType::Tap, MechanicSoundType::Tap);
        fields["_tapRotateTriggerUtility"] = P::Ref(triggerComponent);
        fields["_objectToReturn"] = P::Ref(piece);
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
        if (f.value("_desiredRotateCount", 0) < 1)
            problems.Add(Where(view, mechanic), "_desiredRotateCount is below 1");
    }
};

class FindDifferenceKind final : public MechanicKind {
public:
    std::string_view Word() const override { return "findDifference"; }
    std::string_view ComponentType() const override { return Schema::kFindDifferenceMechanic; }
    std::vector<const char*> Members() const override { return {"twinAt"}; }
    bool RetriggersAsDecoy() const override { return false; }  // its buttons go inert at the first tap

    void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
              MechanicDescription& m) const override {
        const std::string at = CheckedJson::Member(path, "twinAt");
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
        twin.Piece.reset();
        const int b = MechanicObject(twin, twinName, m.TwinAt, build);
        int triggers[2], buttons[2];
        const int objects[2] = {a, b};
        const Point places[2] = {m.At, m.TwinAt};
        const std::string names[2] = {m.Name, twinName};
        for (int i = 0; i < 2; ++i) {
            const int trigger = build.Prefab.Object(names[i] + "Trigger", objects[i]);
            triggers[i] = build.Prefab.Component(trigger, Schema::kFindDifferenceTrigger);
            buttons[i] = build.AddButton(trigger, names[i] + "Button", places[i], m.Size);
        }
        int components[2];
        for (int i = 0; i < 2; ++i) {
            Json& t = build.Prefab.Fields(triggers[i]);
            t["_findDifferenceTapButton"] = P::Ref(buttons[i]);
            t["_findDifferenceTwinButton"] = P::Ref(buttons[1 - i]);
            Json fields = BaseFields(m, MechanicType::FindDifference, MechanicSoundType::FindDifference);
            fields["_findDifferencesTriggerUtility"] = P::Ref(triggers[i]);
            components[i] = build.Prefab.Component(objects[i], Schema::kFindDifferenceMechanic, fields);
        }
        for (int i = 0; i < 2; ++i)
            build.Prefab.Fields(components[i])["_twinMechanic"] = P::Ref(components[1 - i]);
        build.List.push_back({components[0], a, m.Name, m.ActivateAtOnce});
        build.List.push_back({components[1], b, m.Name, m.ActivateAtOnce});
        build.Groups.push_back({components[0], components[1]});
    }

    bool HasTwin(const PrefabView& view, int mechanic) const override {
        return view.Resolve(view.Fields(mechanic).value("_twinMechanic", Json()),
                            Schema::kFindDifferenceMechanic) >= 0;
    }

    void Check(const PrefabView& view, int mechanic, Problems& problems) const override {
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
        if (back != mechanic)
            problems.Add(Where(view, mechanic),
                         "its twin " + Where(view, twin) + " does not point back at it");
        const int twinTrigger =
            view.Resolve(view.Fields(twin).value("_findDifferencesTriggerUtility", Json()),
                         Schema::kFindDifferenceTrigger);
        if (trigger < 0 || twinTrigger < 0) return;
        const Json& mine = view.Fields(trigger);
        const Json& theirs = view.Fields(twinTrigger);
        if (view.ResolveObject(mine.value("_findDifferenceTwinButton", Json())) !=
            view.ResolveObject(theirs.value("_findDifferenceTapButton", Json())))
            problems.Add(Where(view, trigger),
                         "_findDifferenceTwinButton is not its twin's tap button: a tap would leave the "
                         "twin's spot live");
    }
};

}  // namespace

std::string Where(const PrefabView& view, int component) {
    const PrefabView::Component* c = view.FindComponent(component);
    if (!c) return "component " + std::to_string(component);
    return view.Name(c->Owner) + " (" + c->Type + " " + std::to_string(component) + ")";
}

int LevelBuild::AddPicture(const Picture& picture, int parent, Point origin) {
    const int object = Prefab.Object(picture.Name.empty() ? "Piece" : picture.Name, parent);
    Prefab.Position(object, {picture.At.X - origin.X, picture.At.Y - origin.Y, 0});
    Prefab.Angle(object, picture.Angle);
    Prefab.Scale(object, {Schema::kSpriteScale, Schema::kSpriteScale, 1});
    Prefab.Component(object, Schema::kSpriteRenderer,
                     Json{{"sprite", picture.Sprite}, {"sortingOrder", picture.Order}});
    return object;
}

int LevelBuild::AddButton(int trigger, const std::string& name, Point at, Point size) {
    Prefab.Object("HintTarget", trigger);
    const int canvas = Prefab.Object(name + "Canvas", trigger);
    Prefab.Component(canvas, Schema::kRectTransform);
    Prefab.Component(canvas, Schema::kCanvas, Json{{"sortingOrder", Schema::kButtonCanvasOrder}});
    const int button = Prefab.Object(name, canvas);
    Prefab.Tag(button, Schema::kMechanicTag);
    Prefab.Component(
        button, Schema::kRectTransform,
        Json{{"anchoredPosition", P::Vec2(at.X - Schema::kScreenCentreX, at.Y - Schema::kScreenCentreY)},
             {"sizeDelta", P::Vec2(size.X, size.Y)}});
    Prefab.Component(button, Schema::kImage, Json{{"color", P::Rgba(1, 1, 1, 0)}, {"raycastTarget", true}});
    Prefab.Component(
        button, Schema::kButton,
        Json{{"isEnabled", true},
             {"onClick",
              Json::array({Json{{"target", P::Ref(trigger)}, {"methodName", Schema::kTapMessage}}})}});
    return button;
}

int CheckTrigger(const PrefabView& view, int mechanic, const char* triggerField, const char* triggerType,
                 const std::vector<const char*>& buttonFields, Problems& problems) {
    const std::string where = Where(view, mechanic);
    const int trigger = view.Resolve(view.Fields(mechanic).value(triggerField, Json()), triggerType);
    if (trigger < 0) {
        problems.Add(where, std::string(triggerField) + " names no " + triggerType + " of the level");
        return -1;
    }
    const int triggerObject = view.FindComponent(trigger)->Owner;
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
        if (control < 0) {
            problems.Add(Where(view, trigger), field + " names no button of the level");
            continue;
        }
        const std::string at = view.Name(button) + " (" + field + ")";
        if (view.Tag(button) != Schema::kMechanicTag)
            problems.Add(at, std::string("is not tagged \"") + Schema::kMechanicTag +
                                 "\": a press on it would silence the level's sounds");
        const Json& f = view.Fields(control);
        if (!f.value("isEnabled", false))
            problems.Add(at, "is not enabled (isEnabled): it would ignore taps");
        if (i > 0) continue;  // the twin's own button is bound to the twin's trigger
        bool bound = false;
        if (f.contains("onClick") && f["onClick"].is_array())
            for (const Json& call : f["onClick"])
                if (call.is_object() && view.ResolveObject(call.value("target", Json())) == triggerObject &&
                    call.value("methodName", "") == Schema::kTapMessage)
                    bound = true;
        if (!bound)
            problems.Add(at, std::string("does not send \"") + Schema::kTapMessage + "\" to its trigger " +
                                 view.Name(triggerObject));
        std::string why;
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

const std::vector<const MechanicKind*>& Kinds() {
    static const TapKind tap;
    static const TapRotateKind tapRotate;
    static const FindDifferenceKind findDifference;
    static const std::vector<const MechanicKind*> kinds{&tap, &tapRotate, &findDifference};
    return kinds;
}

const MechanicKind* KindByWord(std::string_view word) {
    for (const MechanicKind* k : Kinds())
        if (k->Word() == word) return k;
    return nullptr;
}

const MechanicKind* KindByComponent(std::string_view type) {
    for (const MechanicKind* k : Kinds())
        if (k->ComponentType() == type) return k;
    return nullptr;
}

}  // namespace Tools::Levels
