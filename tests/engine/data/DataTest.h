/*
 * Gives data tests small components, assets and settings with known defaults, and a fixture that
 * registers some of them and sets the asset root. Each type's Reflect hands its fields to a
 * Visitor by name, and fixture data is matched to fields by those names, so renaming one means
 * changing the fixtures too. SetUp has to run before anything is loaded, since it sets the root
 * and the registrations that loading relies on.
 */
#pragma once
// A fresh world with Resources pointed at the fixture assets, and the types the fixtures name.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "tests/engine/core/TestWorld.h"
#include "tests/support/SourceTree.h"

namespace DataTest {

class Follower : public Engine::Component {
    PQ_COMPONENT(Follower)
public:
    int32_t step = 0;
    Engine::Ref<Engine::Transform> anchor;
    // Static, so it counts Awake calls over all instances and would carry over between tests;
    // DataWorldTest::SetUp zeroes it.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    void Reflect(Engine::Visitor& v) override {
        v.Field("step", step);
        v.Field("anchor", anchor);
    }
};

class Mover : public Engine::Component {
    PQ_COMPONENT(Mover)
public:
    float speed = 1;
    Engine::Ref<Engine::GameObject> sibling;
    Engine::Ref<Follower> follower;
    std::shared_ptr<Engine::TextAsset> note;
    void Reflect(Engine::Visitor& v) override {
        v.Field("speed", speed);
        v.Field("sibling", sibling);
        v.Field("follower", follower);
        v.Field("note", note);
    }
};

// Has no Asset base and is not registered in SetUp, yet the Addressables tests load it by address.
struct GameSettings {
    static constexpr std::string_view kConfigName = "GameSettings";
    int32_t lives = 3;
    std::string greeting;
    void Reflect(Engine::Visitor& v) {
        v.Field("lives", lives);
        v.Field("greeting", greeting);
    }
};

class LevelData : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "LevelData";
    std::string_view AssetTypeName() const override { return kAssetType; }
    int32_t number = 0;
    std::shared_ptr<Engine::TextAsset> intro;
    void Reflect(Engine::Visitor& v) {
        v.Field("number", number);
        v.Field("intro", intro);
    }
};

// Registered, so it is described by "<path>.badge.json".
class Badge : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "Badge";
    std::string_view AssetTypeName() const override { return kAssetType; }
    int32_t points = 0;
    Engine::Color tint;
    void Reflect(Engine::Visitor& v) {
        v.Field("points", points);
        v.Field("tint", tint);
    }
};

inline std::string FixtureRoot() {
    return TestSupport::SourcePath("tests/engine/data/fixtures").string();
}

class DataWorldTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::ComponentRegistry::Register<Mover>();
        Engine::ComponentRegistry::Register<Follower>();
        Engine::AssetTypeRegistry::Register<Badge>();
        Engine::Resources::SetRoot(FixtureRoot());
        Follower::awakes = 0;
    }
    void TearDown() override {
        // The root outlives a world, so it is reset here; the base then destroys the world and
        // ends the log capture.
        Engine::Resources::SetRoot({});
        WorldTest::TearDown();
    }
    // Works on the capture that WorldTest::SetUp starts. text may be just a part of the error
    // message.
    static bool Logged(const std::string& text) { return Engine::Log::Contains(text, Engine::LogType::Error); }
    // Stops at the first captured error; an empty log, or one without errors, gives false.
    static bool AnyError() {
        for (auto& e : Engine::Log::Captured())
            if (e.Type == Engine::LogType::Error) return true;
        return false;
    }
};

}  // namespace DataTest
