/*
 * Checks the inventory module through its static API against what it owns, the events it raises
 * and the record it saves. Most single-run behavior is in a table: each case optionally writes an
 * earlier record, starts the module, replays a list of calls and compares the three results. The
 * separate tests below cover what a table row cannot express, such as calls before the module is
 * ready, the moment of saving, damaged records and a store supplied by the caller. A saved record
 * and the initial inventory must be set before the start, since the start reads both.
 */
#include <climits>
#include <optional>

#include "engine/storage/PlayerPrefs.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "tests/publisher/inventory/InventoryFixture.h"

namespace InventoryTesting {
namespace {

// One call of the static API, or an app restart.
struct Call {
    // Restart uses neither id nor quantity.
    enum Kind { Add, Remove, Set, Restart } kind;
    std::string id;
    int32_t quantity = 0;
};

// A run: what an earlier run saved, the configured initial inventory, the calls after the start,
// and what the inventory then owns, raised and saved.
struct InventoryCase {
    // Lets the test framework print a failing case by its name instead of as raw bytes.
    friend void PrintTo(const InventoryCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    // Empty means that nothing was ever saved, which is a first start. That differs from a record
    // whose flag is false, which has items but has not yet received the initial inventory.
    std::optional<InventoryPayload> saved;
    std::vector<InventoryEntry> initial;
    std::vector<Call> steps;
    std::vector<InventoryEntry> owned;  // GetEntries, in order
    // Collected over the whole run, including across a Restart, because the fixture's list is not
    // cleared.
    std::vector<Change> changes;
    std::optional<InventoryPayload> stored;  // the store's record at the end
    std::string logged;                      // a line the run writes, when there is one to check
};

class InventoryTable : public InventoryFixture, public testing::WithParamInterface<InventoryCase> {};

// The saved record goes in first and initial is set before Start, because Start copies initial
// into the configuration and then loads the record.
TEST_P(InventoryTable, OwnsRaisesAndSaves) {
    const InventoryCase& c = GetParam();
    if (c.saved) WriteSaved(*c.saved);
    initial = c.initial;
    Start();
    // Stops the case here if the start did not finish, since the calls below would be refused and
    // only add misleading failures.
    ASSERT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initialized);
    for (const Call& step : c.steps) {
        switch (step.kind) {
            // Each Add in the table names an item of the database, so it must return true even
            // when the quantity is cut or the amount is negative.
            case Call::Add: EXPECT_TRUE(Drumlet::AddItem(step.id, step.quantity)); break;
            case Call::Remove: Drumlet::RemoveItem(step.id, step.quantity); break;
            case Call::Set: Drumlet::SetOwnedQuantity(step.id, step.quantity); break;
            case Call::Restart: Restart(); break;
        }
    }
    EXPECT_EQ(Owned(), c.owned);
    // An entry with quantity 0 stays in the list, but HasItem must answer false for it.
    for (const InventoryEntry& e : c.owned) {
        EXPECT_EQ(Drumlet::GetOwnedQuantity(e.itemId), e.quantity) << e.itemId;
        EXPECT_EQ(Drumlet::HasItem(e.itemId), e.quantity > 0) << e.itemId;
    }
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(Saved(), c.stored);
    // An empty text means that the case has no log line to check.
    if (!c.logged.empty()) {
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
}

using S = Call;
constexpr int32_t kMax = INT_MAX;

// Each row reads: name, saved record, initial inventory, calls, owned entries, events, stored
// record, log line. In AddToAnOwnedCappedItem, 3 + 4 is cut to 5 while the event carries the 4
// asked for; AddANewItemBeyondItsMaximum cuts 7 to 5 and its event carries 5.
// SetFarBelowZeroEmptiesTheItem goes from INT_MAX to INT_MIN, a difference no int32_t can hold,
// and must end at 0 with INT_MAX removed. NegativeSavedQuantityLoadsAsZero keeps -6 in the store,
// because loading alone saves nothing once the merge is recorded.
const InventoryCase kInventoryCases[] = {
    // The first start gives the initial inventory once it has remote configuration's answer and
    // writes the merge at once, so a restart neither waits nor merges again.
    {"FirstStartGivesTheInitialInventory", {}, {{"gem", 3}}, {}, {{"gem", 3}}, {}, InventoryPayload{true, {{"gem", 3}}},
     "Load inventory entry: gem - 3"},
    {"NextChangeRecordsTheMerge", {}, {{"gem", 3}}, {{S::Add, "coin", 2}}, {{"gem", 3}, {"coin", 2}},
     {Added("coin", 2)}, InventoryPayload{true, {{"gem", 3}, {"coin", 2}}}, ""},
    {"RestartDoesNotMergeAgain", {}, {{"gem", 3}, {"coin", 2}}, {{S::Add, "coin", 1}, {S::Restart, "", 0}},
     {{"gem", 3}, {"coin", 3}}, {Added("coin", 1)}, InventoryPayload{true, {{"gem", 3}, {"coin", 3}}}, ""},
    {"SavedMergeIsNotRepeated", InventoryPayload{true, {{"gem", 1}}}, {{"gem", 3}}, {}, {{"gem", 1}}, {},
     InventoryPayload{true, {{"gem", 1}}}, ""},
    // A record from before the merge: a capped item's sum is clamped, an unlimited one is kept.
    {"MergeIntoAnEarlierRecord", InventoryPayload{false, {{"gem", 4}, {"coin", 7}}}, {{"gem", 3}, {"coin", 2}},
     {{S::Remove, "coin", 0}}, {{"gem", 5}, {"coin", 7}}, {Removed("coin", 0)},
     InventoryPayload{true, {{"gem", 5}, {"coin", 7}}}, ""},
    {"InitialBeyondTheMaximumIsCut", {}, {{"gem", 9}}, {}, {{"gem", 5}}, {}, InventoryPayload{true, {{"gem", 5}}}, ""},
    // Caps: the stored quantity is cut, the event of an owned item carries what was asked.
    {"AddToAnOwnedCappedItem", InventoryPayload{true, {{"gem", 3}}}, {}, {{S::Add, "gem", 4}}, {{"gem", 5}},
     {Added("gem", 4)}, InventoryPayload{true, {{"gem", 5}}}, ""},
    {"AddANewItemBeyondItsMaximum", InventoryPayload{true, {}}, {}, {{S::Add, "gem", 7}}, {{"gem", 5}},
     {Added("gem", 5)}, InventoryPayload{true, {{"gem", 5}}}, ""},
    {"UnlimitedItemTakesAnyAmount", InventoryPayload{true, {{"coin", 1000}}}, {}, {{S::Add, "coin", 5000}},
     {{"coin", 6000}}, {Added("coin", 5000)}, InventoryPayload{true, {{"coin", 6000}}}, ""},
    // Removals take the absolute amount down to 0; the entry stays.
    {"RemoveMoreThanOwned", InventoryPayload{true, {{"gem", 1}}}, {}, {{S::Remove, "gem", 2}}, {{"gem", 0}},
     {Removed("gem", 1)}, InventoryPayload{true, {{"gem", 0}}}, ""},
    {"RemoveANegativeAmount", InventoryPayload{true, {{"gem", 1}}}, {}, {{S::Remove, "gem", -2}}, {{"gem", 0}},
     {Removed("gem", 1)}, InventoryPayload{true, {{"gem", 0}}}, ""},
    {"RemoveWhatIsNotOwnedRaisesNothing", InventoryPayload{true, {{"gem", 1}}}, {},
     {{S::Remove, "coin", 1}, {S::Remove, "ghost", 1}}, {{"gem", 1}}, {}, InventoryPayload{true, {{"gem", 1}}}, ""},
    // SetOwnedQuantity adds or removes the difference.
    {"SetToTheCurrentQuantityRaisesNothing", InventoryPayload{true, {{"gem", 2}}}, {}, {{S::Set, "gem", 2}},
     {{"gem", 2}}, {}, InventoryPayload{true, {{"gem", 2}}}, ""},
    {"SetLowerAndHigher", InventoryPayload{true, {{"gem", 3}}}, {}, {{S::Set, "gem", 1}, {S::Set, "coin", 4}},
     {{"gem", 1}, {"coin", 4}}, {Removed("gem", 2), Added("coin", 4)}, InventoryPayload{true, {{"gem", 1}, {"coin", 4}}},
     ""},
    {"SetFarBelowZeroEmptiesTheItem", InventoryPayload{true, {{"coin", kMax}}}, {}, {{S::Set, "coin", INT_MIN}},
     {{"coin", 0}}, {Removed("coin", kMax)}, InventoryPayload{true, {{"coin", 0}}}, ""},
    // A saved item that left the database is dropped at load and from the next save.
    {"UnknownSavedIdIsDropped", InventoryPayload{true, {{"retired", 4}, {"gem", 1}}}, {}, {{S::Add, "gem", 1}},
     {{"gem", 2}}, {Added("gem", 1)}, InventoryPayload{true, {{"gem", 2}}}, ""},
    // Quantities never go below zero.
    {"NegativeAddToAnUnlimitedItemStopsAtZero", InventoryPayload{true, {{"coin", 2}}}, {}, {{S::Add, "coin", -5}},
     {{"coin", 0}}, {Added("coin", -5)}, InventoryPayload{true, {{"coin", 0}}}, ""},
    {"NegativeAddOfANewItemStopsAtZero", InventoryPayload{true, {}}, {}, {{S::Add, "coin", -3}, {S::Add, "gem", -1}},
     {{"coin", 0}, {"gem", 0}}, {Added("coin", 0), Added("gem", 0)}, InventoryPayload{true, {{"coin", 0}, {"gem", 0}}},
     ""},
    {"NegativeInitialQuantityStopsAtZero", {}, {{"coin", -4}, {"gem", -2}}, {}, {{"coin", 0}, {"gem", 0}}, {},
     InventoryPayload{true, {{"coin", 0}, {"gem", 0}}}, ""},
    {"NegativeSavedQuantityLoadsAsZero", InventoryPayload{true, {{"coin", -6}}}, {}, {}, {{"coin", 0}}, {},
     InventoryPayload{true, {{"coin", -6}}}, ""},
    // An initial entry of an item outside the database cannot be merged: skipped with a warning.
    {"UnknownInitialIdIsSkipped", {}, {{"ghost", 2}, {"gem", 1}}, {}, {{"gem", 1}}, {}, InventoryPayload{true, {{"gem", 1}}},
     "Initial inventory entry skipped, its item is not in the item database: ghost"},
    // Sums that would pass the int range saturate.
    {"AddPastTheIntRangeSaturates", InventoryPayload{true, {{"coin", kMax - 1}}}, {}, {{S::Add, "coin", 5}},
     {{"coin", kMax}}, {Added("coin", 5)}, InventoryPayload{true, {{"coin", kMax}}}, ""},
    {"MergePastTheIntRangeSaturates", InventoryPayload{false, {{"gem", kMax}}}, {{"gem", kMax}}, {}, {{"gem", 5}}, {},
     InventoryPayload{true, {{"gem", 5}}}, ""},
    {"RemoveTheSmallestIntEmptiesTheItem", InventoryPayload{true, {{"coin", 9}}}, {}, {{S::Remove, "coin", INT_MIN}},
     {{"coin", 0}}, {Removed("coin", 9)}, InventoryPayload{true, {{"coin", 0}}}, ""},
};
// The case name becomes the last part of the test's name, so it must be unique within the table
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Drumlet, InventoryTable, testing::ValuesIn(kInventoryCases),
                         [](const testing::TestParamInfo<InventoryCase>& info) { return info.param.name; });

// Runs the same calls in both phases before readiness: not started, and started but still waiting.
// The final quantity of 2 shows that the refused calls were not queued, since a delayed AddItem
// would have given 3 and a delayed SetOwnedQuantity would have added coins.
TEST_F(InventoryFixture, NothingIsAnsweredOrKeptBeforeTheModuleIsReady) {
    initial = {{"gem", 2}};
    auto beforeReady = [] {
        EXPECT_FALSE(Drumlet::AddItem("gem", 1));
        Drumlet::RemoveItem("gem", 1);
        Drumlet::SetOwnedQuantity("coin", 3);
        EXPECT_EQ(Drumlet::GetOwnedQuantity("gem"), 0);
        EXPECT_FALSE(Drumlet::HasItem("gem"));
        EXPECT_FALSE(Drumlet::IsMaxCapacity("gem"));
        EXPECT_TRUE(Drumlet::GetEntries().empty());
    };
    // Configure and Record are called directly because Start would also start remote configuration
    // and so skip the waiting phase.
    Configure();
    Record();
    beforeReady();
    // Started, and waiting for remote configuration on the first start.
    Drumlet::Instance().Initialize();
    EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initializing);
    beforeReady();
    // Remote configuration's report completes the waiting start within this call, so the state can
    // be checked on the next line.
    Solvane::Instance().Initialize();
    EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initialized);
    EXPECT_EQ(Owned(), (std::vector<InventoryEntry>{{"gem", 2}}));
    // Giving the initial inventory raises no ItemAdded.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Saved(), (InventoryPayload{true, {{"gem", 2}}}));
}

