/*
 * Checks how SpecialLevelManager keeps chapter progress as a single JSON text in
 * PlayerData::SpecialLevelDatas. A test builds a chapters asset in memory, may plant a stored
 * text, and then runs Initialize, which reads, repairs and opens the entries. The text must be
 * planted and the asset set before that call. Results are mostly judged by comparing the whole
 * text, so member order, spacing and number format all matter. The last tests leave the stored
 * document aside and cover the selection signal, the shipped chapters asset and the separate
 * SpecialLevelChapter record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/SpecialLevelChapter.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using Data::SpecialLevelLoadData;

// One entry as the document writes it: open, position, order id, completed, chapter.
struct Entry {
    // Entries are written as positional braces, so field order matters: {true, 3, 2, true, 3} is
    // open, at position 3, order id 2, completed, chapter 3. Swapping the two bools or any of the
    // ints would still compile.
    bool open;
    int position;
    int orderId;
    bool completed;
    int chapter;
};
// Builds the expected text by hand instead of using the game's own writer, so a change in the
// stored format shows up as a failure. The output has no whitespace, and its members stand in the
// order the store writes them.
std::string Document(const std::vector<Entry>& entries) {
    std::string items;
    for (const Entry& e : entries) {
        // Each entry appends some text, so an empty string can only mean the first entry, which
        // takes no comma before it.
        if (!items.empty()) items += ",";
        items += std::string(R"({"IsUnlock":)") + (e.open ? "true" : "false") + R"(,"PlayerCurrentIndexInChapter":)" +
                 std::to_string(e.position) + R"(,"OrderId":)" + std::to_string(e.orderId) + R"(,"IsCompleted":)" +
                 (e.completed ? "true" : "false") + R"(,"ChapterId":)" + std::to_string(e.chapter) + "}";
    }
    return R"({"newSpecialLevelLoadDatas":[)" + items + "]}";
}

// Three chapters opened at position 0: entry i is chapter i + 1.
const std::string kFreshThree = Document({{true, 0, 0, false, 1}, {true, 0, 1, false, 2}, {true, 0, 2, false, 3}});

// Tests here rely on starting without a stored text: the first-start test plants none and expects
// a fresh seed.
class SpecialLevelStoreTest : public GameTesting::GameFixture {
protected:
    // A store over `chapters` chapters (entry i: order id i, chapter i + 1, closed, position 0).
    SpecialLevelManager* MakeStore(int chapters = 3) {
        auto asset = std::make_shared<Data::SpecialLevelsAsset>();
        for (int i = 0; i < chapters; ++i) {
            Data::SpeciaLevelDataContainer container;
            // Order ids count from 0 and chapter ids from 1, so a store that mixed up the two
            // would write a visibly different document.
            container.specialLevelLoadDatas = {false, 0, i, false, i + 1};
            container.HeaderText = "Chapter " + std::to_string(i + 1);
            asset->SpeciaLevelDataContainers.push_back(container);
        }
        auto* store = Engine::GameObject::Create("SpecialLevels")->AddComponent<SpecialLevelManager>();
        // The asset has to be in place before Initialize; a start without one logs an error and
        // leaves the stored text as it is.
        store->_specialLevelAsset = asset;
        return store;
    }
    // Any stored text a test needs must be planted before this call, because the start reads it
    // and may already rewrite it.
    SpecialLevelManager* StartStore(int chapters = 3) {
        SpecialLevelManager* store = MakeStore(chapters);
        store->Initialize(nullptr);
        return store;
    }
};

// The asset's entries are closed while the expected ones are open, so this shows that the start
// itself opens chapters and does not merely copy the asset.
TEST_F(SpecialLevelStoreTest, AFirstStartSeedsEveryChapterOpenInTheCompactDocument) {
    StartStore();
    EXPECT_EQ(PlayerData::SpecialLevelDatas(), kFreshThree);
}

// A change from a fresh start, and the document's exact text after it.
struct ChangeCase {
    // Becomes the test's name suffix through the generator at the end of the suite, so it may hold
    // only letters, digits and underscores and must be unique within the suite.
    std::string name;
    std::function<void(SpecialLevelManager&)> change;
    std::string expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of a dump of the object's bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Returns a copy, so the caller holds a snapshot that later reads of the store do not refresh. The
// id is the entry's place in the list, and `at` throws when the list is too short.
SpecialLevelLoadData EntryOf(const SpecialLevelManager& store, size_t id) { return store.GetDataContainer().newSpecialLevelLoadDatas.at(id); }

class DocumentAfterChangeTest : public SpecialLevelStoreTest, public testing::WithParamInterface<ChangeCase> {};

// Each change starts from kFreshThree, so an expected text differing from it shows exactly what
// the change wrote, and an equal one shows that nothing was altered.
TEST_P(DocumentAfterChangeTest, WritesTheWholeDocumentAgain) {
    SpecialLevelManager* store = StartStore();
    GetParam().change(*store);
    EXPECT_EQ(PlayerData::SpecialLevelDatas(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DocumentAfterChangeTest,
    testing::Values(
        ChangeCase{"PositionOfTheSecondChapter",
                   [](SpecialLevelManager& s) {
                       auto e = EntryOf(s, 1);
                       // Entry 1 has order id 1 and chapter 2, so only the second element moves,
                       // from {true, 0, 1, false, 2} to {true, 1, 1, false, 2}.
                       s.ModifyIndexInChapter(e, 1);
                   },
                   Document({{true, 0, 0, false, 1}, {true, 1, 1, false, 2}, {true, 0, 2, false, 3}})},
        ChangeCase{"ThirdChapterCompleted",
                   [](SpecialLevelManager& s) {
                       auto e = EntryOf(s, 2);
                       s.ModifyIndexInChapter(e, 3);
                       // Read again after the position was saved: a save replaces the stored entry
                       // with the one passed in, so a snapshot still at position 0 could undo the
                       // 3 just written.
                       auto again = EntryOf(s, 2);
                       s.ModifyIsCompleted(again);
                   },
                   Document({{true, 0, 0, false, 1}, {true, 0, 1, false, 2}, {true, 3, 2, true, 3}})},
        ChangeCase{"AnOpenEntryOpenedAgainIsRewrittenUnchanged",
                   [](SpecialLevelManager& s) {
                       auto e = EntryOf(s, 0);
                       s.ModifyUnlock(e);
                   },
                   kFreshThree},
        ChangeCase{"AnEntryWhoseOrderIdMatchesNoneChangesNothing",
                   [](SpecialLevelManager& s) {
                       // The fresh document holds order ids 0 to 2, so 7 matches no entry. The
                       // other values also differ from every stored entry, so a wrongly appended
                       // or overwritten entry would show.
                       SpecialLevelLoadData stranger{true, 2, 7, true, 9};
                       s.ModifyIsCompleted(stranger);
                   },
                   kFreshThree},
        ChangeCase{"ACallerChangesReachTheStoreOnlyThroughTheWriters",
                   [](SpecialLevelManager& s) {
                       // `auto` makes a copy, so the flag set on the next line stays in this local
                       // document and the stored text is not touched.
                       auto document = s.GetDataContainer();
                       document.newSpecialLevelLoadDatas[0].IsCompleted = true;
                   },
                   kFreshThree}),
    [](const auto& info) { return info.param.name; });

// Saving matches entries by order id, not by place in the list, so two entries sharing order id 0
// are both overwritten by one save. Order ids therefore have to be unique for chapters to keep
// separate progress.
TEST_F(SpecialLevelStoreTest, SavingAnEntryReplacesEveryStoredEntryWithItsOrderId) {
    PlayerData::SpecialLevelDatas(Document({{false, 0, 0, false, 1}, {false, 0, 0, false, 2}, {true, 0, 2, false, 3}}));
    // Chapter 2 ends up in both places because the start goes through the entries as read before
    // its first save. Saving the first puts chapter 1 in both places, then the second, still held
    // as chapter 2, replaces both.
    SpecialLevelManager* store = StartStore();
    // Opening saves entry by entry: the second entry, saved last, stands in both places.
    EXPECT_EQ(PlayerData::SpecialLevelDatas(), Document({{true, 0, 0, false, 2}, {true, 0, 0, false, 2}, {true, 0, 2, false, 3}}));
    // Carries order id 0 and chapter 1, although the text now holds chapter 2 twice. The save
    // writes the whole entry, so both places get chapter 1 as well as position 2.
    SpecialLevelLoadData first{true, 0, 0, false, 1};
    store->ModifyIndexInChapter(first, 2);
    EXPECT_EQ(PlayerData::SpecialLevelDatas(), Document({{true, 2, 0, false, 1}, {true, 2, 0, false, 1}, {true, 0, 2, false, 3}}));
}

// What a start makes of the stored text, with three chapters in the asset.
struct StartCase {
    std::string name;
    // When empty, the test plants nothing and the start meets whatever the fixture left in the
    // player data.
    std::string stored;
    std::string expected;
    std::string logged;  // a line the start writes, when it must
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartFromStoredTest : public SpecialLevelStoreTest, public testing::WithParamInterface<StartCase> {};

// Runs one start per case over the stored text and compares the complete result, so entries that
// should have been kept are checked along with those added or opened.
TEST_P(StartFromStoredTest, LeavesEveryChapterOpenAndNoProgressLost) {
    if (!GetParam().stored.empty()) PlayerData::SpecialLevelDatas(GetParam().stored);
    StartStore();
    EXPECT_EQ(PlayerData::SpecialLevelDatas(), GetParam().expected);
    // An empty `logged` skips this check altogether; such a case does not claim that the start
    // stayed silent.
    if (!GetParam().logged.empty()) {
        EXPECT_TRUE(Engine::Log::Contains(GetParam().logged)) << GetParam().logged;
    }
}

// Text that cannot be parsed into the expected shape is replaced by a full seed with an error
// logged. Readable text is kept and completed instead: one stored entry against three chapters
// gets two appended, hence "2 new chapters added", while a fourth entry beyond the asset's three
// stays. Closed entries are opened without touching their position or completion.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartFromStoredTest,
    testing::Values(
        StartCase{"Absent", "", kFreshThree, ""},
        StartCase{"ASecondStartKeepsPositionsAndCompletionAndOpensAgain",
                  Document({{false, 2, 0, false, 1}, {false, 3, 1, true, 2}, {true, 1, 2, false, 3}}),
                  Document({{true, 2, 0, false, 1}, {true, 3, 1, true, 2}, {true, 1, 2, false, 3}}), ""},
        StartCase{"UnreadableTextIsSeededAgain", "{\"newSpecialLevelLoadDatas\":[{", kFreshThree,
                  "SpecialLevelDatas could not be read"},
        StartCase{"ATextThatIsNoObjectIsSeededAgain", "[1,2]", kFreshThree, "SpecialLevelDatas could not be read"},
        StartCase{"AMemberOfTheWrongTypeIsSeededAgain", R"({"newSpecialLevelLoadDatas":[{"IsUnlock":"yes"}]})", kFreshThree,
                  "SpecialLevelDatas could not be read"},
        StartCase{"UnknownMembersAreIgnoredAndMissingOnesReadAsZero",
                  R"({"newSpecialLevelLoadDatas":[{"OrderId":0,"ChapterId":1,"Stars":3},{"OrderId":1,"ChapterId":2},{"OrderId":2,"ChapterId":3,"IsCompleted":true}]})",
                  Document({{true, 0, 0, false, 1}, {true, 0, 1, false, 2}, {true, 0, 2, true, 3}}), ""},
        StartCase{"ChaptersAnUpdateAddedAreAppended", Document({{true, 3, 0, true, 1}}),
                  Document({{true, 3, 0, true, 1}, {true, 0, 1, false, 2}, {true, 0, 2, false, 3}}), "2 new chapters added"},
        StartCase{"AnEmptyListGetsEveryChapter", R"({"newSpecialLevelLoadDatas":[]})", kFreshThree, "3 new chapters added"},
        StartCase{"MoreEntriesThanChaptersAreKept",
                  Document({{true, 1, 0, false, 1}, {true, 0, 1, false, 2}, {true, 0, 2, false, 3}, {true, 2, 3, false, 4}}),
                  Document({{true, 1, 0, false, 1}, {true, 0, 1, false, 2}, {true, 0, 2, false, 3}, {true, 2, 3, false, 4}}), ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(SpecialLevelStoreTest, ReadersAnswerEntryByEntryAndLogAnIdOutsideTheDocument) {
    // Chapter ids 4 and 5 differ from the asset's 1 and 2, so the answers below can only come from
    // the stored document.
    PlayerData::SpecialLevelDatas(Document({{true, 1, 0, false, 4}, {true, 3, 1, true, 5}}));
    SpecialLevelManager* store = StartStore(2);
    EXPECT_EQ(store->GetIndexInChapter(0), 1);
    EXPECT_EQ(store->GetChapterId(1), 5);
    EXPECT_TRUE(store->GetIsComplete(1));
    EXPECT_TRUE(store->GetIsUnlock(0));
    EXPECT_TRUE(store->IsAnySpecialLevelUncompleted());
    // Asserted, not just expected, because the next line indexes the first element. Only entry 0
    // remains, as entry 1 is completed.
    ASSERT_EQ(store->GetUnCompletedSpecialLevels().size(), 1u);
    EXPECT_EQ(store->GetUnCompletedSpecialLevels()[0].ChapterId, 4);

    // Drops earlier log lines, so the match below can only come from the reads in the loop.
    Engine::Log::ClearCaptured();
    // With two entries the valid ids are 0 and 1: -1 and 2 sit just outside either end, and 1000
    // lies far beyond. Outside the list the readers answer false or 0 instead of failing.
    for (int id : {-1, 2, 1000}) {
        EXPECT_FALSE(store->GetIsComplete(id)) << id;
        EXPECT_FALSE(store->GetIsUnlock(id)) << id;
        EXPECT_EQ(store->GetIndexInChapter(id), 0) << id;
        EXPECT_EQ(store->GetChapterId(id), 0) << id;
    }
    EXPECT_TRUE(Engine::Log::Contains("no chapter entry 1000", Engine::LogType::Error));
}

TEST_F(SpecialLevelStoreTest, ADocumentSpoiledAfterTheStartIsNeitherReadNorOverwritten) {
    SpecialLevelManager* store = StartStore();
    // Taken while the text can still be read, so the later write has a real entry to pass.
    auto entry = EntryOf(*store, 0);
    PlayerData::SpecialLevelDatas("not a document");
    // All three chapters were uncompleted a moment ago; with an unreadable text the answer falls
    // to false, the same as when none is left.
    EXPECT_FALSE(store->IsAnySpecialLevelUncompleted());
    // The write is dropped because saving needs a readable document to place the entry in. The
    // spoiled text stays until a start replaces it.
    store->ModifyIndexInChapter(entry, 1);
    EXPECT_EQ(PlayerData::SpecialLevelDatas(), "not a document") << "the next start seeds it again";
    EXPECT_TRUE(Engine::Log::Contains("SpecialLevelDatas could not be read", Engine::LogType::Error));
}

TEST_F(SpecialLevelStoreTest, WithoutAChaptersAssetTheDocumentIsLeftAlone) {
    PlayerData::SpecialLevelDatas(Document({{false, 1, 0, false, 1}}));
    // Made by hand because MakeStore would attach an asset. The planted entry is closed and must
    // stay so, which shows that the start stops before its opening step too.
    auto* store = Engine::GameObject::Create("SpecialLevels")->AddComponent<SpecialLevelManager>();
    store->Initialize(nullptr);
    EXPECT_EQ(PlayerData::SpecialLevelDatas(), Document({{false, 1, 0, false, 1}}));
    EXPECT_TRUE(Engine::Log::Contains("no chapters asset", Engine::LogType::Error));
}

TEST_F(SpecialLevelStoreTest, TheSelectionSignalCarriesTheEntryIdToItsListeners) {
    SpecialLevelManager* store = StartStore();
    store->SpecialLevelSelected(2);  // nobody listens: nothing happens
    std::vector<int> heard;
    // The listener is added after id 2 was sent and must hear only 1, so earlier selections are
    // not replayed.
    store->OnSpecialLevelSelected.Add([&](int id) { heard.push_back(id); });
    store->SpecialLevelSelected(1);
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST_F(SpecialLevelStoreTest, TheShippedChaptersAreThreeOfThreeLevelsEachWithTheirPictures) {
    auto asset = Engine::Resources::Load<Data::SpecialLevelsAsset>("SpecialLevels/Chapters");
    ASSERT_TRUE(asset);
    // Three is a lower bound: added chapters pass as long as they meet the same rules in the loop
    // below.
    ASSERT_GE(asset->SpeciaLevelDataContainers.size(), 3u);
    for (size_t i = 0; i < asset->SpeciaLevelDataContainers.size(); ++i) {
        const auto& chapter = asset->SpeciaLevelDataContainers[i];
        const int id = chapter.specialLevelLoadDatas.ChapterId;
        // Order ids must run 0, 1, 2 and so on in list order, since the position in the list
        // serves as the lookup key.
        EXPECT_EQ(chapter.specialLevelLoadDatas.OrderId, static_cast<int>(i)) << "cards find their chapter by position";
        ASSERT_EQ(chapter.SpecialLevelDatas.size(), 3u) << chapter.HeaderText;
        // Level names combine the chapter's own id with a number counted from 1: the second level
        // of chapter 1 must be "SP1_LV2".
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(chapter.SpecialLevelDatas[static_cast<size_t>(n)].SpecialLevels,
                      "SP" + std::to_string(id) + "_LV" + std::to_string(n + 1));
        // Collects pointers to the chapter's pictures so one loop can require that each is set;
        // the header text in the message tells which chapter lacks one.
        for (const auto* picture : {&chapter.ActiveButtonImage, &chapter.InactiveButtonImage, &chapter.CharacterSprite,
                                    &chapter.InactiveCharacterSprite, &chapter.OfferCharacterSprite,
                                    &chapter.OfferInactiveCharacterSprite, &chapter.IconSprite})
            EXPECT_TRUE(*picture) << chapter.HeaderText;
        EXPECT_FALSE(chapter.HeaderText.empty());
    }
}

// The decision-level chapter record counts its completed levels under its own key.
TEST_F(SpecialLevelStoreTest, AChapterRecordIsCompletedOnceItsCountReachesItsLevels) {
    SpecialLevelChapter chapter;
    // The prompt is the prefix of the saved key, giving "FarmCompletedLevelNumber". Two chapters
    // with the same prompt would share one count.
    chapter.chapterPrompt = "Farm";
    chapter.specialLevelids = {"a", "b", "c"};
    EXPECT_EQ(chapter.CompletedLevelNumber(), 0);
    EXPECT_FALSE(chapter.IsCompleted());
    // Called with an argument the method stores the count, without one it reads it. Three equals
    // the number of level ids above, which is what turns IsCompleted true.
    chapter.CompletedLevelNumber(3);
    // Read straight from the preferences to fix the key's spelling; a renamed key would lose the
    // counts already saved.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("FarmCompletedLevelNumber", 0), 3);
    EXPECT_TRUE(chapter.IsCompleted());
    EXPECT_TRUE(Engine::Log::Contains("Farm CompletedLevelNumber setted to: 3 CompletedLevelNumber 3"));
    chapter.IsUnlocked(true);
    EXPECT_TRUE(chapter.IsUnlocked());
}

}  // namespace
