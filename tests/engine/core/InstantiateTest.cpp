/*
 * Checks how Instantiate copies an object tree, and how transforms keep parents, world values and
 * sibling order. Linker is the probe: it holds references to an object, to another Linker and to
 * transforms, and counts its awakenings in a static map keyed by address. The fixture empties that
 * map before each test, so a count read through awakes() belongs to the current world.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/engine/core/TestWorld.h"

using namespace Engine;

namespace {

class Linker : public Component {
    PQ_COMPONENT(Linker)
public:
    Ref<GameObject> target;
    Ref<Linker> peer;
    std::vector<Ref<Transform>> points;
    int value = 0;
    // Counted outside the component: a copy carries the C++ state of its original.
    void Awake() override { ++Awakes()[this]; }
    static std::map<const Linker*, int>& Awakes() {
        static std::map<const Linker*, int> m;
        return m;
    }
    // The count check comes first because at() throws for a missing key, and a component that has
    // not awoken has no entry.
    int awakes() const { return Awakes().count(this) ? Awakes().at(this) : 0; }
    void Reflect(Visitor& v) override {
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("points", points);
        v.Field("value", value);
    }
};

class InstantiateTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The map outlives the world of a test, and a new Linker could get the address of a freed
        // one and start with its count.
        Linker::Awakes().clear();
    }
};

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointIntoTheCopyAndOutsideOnesStay) {
    auto* outside = GameObject::Create("outside");
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root);
    auto* a = root->AddComponent<Linker>();
    auto* b = child->AddComponent<Linker>();
    a->target = Ref<GameObject>(child);
    a->peer = Ref<Linker>(b);
    // One point lies inside the copied tree and one outside, so a single list shows both rules:
    // the first must move to the copied child, the second must still name the original.
    a->points = {Ref<Transform>(child->transform()), Ref<Transform>(outside->transform())};
    a->value = 7;
    // Closes a circle between the two components, so each copy has to find the other copy,
    // whichever is made first.
    b->peer = Ref<Linker>(a);

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "root(Clone)");
    auto* ca = copy->GetComponent<Linker>();
    GameObject* cchild = copy->transform()->GetChild(0)->gameObject();
    auto* cb = cchild->GetComponent<Linker>();
    EXPECT_EQ(ca->target.Get(), cchild);
    EXPECT_EQ(ca->peer.Get(), cb);
    EXPECT_EQ(cb->peer.Get(), ca);
    EXPECT_EQ(ca->points[0].Get(), cchild->transform());
    EXPECT_EQ(ca->points[1].Get(), outside->transform());
    EXPECT_EQ(ca->value, 7);
    EXPECT_EQ(ca->awakes(), 1);  // awoken once, as a new object
}

TEST_F(InstantiateTest, InactiveTemplateCopiesStayAsleepUntilActivatedAndKeepLocalValuesUnderParent) {
    auto* tmpl = GameObject::Create("tmpl");
    tmpl->SetActive(false);
    tmpl->transform()->SetLocalPosition({5, 6, 0});
    tmpl->AddComponent<Linker>();
    // From here on the object stands outside the scene, which is why Find does not return it even
    // after its flag is switched on.
    world->MakeAssetTemplate(tmpl);
    tmpl->SetActive(true);  // a template's own flag; it never wakes outside a scene
    EXPECT_EQ(GameObject::Find("tmpl"), nullptr);
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({100, 0, 0});
    // The copy keeps its local (5, 6, 0) under the new parent, so its world position becomes (100,
    // 0, 0) + (5, 6, 0) = (105, 6, 0).
    GameObject* copy = Instantiate(tmpl, parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(5, 6, 0));
    EXPECT_EQ(copy->transform()->position(), Vector3(105, 6, 0));
    EXPECT_EQ(copy->GetComponent<Linker>()->awakes(), 1);
    EXPECT_EQ(tmpl->GetComponent<Linker>()->awakes(), 0);

    auto* sleeping = GameObject::Create("sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<Linker>();
    // The copy takes over the inactive flag, so its Awake waits for the SetActive call below.
    GameObject* c2 = Instantiate(sleeping);
    EXPECT_EQ(c2->GetComponent<Linker>()->awakes(), 0);
    c2->SetActive(true);
    EXPECT_EQ(c2->GetComponent<Linker>()->awakes(), 1);
}

TEST_F(InstantiateTest, NullOriginalIsAnErrorAndNoObject) {
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(Log::Contains("instantiate is null", LogType::Error));
}

TEST_F(InstantiateTest, TransformHierarchyWorldValuesAndSiblingOrder) {
    auto* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({10, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c", p);
    c->transform()->SetLocalPosition({1, 0, 0});
    Vector3 w = c->transform()->position();
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about z to (0, 2, 0) and
    // moved by the parent's (10, 0, 0), which gives (10, 2, 0).
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    c->transform()->SetParent(nullptr);  // keeps the world position
    EXPECT_NEAR(c->transform()->position().y, 2, 1e-4);
    // With no parent left, the child's own local rotation has to carry the 90 degrees the parent
    // used to supply.
    EXPECT_NEAR(c->transform()->localEulerAngles().z, 90, 1e-3);

    auto* a = GameObject::Create("a", p);
    auto* b = GameObject::Create("b", p);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    // Only a and b count here, because c left this parent above; with b moved to the front, a is
    // at index 1.
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(p->transform()->GetChild(5), nullptr);
    p->transform()->SetParent(a->transform());  // a cycle: refused
    EXPECT_TRUE(Log::Contains("descendant", LogType::Error));
}

}  // namespace

namespace {

TEST_F(InstantiateTest, RootSiblingOrderCanBeChanged) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* c = GameObject::Create("c");
    c->transform()->SetAsFirstSibling();
    // The roots go from a, b, c to c, a, b with the first call, and to c, b, a with this one.
    a->transform()->SetAsLastSibling();
    std::vector<std::string> names;
    for (GameObject* g : world->RootObjects(world->ActiveScene().handle)) names.push_back(g->name);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

}  // namespace