// The saved record is already marked as merged, so nothing from remote configuration is needed.
// Checking that Solvane is still NotInitialized proves that the module did not wait for it or
// start it.
TEST_F(InventoryFixture, LaterStartsReportWithoutWaitingForRemoteConfiguration) {
    WriteSaved({true, {{"gem", 4}}});
    Configure();
    Drumlet::Instance().Initialize();
    EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initialized);
    EXPECT_EQ(Solvane::Instance().State().Value(), InitializationResult::NotInitialized);
    EXPECT_EQ(Drumlet::GetOwnedQuantity("gem"), 4);
}

// With or without AutoSave, a start after the first one finds the merge written and reports
// without waiting for remote configuration.
TEST_F(InventoryFixture, TheFirstStartWritesItsMergeSoTheNextReportsAtOnce) {
    // Each pass plays a first start and then a second one on the same settings store.
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "AutoSave" : "no AutoSave");
        // Clears both the statics and the saved settings, so the second pass begins as a real
        // first start and not with the record of the pass before.
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::PlayerPrefs::DeleteAll();
        autoSave = save;
        initial = {{"gem", 2}};
        Start();
        ASSERT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initialized);
        // Holds in the pass without AutoSave too: the merge is written by the start itself and
        // needs no global save.
        EXPECT_EQ(Saved(), (InventoryPayload{true, {{"gem", 2}}}));
        // Only the statics and the resource cache go this time. The settings stay, which makes the
        // next start a later one.
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::Resources::ClearCache();
        // Start is avoided here because it would also start remote configuration and hide a module
        // that still waits for it.
        Configure();
        Drumlet::Instance().Initialize();
        EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initialized);
        EXPECT_EQ(Solvane::Instance().State().Value(), InitializationResult::NotInitialized);
        // Still 2: a repeated merge would have given 4.
        EXPECT_EQ(Drumlet::GetOwnedQuantity("gem"), 2);
    }
}

