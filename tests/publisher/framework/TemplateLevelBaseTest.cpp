/*
 * Tests levels built from a template object, loaded and unloaded through LevelUtility. A level
 * behaviour on the template and the callbacks passed to LevelUtility write into one shared list,
 * so the tests can check the exact order of the steps. With a behaviour, unloading finishes only
 * after the object is gone at the end of the frame; without one it finishes within the call.
 * LevelUtility holds one current level at a time, and a load that cannot start must leave that
 * place free.
 */
#include "publisher/framework/TemplateLevelBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "publisher/framework/LevelUtility.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace {

using namespace OrvendellGames::GameUtilities;
using Utilities::LevelUtility;

// Shared by the whole process because the behaviours and callbacks have no link to the fixture.
// SetUp empties it before each test.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class RecordingLevel : public Behaviours::LevelBehaviourBase {
    PQ_COMPONENT(RecordingLevel)
public:
    void Initialize() override { Calls().push_back("Initialize"); }
    void Dispose() override { Calls().push_back("Dispose"); }
};

class TemplateLevelBaseTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Calls().clear();
    }
    // An asset template, with a level behaviour at its root when asked.
    Engine::GameObject* Template(bool withBehaviour) {
        auto* root = Engine::GameObject::Create("LevelTemplate");
        root->SetActive(false);  // the template itself never wakes
        if (withBehaviour) root->AddComponent<RecordingLevel>();
        world->MakeAssetTemplate(root);
        // Switched on again only once it is an asset template. Doing so earlier would wake the
        // behaviour on the template itself.
        root->SetActive(true);
        return root;
    }
    static Models::LevelBase::Callback Note(std::string what) {
        // The text is captured by value, because the callback may run a frame later, when the
        // argument is gone.
        return [what] { Calls().push_back(what); };
    }
};

TEST_F(TemplateLevelBaseTest, LoadsThroughItsBehaviourAndUnloadsWhenItIsGone) {
    auto level = std::make_shared<Models::TemplateLevelBase>(Template(true));
    LevelUtility::LoadLevel(level, Note("loaded"), Note("loading"));
    // No step is needed: the whole load runs inside LoadLevel, and the loaded callback comes
    // before the behaviour's Initialize.
    EXPECT_THAT(Calls(), testing::ElementsAre("loading", "loaded", "Initialize"));
    ASSERT_NE(level->BehaviourBase(), nullptr);
    EXPECT_EQ(LevelUtility::CurrentLevel, level);

    // A second level while this one is current changes nothing.
    LevelUtility::LoadLevel(std::make_shared<Models::TemplateLevelBase>(Template(true)), Note("other"));
    EXPECT_TRUE(Engine::Log::Contains("Current Level is not unloaded!", Engine::LogType::Error));
    EXPECT_EQ(LevelUtility::CurrentLevel, level);

    // Leaves only the entries of the unload in the list.
    Calls().clear();
    LevelUtility::UnloadCurrentLevel(Note("unloaded"), Note("unloading"));
    // The object is still waiting to be destroyed, so neither Dispose nor the unloaded callback
    // has run yet.
    EXPECT_THAT(Calls(), testing::ElementsAre("unloading"));
    Step();  // the behaviour's object goes at the end of the frame
    EXPECT_THAT(Calls(), testing::ElementsAre("unloading", "Dispose", "unloaded"));
    EXPECT_EQ(LevelUtility::CurrentLevel, nullptr);
    EXPECT_EQ(level->BehaviourBase(), nullptr);

    LevelUtility::UnloadCurrentLevel(Note("again"));
    EXPECT_TRUE(Engine::Log::Contains("CurrentLevel is already null", Engine::LogType::Error));
}

TEST_F(TemplateLevelBaseTest, WithoutABehaviourUnloadReportsAtOnce) {
    LevelUtility::LoadLevel(std::make_shared<Models::TemplateLevelBase>(Template(false)), Note("loaded"));
    // Without a behaviour the loaded callback is not called, although the level can still be
    // unloaded as the current one.
    EXPECT_TRUE(Calls().empty());
    LevelUtility::UnloadCurrentLevel(Note("unloaded"));
    EXPECT_THAT(Calls(), testing::ElementsAre("unloaded"));
    EXPECT_EQ(LevelUtility::CurrentLevel, nullptr);
}

TEST_F(TemplateLevelBaseTest, ALoadThatCannotStartLeavesNoCurrentLevel) {
    // The missing template is detected before the loading callback, so neither note is written. A
    // null level is turned away as well.
    LevelUtility::LoadLevel(std::make_shared<Models::TemplateLevelBase>(nullptr), Note("loaded"), Note("loading"));
    LevelUtility::LoadLevel(nullptr, Note("loaded"));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(LevelUtility::CurrentLevel, nullptr);
    EXPECT_TRUE(Engine::Log::Contains("Level template is missing", Engine::LogType::Error));
    // The next level loads as usual.
    LevelUtility::LoadLevel(std::make_shared<Models::TemplateLevelBase>(Template(true)), Note("loaded"));
    // Loading would be refused if one of the failed levels had stayed current.
    EXPECT_THAT(Calls(), testing::ElementsAre("loaded", "Initialize"));
}

}  // namespace
