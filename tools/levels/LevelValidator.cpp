/*
 * Follows the references inside one indexed prefab, from the root's level behaviour to its hint
 * pointer, mechanic list, steps, animations, effects and ad placement, and collects a line for
 * each broken link. CheckFile turns a file into parsed JSON and passes it to Check, which indexes
 * it in a PrefabView and runs CheckLevel over that view. CheckLevel resolves the mechanic list
 * early, because the later rules judge against it. Rules of a single kind are left to that kind's
 * own Check, found by component type. Problems gather in one shared object, so one run reports as
 * much as it can reach.
 */
#include "tools/levels/LevelValidator.h"

#include <algorithm>
#include <set>

#include "engine/core/JsonNesting.h"
#include "tools/common/CheckedJson.h"
#include "tools/levels/LevelDescription.h"
#include "tools/levels/MechanicKinds.h"
#include "tools/levels/PrefabView.h"

namespace Tools::Levels {
namespace {

// 16 << 20 is 16,777,216 bytes, the size limit handed to the file reader.
constexpr size_t kMaxPrefabBytes = 16 << 20;

// Stops early in two places only: without the level behaviour there are no fields to follow, and
// without the mechanic list nothing later has anything to compare with. Other problems are noted
// and the walk goes on.
void CheckLevel(const PrefabView& view, Problems& problems) {
    const int root = view.RootId();
    const int behaviour = view.ComponentOf(root, Schema::kLevelBehaviour);
    const std::string level = view.Name(root);
    if (behaviour < 0) {
        problems.Add(level, std::string("the level object has no ") + Schema::kLevelBehaviour);
        return;
    }
    const Json& fields = view.Fields(behaviour);
    // A missing field is passed on as a null reference, so absent and dangling references end in
    // the same message. Negative ids mean "not found" throughout.
    const int hint = view.Resolve(fields.value("_hintBehaviour", Json()), Schema::kHintBehaviour);
    if (hint < 0) {
        problems.Add(Where(view, behaviour), "_hintBehaviour names no hint pointer of the level");
    } else if (view.ComponentOf(view.ResolveObject(view.Fields(hint).value("_hintSpriteRenderer", Json())),
                                Schema::kSpriteRenderer) < 0) {
        problems.Add(Where(view, hint), "_hintSpriteRenderer names no sprite: the hint would show nothing");
    }
    const int wrapper = view.Resolve(fields.value("_mechanicWrapper", Json()), Schema::kMechanicWrapper);
    if (wrapper < 0) {
        problems.Add(Where(view, behaviour), "_mechanicWrapper names no mechanic list of the level");
        return;
    }
    const Json& w = view.Fields(wrapper);
    const Json list = w.value("_multiMechanics", Json::array());
    const bool ordered = w.value("_mechanicOrderType", 0) == static_cast<int>(Schema::OrderType::InOrder);
    std::set<int> listed;
    std::vector<int> mechanics;
    if (!list.is_array() || list.empty())
        problems.Add(Where(view, wrapper), "_multiMechanics is empty: the level could never be solved");
    for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
        // The list does not say which kind an entry is, so each kind's component type is tried
        // until one resolves. The id < 0 test keeps the first match.
        int id = -1;
        for (const MechanicKind* k : Kinds())
            if (id < 0) id = view.Resolve(list[i], std::string(k->ComponentType()));
        const std::string at = Where(view, wrapper) + " _multiMechanics[" + std::to_string(i) + "]";
        if (id < 0) {
            problems.Add(at, "names no mechanic of the level");
            continue;
        }
        // A repeated entry is reported but still kept. A list naming component 7 twice leaves {7}
        // in the set and two entries in the vector, so the activation data below is compared with
        // 2.
        if (!listed.insert(id).second) problems.Add(at, "names " + Where(view, id) + " a second time");
        mechanics.push_back(id);
    }
    const Json datas = w.value("_mechanicContainer", Json::object()).value("MechanicDatas", Json::array());
    // Only too few entries are a problem; extra ones pass.
    if (datas.is_array() && datas.size() < mechanics.size())
        problems.Add(Where(view, wrapper), "_mechanicContainer holds " + std::to_string(datas.size()) +
                                               " entries for " + std::to_string(mechanics.size()) +
                                               " mechanics");
    // The reverse direction of the loop above: it starts from the components present in the prefab
    // and looks for each in the list.
    for (const MechanicKind* k : Kinds())
        for (int c : view.ComponentsOfType(std::string(k->ComponentType())))
            if (!listed.contains(c))
                problems.Add(Where(view, c), "is not in the mechanic list: it would never be initialized");
    for (int m : mechanics) {
        // The result is used without a null test: the ids in this vector were resolved under a
        // type taken from Kinds(), so the lookup by that type has a kind to find.
        const MechanicKind* kind = KindByComponent(view.FindComponent(m)->Type);
        kind->Check(view, m, problems);
        if (!ordered) continue;
        if (view.Fields(m).value(Schema::kIsFake, false) && kind->RetriggersAsDecoy())
            problems.Add(
                Where(view, m),
                "is a decoy that answers every tap in an ordered list: each tap would move the list on");
        if (kind->HasTwin(view, m))
            problems.Add(Where(view, m),
                         "has a twin that succeeds with it, which an ordered list cannot hold");
    }
    // The hint starts at the list's first mechanic.
    if (!mechanics.empty() && view.Fields(mechanics.front()).value(Schema::kIsFake, false))
        problems.Add(Where(view, mechanics.front()),
                     "is a decoy first in the mechanic list: the level's first hint would point at it");
    // The erase rule goes by component type and the decoy flag, so an erase or a drag-erase
    // counts, while a list whose erase mechanics are all decoys is reported.
    const Json data = fields.value("_levelBehaviourData", Json::object());
    if (data.is_object() && data.value("LevelMechanicType", 0) == static_cast<int>(Schema::MechanicType::Erase) &&
        std::none_of(mechanics.begin(), mechanics.end(), [&](int m) {
            const std::string& type = view.FindComponent(m)->Type;
            return (type == Schema::kEraseMechanic || type == Schema::kDragEraseMechanic) &&
                   !view.Fields(m).value(Schema::kIsFake, false);
        }))
        problems.Add(Where(view, behaviour), "an erase level without a real erase mechanic could never be solved");
    // An ad placement: a tap on it reaches the placement only through the interaction component.
    if (const Json placement = fields.value("_gadsmeMeshSerializer", Json()); !placement.is_null()) {
        // Each step yields -1 when the one before it failed, so the chain below reports just the
        // first broken link: mesh, then placement with its id, then interaction.
        const int mesh = view.Resolve(placement, Schema::kPlacementMesh);
        const int surface = mesh < 0 ? -1 : view.FindComponent(mesh)->Owner;
        const int client = surface < 0 ? -1 : view.ComponentOf(surface, Schema::kPlacement);
        if (mesh < 0)
            problems.Add(Where(view, behaviour), "_gadsmeMeshSerializer names no placement mesh of the level");
        else if (client < 0 || view.Fields(client).value("placementId", std::string()).empty())
            problems.Add(Where(view, mesh), "has no GadsmePlacement with a placement id on its object");
        else if (view.ComponentOf(surface, Schema::kPlacementInteraction) < 0)
            problems.Add(Where(view, mesh), "has no GadsmeCustomInteraction on its object: a tap there would reach nothing");
    }
    // Compares objects rather than components: a reference is accepted when it leads to the object
    // that owns a listed mechanic. One that leads to no object matches no owner and is reported.
    auto inList = [&](const Json& reference, const std::string& at) {
        const int object = view.ResolveObject(reference);
        for (int m : mechanics)
            if (view.FindComponent(m)->Owner == object) return;
        problems.Add(at, "names no mechanic of the list");
    };
    for (int steps : view.ComponentsOfType(Schema::kMultiStepWrapper)) {
        const Json all = view.Fields(steps).value("_multiStepMechanics", Json::array());
        for (size_t i = 0; all.is_array() && i < all.size(); ++i) {
            const std::string at = Where(view, steps) + " step " + std::to_string(i);
            // A step that is not an object is read as an empty one, so it is reported through its
            // missing BaseMechanic and is not passed over.
            const Json step = all[i].is_object() ? all[i].value("Mechanics", Json::object()) : Json::object();
            inList(step.value("BaseMechanic", Json()), at + " BaseMechanic");
            const Json next = step.value("ActivatedBaseMechanics", Json::array());
            for (size_t k = 0; next.is_array() && k < next.size(); ++k)
                inList(next[k], at + " ActivatedBaseMechanics[" + std::to_string(k) + "]");
        }
    }
    // A tile bar's reaction is found by the bar's id, not by a mechanic.
    std::set<int> barIds;
    // A bar without _barID reads as 0, so two such bars clash. The set must be complete before the
    // animation entries below are judged against it.
    for (int bar : view.ComponentsOfType(Schema::kTileBar))
        if (!barIds.insert(view.Fields(bar).value("_barID", 0)).second)
            problems.Add(Where(view, bar), "_barID is another bar's too: both would play one reaction");
    for (int animations : view.ComponentsOfType(Schema::kAnimationWrapper)) {
        const Json entries = view.Fields(animations).value("_animationDatas", Json::array());
        for (size_t i = 0; entries.is_array() && i < entries.size(); ++i) {
            const std::string at = Where(view, animations) + " entry " + std::to_string(i);
            if (!entries[i].is_object()) continue;
            // An entry without a mechanic is accepted only when its SingleMechanicID is a known
            // bar id. Otherwise inList runs and reports the null BaseMechanic.
            const bool reaction = entries[i].value("BaseMechanic", Json()).is_null() &&
                                  barIds.count(entries[i].value("SingleMechanicID", -1)) > 0;
            if (!reaction) inList(entries[i].value("BaseMechanic", Json()), at + " BaseMechanic");
            // A null Animaton is allowed, as the writer leaves it for a bar without a skeleton.
            // Only a reference that is set and fails to resolve is a problem.
            if (!entries[i].value("Animaton", Json()).is_null() &&
                view.Resolve(entries[i]["Animaton"], Schema::kSkeletonAnimation) < 0)
                problems.Add(at, "Animaton names no skeleton animation of the level");
        }
    }
    for (int effects : view.ComponentsOfType(Schema::kEffectWrapper)) {
        const Json groups = view.Fields(effects).value("_mechanicGroups", Json::array());
        for (size_t g = 0; groups.is_array() && g < groups.size(); ++g) {
            const Json members =
                groups[g].is_object() ? groups[g].value("BaseMechanic", Json::array()) : Json::array();
            for (size_t k = 0; members.is_array() && k < members.size(); ++k)
                inList(members[k],
                       Where(view, effects) + " group " + std::to_string(g) + " member " + std::to_string(k));
        }
    }
}

}  // namespace