// The result tells whether the item was accepted, not whether the quantity grew. With gem already
// at 5, adding 1 leaves it at 5, yet the call returns true and raises the event with 1. The two
// refused calls, before the start and for an unknown id, raise nothing.
TEST_F(InventoryFixture, AddItemTellsWhetherTheItemsWereTaken) {
    WriteSaved({true, {{"gem", 5}}});
    EXPECT_FALSE(Drumlet::AddItem("gem", 1));  // not started
    Start();
    EXPECT_FALSE(Drumlet::AddItem("ghost", 1));
    EXPECT_TRUE(Drumlet::AddItem("gem", 1));  // cut at the maximum, still taken
    EXPECT_TRUE(Drumlet::AddItem("coin", 1));
    EXPECT_EQ(changes, (std::vector<Change>{Added("gem", 1), Added("coin", 1)}));
}

// A maximum of 0 means no limit, so coin is not at capacity even at INT_MAX. An unknown id gives
// false as well. gem turns true only on going from 4 to 5.
TEST_F(InventoryFixture, IsMaxCapacityOnlyForAnOwnedCappedItemAtItsMaximum) {
    WriteSaved({true, {{"gem", 4}, {"coin", kMax}}});
    Start();
    EXPECT_FALSE(Drumlet::IsMaxCapacity("gem"));
    EXPECT_FALSE(Drumlet::IsMaxCapacity("coin"));
    EXPECT_FALSE(Drumlet::IsMaxCapacity("ghost"));
    ASSERT_TRUE(Drumlet::AddItem("gem", 1));
    EXPECT_TRUE(Drumlet::IsMaxCapacity("gem"));
}

