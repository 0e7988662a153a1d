/*
 * Follows prefabs from JSON text to a template tree, from the template to live instances, and from
 * live objects back to text. A template is an ordinary object tree that stays inactive and hidden
 * from searches, and Instantiate makes a waking copy whose inner references point into the copy.
 * Ids in the text link objects and components, so much of the checking is about where a reference
 * lands. Unknown component types are skipped with a log entry, while faults in form or field
 * values fail the load as a whole.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/data/Prefab.h"
#include "engine/data/PrefabWriter.h"
#include "tests/engine/data/DataTest.h"

namespace DataTest {
using Engine::GameObject;
using Engine::Prefab;
using Engine::Resources;

using PrefabTest = DataWorldTest;

// Takes a path with slashes, such as "Hub/Spoke", relative to go and without its own name. Gives
// null when no transform matches.
GameObject* Child(GameObject* go, const char* path) {
    auto* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

TEST_F(PrefabTest, LoadsAnInactiveTemplateWithReferencesInside) {
    auto prefab = Resources::Load<Prefab>("Prefabs/Board");
    ASSERT_TRUE(prefab);
    GameObject* root = prefab->Root();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->IsAssetTemplate());
    // The root's own flag stays true while the hierarchy counts as inactive. The inactivity thus
    // comes from being a template, and a copy can be active without changing the flag.
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(Follower::awakes, 0) << "templates never wake";
    EXPECT_EQ(root->name, "Board");
    EXPECT_EQ(root->tag, "Board");
    EXPECT_EQ(root->layer, 5);
    EXPECT_EQ(root->transform()->localPosition(), (Engine::Vector3{1, 2, 0}));
    EXPECT_EQ(root->transform()->localEulerAngles(), (Engine::Vector3{0, 0, 90}));
    EXPECT_EQ(root->transform()->localScale(), (Engine::Vector3{2, 2, 1}));
    ASSERT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name, "Hub");
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name, "Left");
    EXPECT_FALSE(Child(root, "Left")->activeSelf());
    // Searching by name must not reach templates, or game code could pick one up instead of an
    // instance.
    EXPECT_EQ(GameObject::Find("Board"), nullptr);

    auto* mover = Child(root, "Hub")->GetComponent<Mover>();
    auto* follower = Child(root, "Hub/Spoke")->GetComponent<Follower>();
    ASSERT_TRUE(mover && follower);
    EXPECT_FLOAT_EQ(mover->speed, 3.5f);
    EXPECT_EQ(mover->sibling.Get(), Child(root, "Left"));
    EXPECT_EQ(mover->follower.Get(), follower);
    // An asset reference yields the very object that Resources::Load returns, not a second copy.
    EXPECT_EQ(mover->note, Resources::Load<Engine::TextAsset>("Texts/Hello"));
    EXPECT_EQ(follower->step, 4);
    EXPECT_FALSE(follower->enabled());
    EXPECT_EQ(follower->anchor.Get(), root->transform()) << "an object id fills a Transform field with its transform";
}

TEST_F(PrefabTest, InstanceReferencesPointIntoTheInstance) {
    auto prefab = Resources::Load<Prefab>("Prefabs/Board");
    ASSERT_TRUE(prefab);
    GameObject* parent = GameObject::Create("Parent");
    GameObject* copy = Engine::Instantiate(prefab->Root(), parent->transform());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsAssetTemplate());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());

    auto* mover = Child(copy, "Hub")->GetComponent<Mover>();
    auto* follower = Child(copy, "Hub/Spoke")->GetComponent<Follower>();
    ASSERT_TRUE(mover && follower);
    // These references were set on the template and must be redirected to the matching parts of
    // the copy. Without that, changing an instance would reach into the shared template.
    EXPECT_EQ(mover->sibling.Get(), Child(copy, "Left"));
    EXPECT_EQ(mover->follower.Get(), follower);
    EXPECT_EQ(follower->anchor.Get(), copy->transform());
    EXPECT_NE(mover->sibling.Get(), Child(prefab->Root(), "Left"));
    // The follower is disabled, yet its wake count rises: waking depends on the object being
    // active, not on the component being enabled.
    EXPECT_EQ(Follower::awakes, 1) << "the instance wakes, the template did not";
    EXPECT_FALSE(follower->enabled());
}

// A missing type costs just that component. Its neighbours still load with their field values, and
// references to its id stay empty.
TEST_F(PrefabTest, UnknownComponentTypeIsLoggedAndTheRestLoads) {
    auto prefab = Resources::Load<Prefab>("Prefabs/Unknown");
    ASSERT_TRUE(prefab);
    EXPECT_TRUE(Logged("unknown component type 'NoSuchComponent'"));
    EXPECT_TRUE(Logged("has the id 99"));
    GameObject* root = prefab->Root();
    ASSERT_TRUE(root->GetComponent<Follower>());
    EXPECT_EQ(root->GetComponent<Follower>()->step, 2);
    ASSERT_TRUE(root->GetComponent<Mover>());
    EXPECT_FALSE(root->GetComponent<Mover>()->follower) << "the id of the skipped component resolves to nothing";
    EXPECT_FALSE(root->GetComponent<Mover>()->sibling);
}

struct FaultCase {
    const char* name;
    const char* text;
    const char* errorPart;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }


// Uses WithParamInterface because the world fixture already brings in testing::Test, and
// TestWithParam would add it a second time.
class PrefabFaults : public PrefabTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(PrefabFaults, FailWholeAndLeaveNothingBehind) {
    std::string error;
    EXPECT_FALSE(Prefab::FromText(GetParam().text, "Faulty", &error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    // Some faults lie below the root, where objects may already have been built. The test asks
    // that whatever the world still lists is marked destroyed, not that the list is empty.
    for (auto& go : world->Objects()) EXPECT_TRUE(go->IsDestroyed()) << go->name;
}

// Wraps an empty object in the given number of parents, so a depth of 1 gives
// {"name":"n","children":[{}]}.
std::string DeepTree(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name":"n","children":[)";
    s += "{}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// Kept at namespace scope because FaultCase stores just the pointer from c_str(), which must stay
// valid while the parameterized tests run.
const std::string kTooDeep = DeepTree(Prefab::kMaxDepth + 5);

INSTANTIATE_TEST_SUITE_P(
    Prefabs, PrefabFaults,
    testing::Values(FaultCase{"Malformed", R"({"name":"x",)", "parse"},
                    FaultCase{"NotAnObject", R"([1,2])", "expected an object"},
                    FaultCase{"RepeatedId", R"({"id":1,"children":[{"name":"c","id":1}]})", "id 1 is used twice"},
                    FaultCase{"ChildrenNotArray", R"({"name":"x","children":{}})", "\"children\" must be an array"},
                    FaultCase{"FieldMismatch",
                              R"({"children":[{"components":[{"type":"Follower","fields":{"step":"four"}}]}]})",
                              "'step': expected an integer"},
                    FaultCase{"BadReferenceForm", R"({"components":[{"type":"Mover","fields":{"sibling":"Left"}}]})",
                              "expected a reference id"},
                    FaultCase{"NameNotString", R"({"name":3})", "'name'"},
                    FaultCase{"TooDeep", kTooDeep.c_str(), "deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

// The references cross levels in both directions, from Arm down to a component on Hand and from
// Hand up to the transform of Arm. Ids therefore have to work whether the target is written
// earlier or later in the text.
TEST_F(PrefabTest, WriterRoundTrip) {
    GameObject* root = GameObject::Create("Rig");
    root->tag = "Player";
    root->layer = 3;
    root->transform()->SetLocalPosition({4, 5, 6});
    GameObject* arm = GameObject::Create("Arm", root);
    GameObject* hand = GameObject::Create("Hand", arm);
    GameObject* outside = GameObject::Create("Outside");
    hand->SetActive(false);
    auto* follower = hand->AddComponent<Follower>();
    follower->step = 7;
    follower->anchor = arm->transform();
    auto* mover = arm->AddComponent<Mover>();
    mover->speed = 0.25f;
    mover->follower = follower;
    // Write is given Rig as its root, and Outside is not below it, so no id in the text could name
    // it.
    mover->sibling = outside;  // outside the subtree: written as null
    mover->note = Resources::Load<Engine::TextAsset>("Texts/Hello");

    Engine::Json written = Engine::PrefabWriter::Write(root);
    std::string error;
    auto prefab = Prefab::FromJson(written, "Rig", &error);
    ASSERT_TRUE(prefab) << error;
    // Writing the loaded template must give the same text as the live tree, so the ids have to
    // come out the same on both passes.
    EXPECT_EQ(Engine::PrefabWriter::WriteText(prefab->Root()), Engine::JsonDocument::Dump(written));

    GameObject* copy = Engine::Instantiate(prefab->Root());
    auto* m = Child(copy, "Arm")->GetComponent<Mover>();
    auto* f = Child(copy, "Arm/Hand")->GetComponent<Follower>();
    ASSERT_TRUE(m && f);
    EXPECT_EQ(m->follower.Get(), f);
    EXPECT_EQ(f->anchor.Get(), Child(copy, "Arm")->transform());
    EXPECT_FALSE(m->sibling);
    EXPECT_EQ(m->note, mover->note);
    EXPECT_FLOAT_EQ(m->speed, 0.25f);
    EXPECT_EQ(f->step, 7);
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 3);
    EXPECT_EQ(copy->transform()->localPosition(), (Engine::Vector3{4, 5, 6}));
    // Hand was switched off before it was written, and its own flag must survive the text, the
    // template and the copy.
    EXPECT_FALSE(Child(copy, "Arm/Hand")->activeSelf());
    EXPECT_TRUE(Engine::PrefabWriter::Write(nullptr).is_null());
}

}  // namespace DataTest
