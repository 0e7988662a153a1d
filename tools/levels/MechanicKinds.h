#pragma once
// The mechanics the level maker knows, one kind a class: what a description of it may say, how
// its objects and components are written into a level, and what the validator checks of it.
// A new mechanic is one more kind here (its members, its writer, its checks) and one more entry
// in Kinds(); the description reader, the level writer and the validator take it from there.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/CheckedJson.h"
#include "tools/levels/LevelDescription.h"
#include "tools/levels/PrefabBuilder.h"
#include "tools/levels/PrefabView.h"

namespace Tools::Levels {

// What the level writer has built so far, for the kinds to add to.
struct LevelBuild {
    PrefabBuilder Prefab;
    const LevelDescription* Level = nullptr;
    int Root = -1;
    int Pictures = -1;   // the "Art" object
    int Mechanics = -1;  // the "Mechanics" object
    // The mechanic components in play order, with the name each goes by in the description's
    // steps (a find-difference pair is one name for both).
    struct Entry {
        int Component = -1;
        int Object = -1;
        std::string Name;
        bool ActivateAtOnce = false;
    };
    std::vector<Entry> List;
    // Mechanics that count as one find (the two spots of a difference).
    std::vector<std::vector<int>> Groups;

    // Screen pixels to world units (the camera at the origin, one unit a pixel).
    static Vector3 World(Point screen) {
        return {screen.X - Schema::kScreenCentreX, screen.Y - Schema::kScreenCentreY, 0};
    }
    // A picture object (a sprite at its pixel size) under parent, at a screen point made local
    // to `origin` (a screen point: the parent's place); its id.
    // The renderer's own fields may add to the sprite and its order.
    int AddPicture(const Picture& picture, int parent, Point origin, Json renderer = Json::object());
    // The trigger's part every kind shares: its first child the hint target at the trigger's
    // place, and one button on a canvas of its own at the given screen rectangle, tagged as a
    // level button and bound to send the trigger its tap. Returns the button's object.
    int AddButton(int trigger, const std::string& name, Point at, Point size);
};

// Problems found in one prefab, each one line "<where>: <what>".
struct Problems {
    std::vector<std::string> Lines;
    void Add(const std::string& where, const std::string& what) { Lines.push_back(where + ": " + what); }
};

class MechanicKind {
public:
    virtual ~MechanicKind() = default;
    // The kind's word in descriptions ("tap").
    virtual std::string_view Word() const = 0;
    // The mechanic's component type in prefabs.
    virtual std::string_view ComponentType() const = 0;
    // The members a description of this kind may add to the common ones.
    virtual std::vector<const char*> Members() const = 0;
    virtual void Read(const nlohmann::json& v, const std::string& path, CheckedJson& reader,
                      MechanicDescription& m) const = 0;
    // Writes the mechanic's objects under build.Mechanics (and its piece) and appends its
    // component(s) to build.List.
    virtual void Write(const MechanicDescription& m, LevelBuild& build) const = 0;
    // Whether a decoy of this kind answers every tap (it would advance an ordered list each time).
    virtual bool RetriggersAsDecoy() const = 0;
    // Whether the mechanic succeeds together with another one (a twin), which an ordered list cannot hold.
    virtual bool HasTwin(const PrefabView& view, int mechanic) const {
        (void)view, (void)mechanic;
        return false;
    }
    // The validator's checks of one mechanic component.
    virtual void Check(const PrefabView& view, int mechanic, Problems& problems) const = 0;
};

const std::vector<const MechanicKind*>& Kinds();
const MechanicKind* KindByWord(std::string_view word);
const MechanicKind* KindByComponent(std::string_view type);

// The checks every kind shares: a trigger reference of the given field and type whose object has
// the hint target as its first child, and buttons (the trigger's fields named) that are level
// buttons bound to that trigger, placed over the hint target. Returns the trigger component, or -1.
int CheckTrigger(const PrefabView& view, int mechanic, const char* triggerField, const char* triggerType,
                 const std::vector<const char*>& buttonFields, Problems& problems);
// "<object name> (<type> <id>)" for messages.
std::string Where(const PrefabView& view, int component);

}  // namespace Tools::Levels