// The quantity in memory goes 1 + 2 - 1 = 2, while the store keeps the old 1 until the global save
// event is raised.
TEST_F(InventoryFixture, WithoutAutoSaveChangesAreWrittenAtTheGlobalSave) {
    autoSave = false;
    WriteSaved({true, {{"gem", 1}}});
    Start();
    ASSERT_TRUE(Drumlet::AddItem("gem", 2));
    Drumlet::RemoveItem("gem", 1);
    EXPECT_EQ(Saved(), (InventoryPayload{true, {{"gem", 1}}}));
    OrvendellGames::Tinkwell::Managers::GlobalEventsManager::Save.Raise();
    EXPECT_EQ(Saved(), (InventoryPayload{true, {{"gem", 2}}}));
}

// The text replaces the whole store, so opening it fails. The start still succeeds and goes on as
// if nothing had been saved, which is why the initial inventory is given.
TEST_F(InventoryFixture, UnreadableStoreIsLoggedAndTheInitialInventoryGivenAgain) {
    Engine::PlayerPrefs::SetString(Drumlet::DefaultHollinID, "not a stored record");
    initial = {{"gem", 2}};
    Start();
    EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initialized);
    EXPECT_TRUE(Logged("Error loading drumlet hollin: CorruptedFile"));
    EXPECT_EQ(Owned(), (std::vector<InventoryEntry>{{"gem", 2}}));
}

