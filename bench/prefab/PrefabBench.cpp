// Load (parse + build the template) and instantiate a 300-object prefab; the goal is < 2 ms.
#include <benchmark/benchmark.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Prefab.h"

namespace {

// Times a 300-object prefab from text to live copy, and some of the steps on their own. MakePrefab
// writes the JSON text before the timed loops, giving each object a Spinner and a Label whose
// fields mix plain values with references. LoadAndInstantiate runs the whole path, ParseOnly just
// the JSON parse, and InstantiateOnly the copying of a template loaded beforehand. The two that
// instantiate register both components before loading, since the text names them by type, and
// remove their copies with the clock paused.
class Spinner : public Engine::Component {
    PQ_COMPONENT(Spinner)
public:
    float speed = 1;
    int32_t turns = 0;
    Engine::Ref<Engine::GameObject> target;
    void Reflect(Engine::Visitor& v) override {
        v.Field("speed", speed);
        v.Field("turns", turns);
        v.Field("target", target);
    }
};

class Label : public Engine::Component {
    PQ_COMPONENT(Label)
public:
    std::string text;
    Engine::Vector3 offset;
    Engine::Ref<Spinner> peer;
    void Reflect(Engine::Visitor& v) override {
        v.Field("text", text);
        v.Field("offset", offset);
        v.Field("peer", peer);
    }
};

// A root with 299 descendants: 15 rows of 19 cells, each cell with a child marker (1 + 15 * (1 + 19) - 1 ...).
std::string MakePrefab(int objects) {
    using Engine::Json;
    int nextId = 1;
    int made = 0;
    auto object = [&](const std::string& name) {
        ++made;
        int id = nextId;
        nextId += 3;  // object, Spinner, Label
        // The root takes ids 1 to 3 and the next object 4 to 6. target refers to the object made
        // just before, so the second object's is 4 - 3 = 1, while the root, with none before it,
        // refers to itself. peer is the object's own Spinner, id + 1.
        Json o{{"id", id},
               {"name", name},
               {"transform", {{"localPosition", {{"x", made}, {"y", 2}, {"z", 0}}}}},
               {"components",
                Json::array({Json{{"id", id + 1},
                                  {"type", "Spinner"},
                                  {"fields", {{"speed", 2.5}, {"turns", made}, {"target", {{"ref", made > 1 ? id - 3 : id}}}}}},
                             Json{{"id", id + 2},
                                  {"type", "Label"},
                                  {"fields", {{"text", "cell"}, {"offset", {{"x", 1}, {"y", 1}, {"z", 0}}}, {"peer", id + 1}}}}})},
               {"children", Json::array()}};
        return o;
    };
    Json root = object("Root");
    // Both loops test made because object() raises it for rows as well as cells. With 300, the
    // root and 14 full rows of 20 make 281, and the last row stops after 18 cells.
    while (made < objects) {
        Json row = object("Row");
        for (int i = 0; i < 19 && made < objects; ++i) row["children"].push_back(object("Cell"));
        root["children"].push_back(std::move(row));
    }
    return Engine::JsonDocument::Dump(root);
}

void LoadAndInstantiate(benchmark::State& state) {
    Engine::ComponentRegistry::Register<Spinner>();
    Engine::ComponentRegistry::Register<Label>();
    Engine::World world;
    const std::string text = MakePrefab(300);
    for (auto _ : state) {
        auto prefab = Engine::Prefab::FromText(text, "Grid");
        Engine::GameObject* copy = prefab ? prefab->Instantiate() : nullptr;
        if (!copy) {
            state.SkipWithError("the prefab did not load");
            break;
        }
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Each pass loads a template of its own, so the template's root goes as well as the copy.
        world.DestroyImmediate(copy);
        world.DestroyImmediate(prefab->Root());
        world.Step(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(LoadAndInstantiate)->Unit(benchmark::kMillisecond);

// The parts, to see where the time goes.
void ParseOnly(benchmark::State& state) {
    const std::string text = MakePrefab(300);
    for (auto _ : state) {
        // Declared inside the loop, so freeing the parsed tree is timed along with building it.
        Engine::Json json;
        Engine::JsonDocument::Parse(text, json);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);

void InstantiateOnly(benchmark::State& state) {
    Engine::ComponentRegistry::Register<Spinner>();
    Engine::ComponentRegistry::Register<Label>();
    Engine::World world;
    auto prefab = Engine::Prefab::FromText(MakePrefab(300), "Grid");
    for (auto _ : state) {
        Engine::GameObject* copy = prefab->Instantiate();
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Only the copy goes; the one template serves every pass.
        world.DestroyImmediate(copy);
        world.Step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