// A prefab that cannot be indexed gives the index error as its single line, since CheckLevel needs
// the finished index. Otherwise each problem is prefixed with the file name.
std::vector<std::string> LevelValidator::Check(const Json& prefab, const std::string& fileName) {
    PrefabView view;
    std::string error;
    if (!view.Index(prefab, error)) return {fileName + ": " + error};
    Problems problems;
    CheckLevel(view, problems);
    std::vector<std::string> out;
    for (const std::string& line : problems.Lines) out.push_back(fileName + ": " + line);
    return out;
}

// The steps go from cheap to costly and stop at the first failure: read within the size limit,
// test the nesting on the raw text, parse, check. The nesting test has to come before the parse,
// so that a refused document is not built at all.
std::vector<std::string> LevelValidator::CheckFile(const std::filesystem::path& path) {
    std::vector<std::string> errors;
    const std::optional<std::string> text = ReadDescriptionFile(path, kMaxPrefabBytes, errors);
    if (!text) return errors;
    if (std::string nesting = Engine::JsonNestingError(*text); !nesting.empty())
        return {path.string() + ": " + nesting};
    // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value,
    // which must be tested before use.
    Json prefab = Json::parse(*text, nullptr, false);
    if (prefab.is_discarded()) return {path.string() + ": the prefab is not valid JSON"};
    return Check(prefab, path.string());
}

}  // namespace Tools::Levels