TEST_F(InventoryFixture, ForeignValueUnderTheKeyIsLoggedAndReplaced) {
    {
        // Here the store itself can be read, but the value under the inventory's key is an int32_t
        // and not an inventory record. The block closes this handle before the module opens the
        // store.
        auto store = Hollin::Prefs(Drumlet::DefaultHollinID);
        store->Set<int32_t>(Drumlet::InventoryKey, 7);
        store->Save();
    }
    initial = {{"gem", 2}};
    Start();
    EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initialized);
    EXPECT_TRUE(Logged("Unreadable inventory record, starting with a new one"));
    ASSERT_TRUE(Drumlet::AddItem("gem", 1));
    // The initial 2 plus the added 1, written over the foreign value under the same key.
    EXPECT_EQ(Saved(), (InventoryPayload{true, {{"gem", 3}}}));
}

// A data store of the caller's: the inventory lives in the store it hands over.
class FileDataStore : public OrvendellGames::DrumletModule::IDrumletDataStore {
public:
    // Counts the requests and keeps the store it hands over. The module's error handler is passed
    // on, so errors in opening this store reach the module.
    Hollin::Ptr GetHollin(OrvendellGames::HollinModule::HollinErrorHandler onError) override {
        ++asked;
        return store = Hollin::PersistentPath("inventory-test", std::move(onError), true);
    }
    int asked = 0;
    Hollin::Ptr store;
};

// The data store is given with the start itself, and remote configuration must still report, since
// a new store holds no merged record. The initial inventory is empty, so the file holds just the
// two gems added.
TEST_F(InventoryFixture, AGivenDataStoreHoldsTheInventory) {
    Configure();
    auto dataStore = std::make_shared<FileDataStore>();
    Drumlet::Initialize(dataStore);
    Solvane::Instance().Initialize();
    ASSERT_TRUE(Drumlet::Instance().Ready());
    // The store is asked for once per start and then reused for the later save.
    EXPECT_EQ(dataStore->asked, 1);
    ASSERT_TRUE(Drumlet::AddItem("gem", 2));
    EXPECT_EQ(Saved(), std::nullopt) << "nothing in the settings store";
    // Opened again by name, so the check reads what was written under that name and not the
    // module's own quantities.
    auto reopened = Hollin::PersistentPath("inventory-test");
    EXPECT_EQ(reopened->Get<InventoryPayload>(Drumlet::InventoryKey), (InventoryPayload{true, {{"gem", 2}}}));
}

// A null pointer is logged and does not stop the start. Reading 3 shows that the record came from
// the default settings store, and as it is marked as merged, remote configuration is not needed.
TEST_F(InventoryFixture, NoDataStoreIsAnErrorAndTheDefaultOneServes) {
    WriteSaved({true, {{"gem", 3}}});
    Configure();
    Drumlet::Initialize(std::shared_ptr<OrvendellGames::DrumletModule::IDrumletDataStore>());
    EXPECT_TRUE(Logged("No data store given; the default one is used."));
    EXPECT_EQ(Drumlet::GetOwnedQuantity("gem"), 3);
}

// AddItem updates the quantity, then raises the event, then saves. Inside the handler the quantity
// is therefore already 1 + 2 = 3 while the store still holds 1. Code that reads the store from a
// handler sees the state before the change.
TEST_F(InventoryFixture, HandlersSeeTheNewQuantityAndRunBeforeTheSave) {
    WriteSaved({true, {{"gem", 1}}});
    Start();
    std::optional<InventoryPayload> savedInHandler;
    // Starts at -1, a quantity the inventory never reports, so a handler that was not run fails
    // the check below.
    int32_t ownedInHandler = -1;
    Drumlet::ItemAdded.Add([&](std::string id, int32_t) {
        ownedInHandler = Drumlet::GetOwnedQuantity(id);
        savedInHandler = Saved();
    });
    ASSERT_TRUE(Drumlet::AddItem("gem", 2));
    EXPECT_EQ(ownedInHandler, 3);
    EXPECT_EQ(savedInHandler, (InventoryPayload{true, {{"gem", 1}}}));
    EXPECT_EQ(Saved(), (InventoryPayload{true, {{"gem", 3}}}));
}

}  // namespace
}  // namespace InventoryTesting
