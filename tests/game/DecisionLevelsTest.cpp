/*
 * Drives the decision levels of the game scene with levels made up in memory, from the offer list
 * and the stored document through offers, choices, fail, win and restart to analytics and panels.
 * Apart from the plain parameter tests and those on shipped or booted data, a test calls Build
 * first, which stores the document, fills the container and then builds the scene, so that the
 * manager starts with that content. From there the scripted level answers steps through the
 * manager, and counters hung on the manager's signals record which panel was called for. The
 * journal collects the analytics events, and a second fixture adds the ads service for tests that
 * press the buttons of real panels.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsCanvasController.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsFailPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsGameOverPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsOfferPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsWinPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/TransitionPanel.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "publisher/ads/DummyMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/RemoteFields.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/remoteconfig/SolvaneConfig.h"
#include "tests/game/GameFixture.h"
#include "tests/publisher/ads/RecordingAnalytics.h"

namespace {

using namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts;
namespace DL = PelliquinStudio::Scripts::DecisionLevelSystem::Scripts;
using PelliquinStudio::Scripts::GameManager;
using PelliquinStudio::Scripts::Data::PlayerData;

// A decision level that plays by itself: Choose answers the current step as the run time does
// (a wrong choice calls for the fail routine on the level; passing the last step counts the level
// and calls for the win panel).
class ScriptedDecisionLevel : public DecisionsLevelBase {
    PQ_COMPONENT(ScriptedDecisionLevel)
public:
    int initCalls = 0;
    int secondChances = 0;
    // -1 is no valid index, so a level whose Init did not run cannot pass for one made for set 0,
    // level 0.
    int initSet = -1;
    int initLevel = -1;

    // Notes the arguments first and then lets the base do the real work. The container is moved
    // on, so nothing here may use it after the base call.
    void Init(std::shared_ptr<DL::DecisionLevelsContainerData> container, int set, int level) override {
        ++initCalls;
        initSet = set;
        initLevel = level;
        DecisionsLevelBase::Init(std::move(container), set, level);
    }
    // The count comes on top of the base behaviour, so tests of ContinueLevel see both the call
    // and its effect on the level.
    void GiveSecondChange() override {
        ++secondChances;
        DecisionsLevelBase::GiveSecondChange();
    }
    // Works on a level the manager has created and initialised. The result is raised before
    // anything else, while the step index still names the step being answered: a wrong choice on
    // the second step is reported with index 1.
    void Choose(DecisionResultType result) {
        DL::DecisionLevelsManager* manager = DecisionsLevelBase::DecisionLevelsManager();
        // A failed ASSERT leaves only this function, not the test that called it. The same holds
        // for the other void helpers here, so tests check their own pointers again afterwards.
        ASSERT_TRUE(manager);
        manager->OnSendDecisionResultEvent.Raise(DecisionLevelsManager::kDecisionResultEvent, Engine::EnumToString(result));
        if (result == DecisionResultType::False) {
            // The routine is started on this level and not on the manager, so it stops when the
            // level is destroyed. AFailRoutineEndsWithItsLevel depends on that.
            Engine::StartRoutine(this, manager->CRCreateFailPanel());
            return;
        }
        // Every result but False passes the step, Rewarded included. With three steps, indices 0
        // and 1 move on (1 < 3, 2 < 3), while index 2 gives 3 < 3 and falls through to the win.
        if (currentStepIndex + 1 < TotalStepsCount()) {
            InitializeStep(currentStepIndex + 1);
            return;
        }
        // The level is counted as completed before the win panel is called for, so the stored
        // document is already up to date when the panel appears. A created level begins at
        // latestStepIndex, hence the return to 0 for the next one.
        manager->SaveLevelData();
        manager->latestStepIndex = 0;
        manager->CreateWinPanel();
    }
};

// The type string has to match the component registered in SetUp, and ref 3 points gameplayHolder
// at the child with id 3. That child starts inactive, so a test that finds it active knows that
// the creation switched it on.
constexpr const char* kLevelTemplate =
    R"({"id": 1, "name": "ScriptedDecisionLevel", "components": [{"id": 2, "type": "ScriptedDecisionLevel",)"
    R"( "fields": {"gameplayHolder": {"ref": 3}}}], "children": [{"id": 3, "name": "Gameplay", "active": false}]})";

// The shipped game scene with a set of `levels` scripted levels of three steps each, the offer
// list given, and a recording analytics back end.
class DecisionLevelsTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Has to come before Build parses the template, which names the component by its type
        // string.
        Engine::ComponentRegistry::Register<ScriptedDecisionLevel>();
        // The panel tests compare English texts, so the language is set here and not left to the
        // machine.
        StartLocalization("en");
        OrvendellGames::QuintrelModule::Quintrel::RegisterService(std::make_shared<AdsTesting::RecordingFirebase>(journal));
    }
    // A stored document (none when empty) and the container's content, then the scene.
    void Build(const std::string& offerList = "5, 12,30", int levels = 2, const std::string& stored = "") {
        // The manager reads the document while it starts, so it must be in the preferences before
        // the scene is built.
        if (!stored.empty()) Engine::PlayerPrefs::SetString(DecisionLevelsManager::DecisionsSaveData, stored);
        container = Engine::Resources::LoadConfig<DecisionLevelsContainerData>();
        ASSERT_TRUE(container);
        // The raw text is set, not the parsed list. Parsing is left to the start of the scene, so
        // a malformed text such as "5,,12" takes the same path as a good one.
        container->displayLevelDataString = offerList;
        auto levelTemplate = Engine::Prefab::FromText(kLevelTemplate, "ScriptedDecisionLevel");
        ASSERT_TRUE(levelTemplate);
        auto set = std::make_shared<DecisionLevelsAssetData>();
        for (int i = 0; i < levels; ++i) {
            DecisionLevelsData level;
            level.id = "level" + std::to_string(i);
            level.levelTemplate = levelTemplate;
            for (int step = 0; step < 3; ++step) {
                DecisionLevelStepsData data;
                data.promptString = "DL_" + std::to_string(i) + "_" + std::to_string(step);
                // Steps 0, 1 and 2 get the values 0, 1 and 2. The panel tests count on this: the
                // second step asks to save him, the third to save her.
                data.failPromptType = static_cast<FailPromptType>(step % 3);
                level.decisionLevelStepsData.push_back(data);
            }
            set->decisionLevelsData.push_back(level);
        }
        // Replaces whatever sets the container held, so set 0 is the only one and its completed
        // count is the one under key "0" of the document. With levels = 0 the set exists but is
        // empty.
        container->decisionLevelsAssetData = {set};
        hub = BuildGameScene();
        ASSERT_TRUE(hub);
        ASSERT_TRUE(Manager());
        ASSERT_TRUE(Manager()->IsStarted());
        // The game's own start places its first level once the loading bar is full.
        for (int i = 0; i < 100 && !hub->LevelManager.Get()->CurrentLevel(); ++i) Play(0.1);
        // The loop gives up after 100 turns of 0.1 s, that is 10 s of play, so a start that places
        // no level fails here and does not hang the run.
        ASSERT_TRUE(hub->LevelManager.Get()->CurrentLevel());
        // The counters are attached after the start, so they begin at 0 for the test's own actions
        // whatever the start has signalled.
        Manager()->OnOfferPanelCalled.Add([this] { ++offers; });
        Manager()->OnFailPanelAppeared.Add([this] { ++failPanels; });
        Manager()->OnGameOverPanelAppeared.Add([this] { ++gameOvers; });
        Manager()->OnSuccessPanelAppeared.Add([this] { ++wins; });
    }
    // Needs a completed Build: hub is null until then and is used here without a check.
    DecisionLevelsManager* Manager() const { return hub->DecisionLevelsManager.Get(); }
    // Gives null when there is no decision level and also when the current one is of another
    // class, so tests assert it before they use it.
    ScriptedDecisionLevel* Level() const { return dynamic_cast<ScriptedDecisionLevel*>(Manager()->GetCurrentDecisionLevel()); }
    // Main level n starts; the offer check runs a frame later.
    void StartMainLevel(int n) {
        // The level number is set before the start is signalled, so the offer check sees level n.
        // StartLevel returns before the check has run, and the two frames give it time to do so.
        PlayerData::CurrentLevelId(n);
        hub->EventManager.Get()->StartLevel();
        Step(kFrame);
        Step(kFrame);
    }
    // Starts main level n, takes its offer and plays the decision level to its win panel.
    void PlayOfferAt(int n) {
        // Compared with the earlier count, not with a fixed number, so the helper also works after
        // other offers.
        const int before = offers;
        StartMainLevel(n);
        ASSERT_EQ(offers, before + 1) << "no offer at level " << n;
        Manager()->CreateDecisionLevel(false);
        ASSERT_TRUE(Level());
        for (int step = 0; step < 3; ++step) Level()->Choose(DecisionResultType::True);
        Manager()->CompleteLevel();
        Step(kFrame);
    }
    // Reads the preferences and not the manager, so a change the manager holds only in memory does
    // not count as saved.
    static std::string Document() { return Engine::PlayerPrefs::GetString(DecisionLevelsManager::DecisionsSaveData, ""); }
    std::vector<int> Reveals() const {
        std::vector<int> out;
        for (const RevealData& r : Manager()->RevealData()) out.push_back(r.popupLevelIndex);
        return out;
    }
    std::vector<AdsTesting::Sent> Sent(const std::string& event) const { return journal.Starting("Firebase:" + event); }
    // The decision levels alive under the manager.
    size_t LiveLevels() const {
        // An object marked for destruction can still be found until the frame ends. Without the
        // test for it, a restart would seem to leave two levels, the old and the new.
        size_t n = 0;
        for (auto* level : Engine::World::Get().FindObjectsOfType<DecisionsLevelBase>())
            if (!level->gameObject()->IsDestroyPending()) ++n;
        return n;
    }

    GameManager* hub = nullptr;
    std::shared_ptr<DecisionLevelsContainerData> container;
    AdsTesting::Journal journal;
    int offers = 0;
    int failPanels = 0;
    int gameOvers = 0;
    int wins = 0;
};

// ---- the offer list

struct OfferListCase {
    std::string name;
    std::string text;
    // No value means that the text is not a list at all, which differs from a list with no
    // entries.
    std::optional<std::vector<int>> levels;
};
// GoogleTest finds this overload by the type's namespace and prints the case name in messages.
// Without it, a failure would show the bytes of the struct.
void PrintTo(const OfferListCase& c, std::ostream* os) { *os << c.name; }

// Uses no game fixture, because the parser is a static function that needs neither scene nor
// container.
class OfferListTest : public testing::TestWithParam<OfferListCase> {};

TEST_P(OfferListTest, ReadsEveryPieceAsANumberOrGivesNoList) {
    std::optional<std::vector<int>> read;
    // The value is created only when parsing succeeds, so a refused text stays unequal even to an
    // empty list. Just the numbers are copied out, to compare with plain ints.
    if (auto parsed = DecisionLevelsContainerData::ParseDisplayLevels(GetParam().text)) {
        read.emplace();
        for (const DisplayLevelData& entry : *parsed) read->push_back(entry.displayIndex);
    }
    EXPECT_EQ(read, GetParam().levels);
}

// One bad piece discards the whole list: "5,x" gives no list, not {5}. Blanks and a tab around a
// number are skipped, a single sign is allowed and the order is not sorted, so "30,5" stays 30, 5.
// The number 99999999999 does not fit a 32-bit int and is refused. The case names become part of
// the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, OfferListTest,
    testing::Values(OfferListCase{"ThreeNumbersWithABlank", "5, 12,30", std::vector<int>{5, 12, 30}},
                    OfferListCase{"OneNumberInBlanks", " 7\t", std::vector<int>{7}},
                    OfferListCase{"SignedNumbers", "-3,+4", std::vector<int>{-3, 4}},
                    OfferListCase{"OrderKept", "30,5", std::vector<int>{30, 5}},
                    OfferListCase{"Empty", "", std::nullopt}, OfferListCase{"TwoCommasInARow", "5,,12", std::nullopt},
                    OfferListCase{"TrailingComma", "5,", std::nullopt}, OfferListCase{"NotANumber", "5,x", std::nullopt},
                    OfferListCase{"Fraction", "5.5", std::nullopt}, OfferListCase{"TwoSigns", "+-5", std::nullopt},
                    OfferListCase{"TooLarge", "99999999999", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// ---- the fail panel's continue key

struct FailKeyCase {
    std::string name;
    FailPromptType type;
    std::string key;
};
void PrintTo(const FailKeyCase& c, std::ostream* os) { *os << c.name; }

class FailKeyTest : public testing::TestWithParam<FailKeyCase> {};

TEST_P(FailKeyTest, FollowsThePromptTypeAndKeepsTheTextForAnUnknownOne) {
    DecisionLevelStepsData step;
    // The text set beforehand tells a type that writes its key from one that writes nothing. None
    // also writes a key, while the value 7 must leave "kept" in place.
    step.FailConditionString("kept");
    step.failPromptType = GetParam().type;
    step.SetFailConditionString();
    EXPECT_EQ(step.FailConditionString(), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Types, FailKeyTest,
                         testing::Values(FailKeyCase{"None", FailPromptType::None, "DM_CONTINUE"},
                                         FailKeyCase{"SaveHim", FailPromptType::SaveHim, "LV_476"},
                                         FailKeyCase{"SaveHer", FailPromptType::SaveHer, "LV_413"},
                                         FailKeyCase{"Unknown", static_cast<FailPromptType>(7), "kept"}),
                         [](const auto& info) { return info.param.name; });

// ---- the save document

struct DocumentCase {
    std::string name;
    std::string stored;  // empty: none
    int completed;
    int skin;
    // Compared as text, so the order of the members and the absence of blanks count as well as the
    // values.
    std::string written;
};
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class SaveDocumentTest : public DecisionLevelsTest, public testing::WithParamInterface<DocumentCase> {};

TEST_P(SaveDocumentTest, IsReadByNameAndWrittenCompactlyAtEveryStart) {
    // Nothing is saved by the test itself. The document compared below is the one the manager
    // wrote back during its start.
    Build("5, 12,30", 2, GetParam().stored);
    EXPECT_EQ(Manager()->GetLevelIndexToPlay(), GetParam().completed);
    EXPECT_EQ(Manager()->SavedSkinDataIndex(), GetParam().skin);
    EXPECT_EQ(Document(), GetParam().written);
}

// Only key "0" counts as the completed number: {"3":4} gives 0 completed, yet the 3 is kept and
// "0":0 is added behind it. An absent skin reads as 0, unknown members are dropped on writing, and
// the output order is the same whatever the input order was. A text cut short or a top-level array
// gives the values of a fresh start.
INSTANTIATE_TEST_SUITE_P(
    Documents, SaveDocumentTest,
    testing::Values(
        DocumentCase{"FreshStart", "", 0, 0, R"({"levelSaveDataAsIndex":{"0":0},"skinSaveIndex":0})"},
        DocumentCase{"TwoLevelsAndSkinThree", R"({"levelSaveDataAsIndex":{"0":2},"skinSaveIndex":3})", 2, 3,
                     R"({"levelSaveDataAsIndex":{"0":2},"skinSaveIndex":3})"},
        DocumentCase{"WithoutSkin", R"({"levelSaveDataAsIndex":{"0":1}})", 1, 0,
                     R"({"levelSaveDataAsIndex":{"0":1},"skinSaveIndex":0})"},
        DocumentCase{"UnknownMembersIgnored", R"({"extra":[1],"skinSaveIndex":2,"levelSaveDataAsIndex":{"0":1}})", 1, 2,
                     R"({"levelSaveDataAsIndex":{"0":1},"skinSaveIndex":2})"},
        DocumentCase{"EmptyMapGetsKeyZero", R"({"levelSaveDataAsIndex":{},"skinSaveIndex":2})", 0, 2,
                     R"({"levelSaveDataAsIndex":{"0":0},"skinSaveIndex":2})"},
        DocumentCase{"MapWithoutKeyZeroGetsIt", R"({"levelSaveDataAsIndex":{"3":4},"skinSaveIndex":1})", 0, 1,
                     R"({"levelSaveDataAsIndex":{"3":4,"0":0},"skinSaveIndex":1})"},
        DocumentCase{"NotJsonCountsAsNone", "{\"levelSaveDataAsIndex\":", 0, 0,
                     R"({"levelSaveDataAsIndex":{"0":0},"skinSaveIndex":0})"},
        DocumentCase{"NotAnObjectCountsAsNone", "[1,2]", 0, 0, R"({"levelSaveDataAsIndex":{"0":0},"skinSaveIndex":0})"}),
    [](const auto& info) { return info.param.name; });

// Adds what the table above does not check, the warning in the log. The game goes on with the
// values of a fresh start.
TEST_F(DecisionLevelsTest, AnUnreadableDocumentIsLoggedAndReplaced) {
    Build("5", 2, "not json");
    EXPECT_TRUE(Engine::Log::Contains("cannot be read and counts as none", Engine::LogType::Warning));
    EXPECT_EQ(Document(), R"({"levelSaveDataAsIndex":{"0":0},"skinSaveIndex":0})");
}

TEST_F(DecisionLevelsTest, SkinsAndTheResetAreWrittenAtOnce) {
    Build();
    Manager()->SaveSkinData(3);
    EXPECT_TRUE(Manager()->HasSavedSkinData());
    EXPECT_EQ(Document(), R"({"levelSaveDataAsIndex":{"0":0},"skinSaveIndex":3})");
    // Raises the completed count from 0 to 1, so the reset that follows has both a count and a
    // skin to bring back to 0. No frame is stepped before the document is read, so a delayed write
    // would fail here.
    Manager()->SaveLevelData();
    Manager()->Test();
    EXPECT_FALSE(Manager()->HasSavedSkinData());
    EXPECT_EQ(Document(), R"({"levelSaveDataAsIndex":{"0":0},"skinSaveIndex":0})");
}

// ---- remote values

TEST_F(DecisionLevelsTest, TheTwoRemoteKeysHaveProvidersInTheShippedConfiguration) {
    namespace S = OrvendellGames::SolvaneModule;
    auto solvane = Engine::Resources::LoadConfig<S::SolvaneConfig>();
    ASSERT_TRUE(solvane);
    auto shipped = Engine::Resources::LoadConfig<DecisionLevelsContainerData>();
    ASSERT_TRUE(shipped);
    std::vector<std::string> keys;
    // Each remote field of the shipped container must have an entry under its key in the provider
    // map. The key is added to the message so that a failure names the field.
    for (const auto& field : S::RemoteFields::List(S::RemoteConfigRef::Of(shipped))) {
        keys.push_back(field.Setting.Key);
        EXPECT_FALSE(field.Setting.UseAsDefault) << field.Setting.Key;
        EXPECT_TRUE(solvane->settingProviderMap.Find(field.Setting.Key)) << field.Setting.Key;
    }
    // Comparing the whole vector also catches an added field or a changed order, which the loop
    // alone would let through.
    EXPECT_EQ(keys, (std::vector<std::string>{"isAnimalLevelsActive", "animalLevels"}));
}

TEST_F(DecisionLevelsTest, TheBootedGameOffersAtTheRemoteLevels) {
    // Boots the game and leaves Build out, because Build would overwrite the offer list that this
    // test is about.
    ASSERT_TRUE(BootGame().Ok());
    // In the first frames there may be no GameManager or no manager linked to it yet, so both are
    // checked before IsStarted is asked.
    ASSERT_TRUE(StepFastUntil([] {
        GameManager* game = GameManager::Instance();
        return game && game->DecisionLevelsManager && game->DecisionLevelsManager.Get()->IsStarted();
    }));
    DecisionLevelsContainerData* booted = GameManager::Instance()->DecisionLevelsManager.Get()->DecisionLevelsContainerData();
    ASSERT_TRUE(booted);
    EXPECT_EQ(booted->DisplayLevelDataString(), "4, 7");
    // The parsed list must follow the remote text: "4, 7" gives the entries 4 and 7. A list still
    // parsed from another text would differ here.
    EXPECT_EQ(booted->DisplayLevelDataList, (std::vector<DisplayLevelData>{DisplayLevelData(4), DisplayLevelData(7)}));
    EXPECT_TRUE(booted->IsAnimalLevelsActive());
}

// ---- offers

TEST_F(DecisionLevelsTest, AListedLevelOffersAFrameAfterItStartsAndNotOnceItsLevelIsCompleted) {
    Build();
    // Written out and not done through StartMainLevel, which steps the frames itself and would
    // hide that no offer has been made when StartLevel returns.
    PlayerData::CurrentLevelId(5);
    hub->EventManager.Get()->StartLevel();
    EXPECT_EQ(offers, 0);
    Step(kFrame);
    Step(kFrame);
    EXPECT_EQ(offers, 1);
    Manager()->CreateDecisionLevel(false);
    ASSERT_TRUE(Level());
    // The entry is used up as soon as the decision level is created, before it is won.
    EXPECT_EQ(Reveals(), std::vector<int>{5});
    for (int step = 0; step < 3; ++step) Level()->Choose(DecisionResultType::True);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Document(), R"({"levelSaveDataAsIndex":{"0":1},"skinSaveIndex":0})");
    Manager()->CompleteLevel();
    Step(kFrame);
    EXPECT_FALSE(Manager()->HasAnyDecisionLevelActive());
    // Level 5 is listed but its entry is spent, and level 6 is not listed, so the count stays at 1
    // in both cases.
    StartMainLevel(5);
    EXPECT_EQ(offers, 1);
    StartMainLevel(6);
    EXPECT_EQ(offers, 1);
}

TEST_F(DecisionLevelsTest, AfterARestartOfTheGameTheCompletedCountMarksTheFirstOffersTaken) {
    // The document holds no list of offers taken, only the completed count. A count of 1 marks the
    // first entry of 5, 12, 30 as taken, so 5 is silent and 12 still offers.
    Build("5, 12,30", 2, R"({"levelSaveDataAsIndex":{"0":1},"skinSaveIndex":0})");
    EXPECT_EQ(Reveals(), std::vector<int>{5});
    StartMainLevel(5);
    EXPECT_EQ(offers, 0);
    StartMainLevel(12);
    EXPECT_EQ(offers, 1);
}

TEST_F(DecisionLevelsTest, ReachingALaterListedLevelFirstPlaysTheNextLevelAndTakesTheFirstEntry) {
    Build();
    // Entries are spent in list order, not by the level reached. The offer at 12 plays decision
    // level 0 and spends the entry 5, which leaves 12 free for another offer.
    PlayOfferAt(12);
    EXPECT_EQ(Reveals(), std::vector<int>{5});
    Play(1);
    EXPECT_EQ(offers, 2) << "the resumed level 12 offers the next decision level";
    // Level 5 has never been played here, but its entry went to the offer at 12, so no third offer
    // comes.
    StartMainLevel(5);
    EXPECT_EQ(offers, 2);
    // With one level completed the next one made is index 1, and its creation spends the second
    // entry, 12.
    Manager()->CreateDecisionLevel(false);
    ASSERT_TRUE(Level());
    EXPECT_EQ(Level()->initLevel, 1);
    EXPECT_EQ(Reveals(), (std::vector<int>{5, 12}));
}

TEST_F(DecisionLevelsTest, NoOfferOnceEveryLevelOfTheSetIsCompleted) {
    // Two completed levels spend the entries 5 and 12 but leave 30 free. That level 30 still
    // offers nothing is therefore due to the set having no level left, not to a spent entry.
    Build("5, 12,30", 2, R"({"levelSaveDataAsIndex":{"0":2},"skinSaveIndex":0})");
    StartMainLevel(30);
    EXPECT_EQ(offers, 0);
}

TEST_F(DecisionLevelsTest, AnOfferListThatIsNotOneOffersNothing) {
    Build("5,,12");
    EXPECT_TRUE(container->DisplayLevelDataList.empty());
    // 5 and 12 are the pieces that would read as numbers, so both are tried to show that no part
    // of the text was kept.
    StartMainLevel(5);
    StartMainLevel(12);
    EXPECT_EQ(offers, 0);
}

TEST_F(DecisionLevelsTest, APlayWithNoLevelLeftKeepsTheMainLevelPlaced) {
    // An empty set makes the creation fail. It has to find that out before it removes the main
    // level, or the player would be left with no level at all.
    Build("5", 0);
    PelliquinStudio::Scripts::LevelManager* levels = hub->LevelManager.Get();
    Engine::GameObject* main = Engine::GameObject::Create("MainLevel");
    auto* placed = main->AddComponent<PelliquinStudio::Scripts::LevelBehaviour>();
    levels->SetCurrentLevel(placed);
    Manager()->CreateDecisionLevel(false);
    EXPECT_FALSE(Manager()->HasAnyDecisionLevelActive());
    EXPECT_EQ(levels->CurrentLevel(), placed);
    EXPECT_TRUE(Engine::Log::Contains("there is no decision level 0 to play", Engine::LogType::Error));
}

// ---- the level's outcome

TEST_F(DecisionLevelsTest, TheCreatedLevelReplacesTheMainLevelUnderTheManager) {
    Build();
    PelliquinStudio::Scripts::LevelManager* levels = hub->LevelManager.Get();
    Engine::GameObject* main = Engine::GameObject::Create("MainLevel");
    levels->SetCurrentLevel(main->AddComponent<PelliquinStudio::Scripts::LevelBehaviour>());
    // Set before the creation, which must start the level at this step and not at 0.
    Manager()->latestStepIndex = 1;
    Manager()->CreateDecisionLevel(false);
    ScriptedDecisionLevel* level = Level();
    ASSERT_TRUE(level);
    // The main level is only marked at this point, so its pointer can still be asked within the
    // same frame.
    EXPECT_TRUE(main->IsDestroyPending());
    EXPECT_EQ(levels->CurrentLevel(), level);
    EXPECT_EQ(level->transform()->parent(), Manager()->transform());
    EXPECT_EQ(level->initCalls, 1);
    EXPECT_EQ(level->initSet, 0);
    EXPECT_EQ(level->initLevel, 0);
    EXPECT_EQ(level->currentStepIndex, 1);
    ASSERT_TRUE(level->GameplayHolder());
    EXPECT_TRUE(level->GameplayHolder()->activeSelf());
}

struct WrongChoiceCase {
    std::string name;
    int rightChoicesFirst;
    // Expected numbers of calls for each panel. In every case one of the two is 1 and the other 0.
    int failPanels;
    int gameOvers;
};
void PrintTo(const WrongChoiceCase& c, std::ostream* os) { *os << c.name; }

class WrongChoiceTest : public DecisionLevelsTest, public testing::WithParamInterface<WrongChoiceCase> {};

TEST_P(WrongChoiceTest, CallsForItsPanelATenthOfASecondLater) {
    Build();
    Manager()->CreateDecisionLevel(false);
    ASSERT_TRUE(Level());
    for (int i = 0; i < GetParam().rightChoicesFirst; ++i) Level()->Choose(DecisionResultType::True);
    Level()->Choose(DecisionResultType::False);
    // At 0.05 s the 0.1 s wait is still running and neither panel may have been called for. The
    // next 0.1 s brings the total to 0.15 s, past the wait.
    Play(0.05);
    EXPECT_EQ(failPanels + gameOvers, 0);
    Play(0.1);
    EXPECT_EQ(failPanels, GetParam().failPanels);
    EXPECT_EQ(gameOvers, GetParam().gameOvers);
    EXPECT_EQ(wins, 0);
}

// The three cases cover every step index of a three-step level: 0 ends the game, while 1 and 2
// offer to continue.
INSTANTIATE_TEST_SUITE_P(Steps, WrongChoiceTest,
                         testing::Values(WrongChoiceCase{"AtTheFirstStepGameOver", 0, 0, 1},
                                         WrongChoiceCase{"AtTheSecondStepTheFailPanel", 1, 1, 0},
                                         WrongChoiceCase{"AtTheLastStepTheFailPanel", 2, 1, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DecisionLevelsTest, AFailRoutineEndsWithItsLevel) {
    Build();
    Manager()->CreateDecisionLevel(false);
    Level()->Choose(DecisionResultType::True);
    Level()->Choose(DecisionResultType::False);
    // The restart falls inside the 0.1 s wait, so the routine's level is gone before it can call
    // for a panel. The 0.5 s that follow are long enough for a surviving routine to show itself.
    Manager()->RestartLevel();
    Play(0.5);
    EXPECT_EQ(failPanels + gameOvers, 0);
}

TEST_F(DecisionLevelsTest, ContinueGivesTheSameLevelASecondChance) {
    Build();
    Manager()->CreateDecisionLevel(false);
    ScriptedDecisionLevel* level = Level();
    level->Choose(DecisionResultType::True);
    level->Choose(DecisionResultType::False);
    Play(0.2);
    Manager()->ContinueLevel();
    // The same pointer shows that no new level was made, and the step stays at 1, the one that was
    // failed.
    EXPECT_EQ(Level(), level);
    EXPECT_EQ(level->secondChances, 1);
    EXPECT_EQ(level->currentStepIndex, 1);
}

TEST_F(DecisionLevelsTest, RestartDestroysTheLevelOnceAndStartsItAgainWithItsFirstSkin) {
    // The level starts with skin 2 stored. The test changes it to 4 during play, and the restart
    // must bring back 2, the skin from the level's start.
    Build("5", 2, R"({"levelSaveDataAsIndex":{"0":0},"skinSaveIndex":2})");
    Manager()->CreateDecisionLevel(false);
    ScriptedDecisionLevel* first = Level();
    first->Choose(DecisionResultType::True);
    Manager()->SaveSkinData(4);
    // Given a value other than 0 so that the restart has something to clear. If it were kept, the
    // new level would begin at step 1.
    Manager()->latestStepIndex = 1;
    Manager()->RestartLevel();
    ScriptedDecisionLevel* second = Level();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(LiveLevels(), 1u);
    EXPECT_EQ(second->currentStepIndex, 0);
    EXPECT_EQ(second->initLevel, 0);
    EXPECT_EQ(Manager()->SavedSkinDataIndex(), 2);
    EXPECT_EQ(hub->LevelManager.Get()->CurrentLevel(), second);
    // Marked objects are really destroyed in this frame. The count must stay at 1, and no error
    // about a release may be logged, as a second destruction of the first level would cause.
    Step(kFrame);
    EXPECT_EQ(LiveLevels(), 1u);
    EXPECT_FALSE(Engine::Log::Contains("Release", Engine::LogType::Error));
}

TEST_F(DecisionLevelsTest, CompletionLeavesTheModeAndResumesTheInterruptedMainLevel) {
    Build();
    PlayerData::CurrentLevelId(5);
    Manager()->CreateDecisionLevel(false);
    for (int step = 0; step < 3; ++step) Level()->Choose(DecisionResultType::True);
    Manager()->CompleteLevel();
    EXPECT_FALSE(Manager()->HasAnyDecisionLevelActive());
    EXPECT_EQ(Manager()->latestStepIndex, 0);
    Play(1);
    EXPECT_EQ(LiveLevels(), 0u);
    PelliquinStudio::Scripts::LevelBehaviour* resumed = hub->LevelManager.Get()->CurrentLevel();
    ASSERT_TRUE(resumed);
    // CurrentLevel returns the base type that main and decision levels share, so the cast is what
    // tells that a main level is back.
    EXPECT_FALSE(dynamic_cast<DecisionsLevelBase*>(resumed));
}

// ---- the events handler

TEST_F(DecisionLevelsTest, TheEventsHandlerLinksTheManagerToTheHubAndTheLanguage) {
    Build();
    PelliquinStudio::Scripts::EventManager* events = hub->EventManager.Get();
    int opened = 0;
    int languageChanges = 0;
    events->OnSpecialLevelOpened.Add([&] { ++opened; });
    Manager()->OnLanguageChanged.Add([&] { ++languageChanges; });
    Manager()->CreateDecisionLevel(false);
    ASSERT_TRUE(Level());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Level()->GameplayHolder()->activeSelf()) << "hidden by the hub's signal, shown again by the creation";
    // The hub's signals are raised directly, without opening a home page, to test the link alone:
    // the first hides the gameplay holder and the closing signal shows it again.
    events->OnShowHomePagePanel.Raise();
    EXPECT_FALSE(Level()->GameplayHolder()->activeSelf());
    events->OnSpecialLevelClosed.Raise();
    EXPECT_TRUE(Level()->GameplayHolder()->activeSelf());
    hub->LocalizationManager.Get()->ChangeLanguage("tr");
    EXPECT_EQ(languageChanges, 1);
}

// ---- analytics

TEST_F(DecisionLevelsTest, TheModesEventsCarryTheLevelAndStep) {
    Build();
    StartMainLevel(5);
    Manager()->CreateDecisionLevel(false);
    Manager()->OnSendOfferPopupClickEvent.Raise(DecisionLevelsManager::kPopupClickEvent);
    Level()->Choose(DecisionResultType::True);
    Level()->Choose(DecisionResultType::False);
    Manager()->OnSendRewardedClickEvent.Raise(DecisionLevelsManager::kRewardedContinueClickEvent);
    // No time is played since the wrong choice, so the fail routine is still waiting and the level
    // still stands at step 1. Rewarded passes that step, and the next True answers step 2, the
    // last.
    Level()->Choose(DecisionResultType::Rewarded);
    Level()->Choose(DecisionResultType::True);
    Manager()->CompleteLevel();
    // Raised after completion, when the completed count has gone from 0 to 1. That is why this
    // event carries level index 1 while the earlier ones carry 0.
    Manager()->OnSendCompleteLevelEvent.Raise(DecisionLevelsManager::kCompleteEvent);

    using AdsTesting::Param;
    using OrvendellGames::Utilities::AnalyticsValue;
    auto popup = Sent("AnimalLevelPopupClick");
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(Param(popup[0], "CurrentAnimalLevelIndex"), AnalyticsValue(0));
    auto results = Sent("AnimalLevelDecisionResult");
    // Has to stop the test on another size, since the loop below indexes the results by the
    // expected list.
    ASSERT_EQ(results.size(), 4u);
    // Step index and result of each choice. Index 1 appears twice, because the wrong choice does
    // not move the step and Rewarded then answers it again.
    const std::vector<std::pair<int, std::string>> expected{{0, "True"}, {1, "False"}, {1, "Rewarded"}, {2, "True"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Param(results[i], "CurrentAnimalLevelIndex"), AnalyticsValue(0)) << i;
        EXPECT_EQ(Param(results[i], "CurrentAnimalLevelStepIndex"), AnalyticsValue(expected[i].first)) << i;
        EXPECT_EQ(Param(results[i], "DecisionButtonType"), AnalyticsValue(expected[i].second)) << i;
    }
    auto continued = Sent("AnimalLevelRewardedContinueClick");
    ASSERT_EQ(continued.size(), 1u);
    EXPECT_EQ(Param(continued[0], "CurrentAnimalLevelStepIndex"), AnalyticsValue(1));
    auto complete = Sent("AnimalLevelComplete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(Param(complete[0], "CurrentAnimalLevelIndex"), AnalyticsValue(1));
    EXPECT_TRUE(Engine::Log::Contains("name AnimalLevelComplete dict CurrentAnimalLevelIndex 1"));
}

// ---- the panels

// The panels from their shipped templates, and the ads module on the simulated mediation
// service with a rewarded video loaded at once.
class DecisionPanelsTest : public DecisionLevelsTest {
protected:
    void SetUp() override {
        DecisionLevelsTest::SetUp();
        // The returned settings stay in use by the service, so a test can decide just before
        // pressing the button whether the video gives its reward.
        settings = StartAdsOnTheSimulatedService();
    }
    DecisionLevelsCanvasController* Panels() const { return Manager()->CanvasController(); }
    // A wrong choice after `rightFirst` right ones, and the 0.1 s until its panel.
    void FailAfter(int rightFirst) {
        Manager()->CreateDecisionLevel(false);
        ASSERT_TRUE(Level());
        for (int i = 0; i < rightFirst; ++i) Level()->Choose(DecisionResultType::True);
        Level()->Choose(DecisionResultType::False);
        Play(0.15);
    }
    // Asks for activity in the hierarchy, so an active button under a hidden parent counts as
    // hidden. A null component also counts as not shown.
    static bool Shown(const Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static std::string TextOf(const Engine::Ref<Engine::Text>& t) { return t ? t.Get()->text : "<none>"; }

    OrvendellGames::ZelvarModule::DummyMediationServiceConfig* settings = nullptr;
};

// Uses the plain fixture and no Build, since only the templates are inspected and no panel is
// opened.
TEST_F(DecisionLevelsTest, TheShippedPanelTemplatesCarryTheirPanelsWithEveryReferenceSet) {
    auto shipped = Engine::Resources::LoadConfig<DecisionLevelsContainerData>();
    ASSERT_TRUE(shipped);
    // Passes null on for an unset template, so the lookups below end in the ASSERT and not in a
    // null access. The panel component must sit on the template's root object.
    auto root = [](const std::shared_ptr<Engine::Prefab>& p) { return p ? p->Root() : nullptr; };
    auto* offer = root(shipped->DecisionLevelsOfferPanel()) ? root(shipped->DecisionLevelsOfferPanel())->GetComponent<DecisionLevelsOfferPanel>() : nullptr;
    auto* fail = root(shipped->DecisionLevelsFailPanel()) ? root(shipped->DecisionLevelsFailPanel())->GetComponent<DecisionLevelsFailPanel>() : nullptr;
    auto* over = root(shipped->DecisionLevelsGameOverPanel()) ? root(shipped->DecisionLevelsGameOverPanel())->GetComponent<DecisionLevelsGameOverPanel>() : nullptr;
    auto* win = root(shipped->DecisionLevelsWinPanel()) ? root(shipped->DecisionLevelsWinPanel())->GetComponent<DecisionLevelsWinPanel>() : nullptr;
    auto* sweep = root(shipped->TransitionPanel()) ? root(shipped->TransitionPanel())->GetComponent<TransitionPanel>() : nullptr;
    ASSERT_TRUE(offer && fail && over && win && sweep);
    EXPECT_TRUE(offer->container && offer->playButton && offer->playButtonText && offer->animalLevelText && offer->shine);
    EXPECT_TRUE(fail->headerText && fail->rewardedButtonText && fail->restartText && fail->timerText && fail->rewardedButton &&
                fail->restartButton && fail->timerFillImage && fail->timerBackgroundImage);
    EXPECT_TRUE(over->gameOverText);
    EXPECT_TRUE(win->headerText && win->nextButtonText && win->nextButton);
    EXPECT_TRUE(sweep->targetTransform && sweep->transitionImage);
    EXPECT_FALSE(Engine::Log::Contains("Prefab", Engine::LogType::Error));
}

TEST_F(DecisionPanelsTest, TheOfferShowsOnTheHudOnceAndPlayStartsTheLevelWithoutTheMainHud) {
    Build();
    StartMainLevel(5);
    DecisionLevelsOfferPanel* offer = Panels()->CurrentDecisionLevelOfferPanel();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->transform()->parent(), Panels()->hudCanvas.Get()->transform());
    EXPECT_EQ(TextOf(offer->animalLevelText), "Help the animal make the right choices!");
    EXPECT_EQ(TextOf(offer->playButtonText), "Let's Play");
    // Called while the first offer is open. The old panel may still be found until the frame ends,
    // so the count leaves out those marked for destruction.
    Manager()->CreateOfferPanel();
    size_t open = 0;
    for (auto* panel : Engine::World::Get().FindObjectsOfType<DecisionLevelsOfferPanel>())
        if (!panel->gameObject()->IsDestroyPending()) ++open;
    EXPECT_EQ(open, 1u) << "a second offer replaces the first";
    // Fetched again because the earlier pointer belongs to the replaced offer.
    offer = Panels()->CurrentDecisionLevelOfferPanel();
    offer->playButton.Get()->onClick.Invoke();
    EXPECT_FALSE(Panels()->CurrentDecisionLevelOfferPanel());
    EXPECT_TRUE(Manager()->HasAnyDecisionLevelActive());
    auto* hud = PelliquinStudio::Scripts::InGamePanel::Of(hub);
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->_normalLevelUIContainer.Get()->activeSelf());
    EXPECT_EQ(Sent("AnimalLevelPopupClick").size(), 1u);
}

TEST_F(DecisionPanelsTest, PlayWithNoLevelToMakeRemovesTheOfferAndKeepsTheMainHud) {
    Build("5", 0);
    // Called for directly, since the check at a level start makes no offer when the set has no
    // level left.
    Manager()->CreateOfferPanel();
    DecisionLevelsOfferPanel* offer = Panels()->CurrentDecisionLevelOfferPanel();
    ASSERT_TRUE(offer);
    offer->playButton.Get()->onClick.Invoke();
    EXPECT_FALSE(Panels()->CurrentDecisionLevelOfferPanel());
    EXPECT_TRUE(PelliquinStudio::Scripts::InGamePanel::Of(hub)->_normalLevelUIContainer.Get()->activeSelf());
    // The click is reported only when a level was really made, so this failed play leaves no
    // event.
    EXPECT_TRUE(Sent("AnimalLevelPopupClick").empty());
}

TEST_F(DecisionPanelsTest, TheFailPanelCountsDownAndLeavesOnlyRestart) {
    Build();
    FailAfter(1);
    DecisionLevelsFailPanel* fail = Panels()->CurrentDecisionLevelFailPanel();
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->timerStartValue, 10);
    EXPECT_EQ(TextOf(fail->rewardedButtonText), "Save him!") << "the second step asks to save him";
    EXPECT_EQ(TextOf(fail->timerText), "10");
    EXPECT_FALSE(Shown(fail->restartButton.Get()));
    // About 0.05 s of the panel's time is already over. 0.05 + 2.9 = 2.95 s is just before the
    // restart button appears at 3 s, and 0.2 s more gives 3.15 s. Another 7.0 s makes 10.15 s,
    // still under 10.25 s, and the last 0.2 s reaches 10.35 s, past the end of the countdown.
    Play(2.9);
    EXPECT_FALSE(Shown(fail->restartButton.Get()));
    Play(0.2);
    EXPECT_TRUE(Shown(fail->restartButton.Get()));
    EXPECT_TRUE(Shown(fail->rewardedButton.Get()));
    Play(7.0);
    EXPECT_TRUE(Shown(fail->rewardedButton.Get())) << "10 s plus the timer's 0.25 s entry";
    Play(0.2);
    EXPECT_EQ(TextOf(fail->timerText), "0");
    EXPECT_FALSE(Shown(fail->rewardedButton.Get()));
    EXPECT_FALSE(Shown(fail->timerBackgroundImage.Get()));
    fail->restartButton.Get()->onClick.Invoke();
    EXPECT_EQ(Level()->currentStepIndex, 0);
    Step(kFrame);
    EXPECT_FALSE(Panels()->CurrentDecisionLevelFailPanel());
}

TEST_F(DecisionPanelsTest, AWatchedContinueVideoGivesTheStepASecondChanceAndThenSendsItsEvent) {
    Build();
    FailAfter(2);
    DecisionLevelsFailPanel* fail = Panels()->CurrentDecisionLevelFailPanel();
    ASSERT_TRUE(fail);
    ScriptedDecisionLevel* level = Level();
    // Set before the click, because the simulated video decides on its reward with these settings.
    // The 0.5 s played afterwards let it finish.
    settings->GiveRewardAfterRewardedVideo = true;
    fail->rewardedButton.Get()->onClick.Invoke();
    Play(0.5);
    EXPECT_FALSE(Panels()->CurrentDecisionLevelFailPanel());
    EXPECT_EQ(Level(), level);
    EXPECT_EQ(level->secondChances, 1);
    auto sent = Sent("AnimalLevelRewardedContinueClick");
    ASSERT_EQ(sent.size(), 1u);
    // FailAfter(2) fails the third step, so the event must carry index 2. It shows that the second
    // chance has not moved the step.
    EXPECT_EQ(AdsTesting::Param(sent[0], "CurrentAnimalLevelStepIndex"), OrvendellGames::Utilities::AnalyticsValue(2));
}

TEST_F(DecisionPanelsTest, AVideoNotWatchedLeavesTheFailPanelAsItWas) {
    Build();
    FailAfter(1);
    DecisionLevelsFailPanel* fail = Panels()->CurrentDecisionLevelFailPanel();
    ASSERT_TRUE(fail);
    settings->GiveRewardAfterRewardedVideo = false;
    fail->rewardedButton.Get()->onClick.Invoke();
    Play(0.5);
    // The same pointer means that the panel stayed open and was not built again, so the player can
    // still choose between video and restart.
    EXPECT_EQ(Panels()->CurrentDecisionLevelFailPanel(), fail);
    EXPECT_EQ(Level()->secondChances, 0);
    EXPECT_TRUE(Sent("AnimalLevelRewardedContinueClick").empty());
}

TEST_F(DecisionPanelsTest, TheGameOverBannerRestartsTheLevelByItself) {
    Build();
    FailAfter(0);
    DecisionLevelsGameOverPanel* over = Panels()->CurrentDecisionLevelsGameOverPanel();
    ASSERT_TRUE(over);
    EXPECT_FALSE(Panels()->CurrentDecisionLevelFailPanel());
    EXPECT_EQ(TextOf(over->gameOverText), "Game Over");
    ScriptedDecisionLevel* first = Level();
    // The banner's delay lies between two spans of 0.75 s. With about 0.05 s already gone, the
    // first Play ends roughly 0.05 s before the restart and the second about 0.15 s after it.
    // Taking the delay from the panel keeps the test valid when the template changes.
    const double rest = 0.75 + over->delayToAutoDispose + 0.75;
    Play(rest - 0.1);
    EXPECT_EQ(Level(), first);
    Play(0.2);
    ASSERT_TRUE(Level());
    EXPECT_NE(Level(), first);
    EXPECT_EQ(Level()->currentStepIndex, 0);
    EXPECT_FALSE(Panels()->CurrentDecisionLevelsGameOverPanel());
}

TEST_F(DecisionPanelsTest, NextOnTheWinPanelLeavesTheModeOnceAndHidesItself) {
    Build();
    Manager()->CreateDecisionLevel(false);
    for (int step = 0; step < 3; ++step) Level()->Choose(DecisionResultType::True);
    DecisionLevelsWinPanel* win = Panels()->CurrentDecisionLevelWinPanel();
    ASSERT_TRUE(win);
    EXPECT_EQ(TextOf(win->headerText), "Well done!");
    win->nextButton.Get()->onClick.Invoke();
    EXPECT_FALSE(win->nextButton.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(Manager()->HasAnyDecisionLevelActive());
    EXPECT_FALSE(Panels()->CurrentDecisionLevelWinPanel());
    // No frame has passed, so the closed panel's button can still be pressed. The second press
    // must not leave the mode or send the completion event again.
    win->nextButton.Get()->onClick.Invoke();
    EXPECT_EQ(Sent("AnimalLevelComplete").size(), 1u);
    auto* hud = PelliquinStudio::Scripts::InGamePanel::Of(hub);
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->_normalLevelUIContainer.Get()->activeSelf());
}

TEST_F(DecisionPanelsTest, PanelTextsFollowTheLanguage) {
    Build();
    FailAfter(2);
    DecisionLevelsFailPanel* fail = Panels()->CurrentDecisionLevelFailPanel();
    ASSERT_TRUE(fail);
    EXPECT_EQ(TextOf(fail->rewardedButtonText), "Save her!");
    // The panel is already open at this point, so its texts have to change in place and not only
    // when a panel is next created.
    hub->LocalizationManager.Get()->ChangeLanguage("tr");
    EXPECT_EQ(TextOf(fail->restartText), "Yeniden Başla");
    EXPECT_EQ(TextOf(fail->headerText), "Devam edilsin mi?");
}

}  // namespace
