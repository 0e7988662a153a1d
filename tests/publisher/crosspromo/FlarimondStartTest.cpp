/*
 * Follows the module's start from the promoted addresses to the files and the saved index. A start
 * waits for remote configuration, reads the index from the settings store, removes entries that
 * are no longer promoted, fetches what is missing and writes the index back. Tests of a second run
 * reset the framework's statics, set the promotions again and start once more, while the settings
 * and files of the first run remain. Anything a start should find, such as a prepared index or a
 * packaged file, must therefore be in place before StartModule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/TimeoutManager.h"
#include "tests/publisher/crosspromo/FlarimondFixture.h"

namespace {

using namespace FlarimondTesting;
using Strings = std::vector<std::string>;

class FlarimondStart : public FlarimondFixture {};

// Four listings name three addresses: /a.png is both a high and a medium resolution image of One.
// Its second listing is met while the first download still runs and is skipped, so each address is
// requested once.
TEST_F(FlarimondStart, FirstStartDownloadsEachAddressOnceAndWritesTheIndex) {
    SetPromos({{"one", Promo("One", {"/a.png", "/b.png"}, {"/a.png"})}, {"two", Promo("Two", {"/c.png"})}});
    ASSERT_TRUE(StartModule());
    EXPECT_EQ(State(), InitializationResult::Initialized);
    for (const char* path : {"/a.png", "/b.png", "/c.png"}) EXPECT_EQ(server->RequestCount(path), 1u) << path;
    EXPECT_TRUE(Logged("Already downloading, skipping... (" + server->Url("/a.png") + ")"));
    for (const auto& request : server->Requests()) EXPECT_EQ(request.Header("referer"), "http://com.pelliquinstudio.puzzle");

    const ModuleData saved = SavedIndex();
    Strings keys = saved.images.Keys();  // in the order the downloads ended
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (Strings{server->Url("/a.png"), server->Url("/b.png"), server->Url("/c.png")}));
    EXPECT_EQ(WrittenFiles().size(), 3u);
    // The files sit directly in the persistent folder and hold the bytes exactly as the server
    // sent them.
    for (const auto& [url, path] : saved.images) {
        EXPECT_EQ(std::filesystem::path(path).parent_path(), folder);
        EXPECT_EQ(Engine::Files::ReadAllText(path).Value, kPng);
    }
    // The text itself is checked too, because a later run has to read this layout: parallel lists
    // of keys and values, written even when there are no videos.
    const std::string text = Engine::PlayerPrefs::GetString(Flarimond::kPersistentDataKey);
    EXPECT_NE(text.find("\"images\":{\"m_keys\":["), std::string::npos) << text;
    EXPECT_NE(text.find("\"videos\":{\"m_keys\":[],\"m_values\":[]}"), std::string::npos) << text;
    EXPECT_TRUE(Flarimond::CanShowCrossPromo());
}

TEST_F(FlarimondStart, SecondStartSkipsWhatIsDownloadedAndRequestsNothing) {
    SetPromos({{"one", Promo("One", {"/a.png", "/b.png"})}});
    ASSERT_TRUE(StartModule());
    const ModuleData first = SavedIndex();
    // Requests and log are cleared so that the checks below see the second run alone. Otherwise
    // the first run's downloads would be counted.
    server->ClearRequests();
    Engine::Log::ClearCaptured();

    // A new run: the framework's statics go, the settings store and the files stay.
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
    SetPromos({{"one", Promo("One", {"/a.png", "/b.png"})}});
    ASSERT_TRUE(StartModule());
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(server->RequestCount(), 0u);
    EXPECT_TRUE(Logged("Already downloaded, skipping... (" + server->Url("/a.png") + ")"));
    // Equal maps mean the same addresses with the same paths, so the earlier files are still the
    // ones in use.
    EXPECT_EQ(SavedIndex().images, first.images);
    EXPECT_EQ(WrittenFiles().size(), 2u);
}

// Between two runs an indexed image's file is damaged: the next start counts it as not
// downloaded, fetches it again, and the card can show it.
struct DamagedFileCase {
    std::string name;
    std::function<void(const std::filesystem::path&)> damage;
};
void PrintTo(const DamagedFileCase& c, std::ostream* os) { *os << c.name; }

class DamagedImageFile : public FlarimondStart, public testing::WithParamInterface<DamagedFileCase> {};

// The entry survives the damage, so the start has to check the file behind it. The emptied case
// shows that existence is not enough: a file of zero length also counts as not downloaded.
TEST_P(DamagedImageFile, IsFetchedAgainAtTheNextStart) {
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    const std::string url = server->Url("/a.png");
    const std::filesystem::path first = SavedIndex().images.at(url);
    GetParam().damage(first);
    server->ClearRequests();
    Engine::Log::ClearCaptured();

    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    EXPECT_EQ(server->RequestCount("/a.png"), 1u);
    EXPECT_FALSE(Logged("Already downloaded, skipping... (" + url + ")"));
    const std::filesystem::path again = SavedIndex().images.at(url);
    EXPECT_EQ(Engine::Files::ReadAllText(again).Value, kPng);
    EXPECT_EQ(WrittenFiles(), std::vector<std::filesystem::path>{again}) << "the damaged file is gone";
    // Loading through the public call proves that the new entry leads to a picture that decodes,
    // not merely to a file.
    auto image = Flarimond::LoadImage(*Flarimond::GetMappedPromo("one"), Resolution::HighResolution, 0);
    ASSERT_TRUE(image.texture);
    EXPECT_FALSE(image.packaged);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedImageFile,
    testing::Values(DamagedFileCase{"Deleted", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
                    DamagedFileCase{"Emptied", [](const std::filesystem::path& file) {
                                        // A failed ASSERT inside the lambda leaves only the
                                        // lambda. The test is marked as failed but goes on.
                                        ASSERT_TRUE(Engine::Files::WriteAllText(file, ""));
                                    }}),
    [](const auto& info) { return info.param.name; });

TEST_F(FlarimondStart, AnAddressNoLongerPromotedLosesItsFileAndEntry) {
    SetPromos({{"one", Promo("One", {"/a.png", "/b.png"})}});
    ASSERT_TRUE(StartModule());
    // The path is taken now because the second start removes the entry that holds it.
    const std::string dropped = SavedIndex().images.at(server->Url("/b.png"));
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();

    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    EXPECT_FALSE(std::filesystem::exists(dropped));
    EXPECT_EQ(SavedIndex().images.Keys(), Strings{server->Url("/a.png")});
}

// A damaged index may name any file: only the module's own downloads are deleted with their entry.
TEST_F(FlarimondStart, AnEntryNamingAFileOutsideTheDownloadsDropsOnlyTheEntry) {
    // The streaming folder lies inside the persistent folder, so comparing only the beginning of a
    // path would take keep.png for a download. Downloads lie directly in the persistent folder.
    const auto packaged = streaming / "keep.png";
    ASSERT_TRUE(Engine::Files::WriteAllText(packaged, kPng));
    ModuleData damaged;
    damaged.images["http://gone.example/a.png"] = packaged.string();
    // The same file by a detour: with a folder /tmp/t this is /tmp/t/../t/streaming/keep.png. The
    // path must be resolved before its folder can be judged.
    damaged.images["http://gone.example/b.png"] = (folder / ".." / folder.filename() / "streaming" / "keep.png").string();
    Engine::PlayerPrefs::SetString(Flarimond::kPersistentDataKey, FlarimondUtility::ModuleDataToJson(damaged));
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    EXPECT_TRUE(std::filesystem::exists(packaged));
    EXPECT_EQ(SavedIndex().images.Keys(), Strings{server->Url("/a.png")});
}

// /b.png is no longer promoted in the second run and would normally be pruned, as in the test
// above. An empty address among the promotions holds back the pruning, so both entries and both
// files stay.
TEST_F(FlarimondStart, AnEmptyAddressAnywhereKeepsEveryEntry) {
    SetPromos({{"one", Promo("One", {"/a.png", "/b.png"})}});
    ASSERT_TRUE(StartModule());
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();

    SetPromos({{"one", Promo("One", {"/a.png", ""})}});
    ASSERT_TRUE(StartModule());
    EXPECT_TRUE(Logged("Image url shouldn't be null or empty."));
    EXPECT_EQ(SavedIndex().images.size(), 2u);
    EXPECT_EQ(WrittenFiles().size(), 2u);
}

// Every way a download can fail: nothing is written or indexed, and the start still finishes.
struct FailedCase {
    std::string name;
    // A function, so that the answer is built inside the running test and not while gtest collects
    // the parameters.
    std::function<LoopbackAnswer()> answer;
};
void PrintTo(const FailedCase& c, std::ostream* os) { *os << c.name; }

class FailedDownload : public FlarimondFixture, public ::testing::WithParamInterface<FailedCase> {};

// A good image stands beside the bad one to show that a single failure neither stops the other
// download nor turns the start into a failed one.
TEST_P(FailedDownload, WritesNothingIndexesNothingAndTheStartFinishes) {
    server->On("/bad.png", GetParam().answer());
    SetPromos({{"one", Promo("One", {"/a.png", "/bad.png"})}});
    ASSERT_TRUE(StartModule());
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(SavedIndex().images.Keys(), Strings{server->Url("/a.png")});
    EXPECT_EQ(WrittenFiles().size(), 1u);
    EXPECT_TRUE(Logged("Failed to download " + server->Url("/bad.png")));
}

TEST_P(FailedDownload, AVideoLeavesTheRunningDownloadsSoALaterRequestRetries) {
    server->On("/video.mp4", GetParam().answer());
    CrossPromo promo = Promo("One", {"/a.png"});
    promo.videoUrl = server->Url("/video.mp4");
    promo.remoteVideoExtension = ".mp4";
    SetPromos({{"one", promo}});
    ASSERT_TRUE(StartModule());

    // Starting the module fetches no video. The two requests counted at the end come from the two
    // explicit calls.
    auto first = Flarimond::DownloadVideo(promo);
    ASSERT_TRUE(first);
    ASSERT_TRUE(FramesUntil([&] { return first->isDone(); }));
    EXPECT_FALSE(first->Succeeded());
    EXPECT_FALSE(Flarimond::IsVideoAvailable(promo));
    EXPECT_TRUE(SavedIndex().videos.empty());

    server->On("/video.mp4", LoopbackAnswer::Content("video bytes", "video/mp4"));
    auto second = Flarimond::DownloadVideo(promo);
    ASSERT_TRUE(second);
    // If the failed download were still listed as running, this call would return the same
    // finished object and the video could never be retried.
    EXPECT_NE(second, first);
    ASSERT_TRUE(FramesUntil([&] { return second->isDone(); }));
    EXPECT_TRUE(Flarimond::IsVideoAvailable(promo));
    EXPECT_EQ(SavedIndex().videos.Keys(), Strings{promo.videoUrl});
    EXPECT_EQ(server->RequestCount("/video.mp4"), 2u);
}

// The cases cover error statuses, an answer that is not HTTP, a connection cut within the body,
// and a complete answer without any bytes, which counts as a failure as well.
INSTANTIATE_TEST_SUITE_P(Ways, FailedDownload,
                         ::testing::Values(FailedCase{"NotFound", [] { return LoopbackAnswer::Failing(404); }},
                                           FailedCase{"ServerError", [] { return LoopbackAnswer::Failing(503); }},
                                           FailedCase{"NotHttp", [] { return LoopbackAnswer::NotHttp(); }},
                                           FailedCase{"ResetMidBody",
                                                      [] { return LoopbackAnswer::ResetMidBody("half a body"); }},
                                           FailedCase{"EmptyBody", [] { return LoopbackAnswer::Content(""); }}),
                         [](const auto& info) { return info.param.name; });

// The start is done by hand because StartModule would run frames until a result, while this test
// needs to move the clock itself.
TEST_F(FlarimondStart, AStalledDownloadEndsOnTheSharedTimeOutAndReportsInitializedWhenItEnds) {
    server->On("/slow.png", LoopbackAnswer::Stall());
    SetPromos({{"one", Promo("One", {"/slow.png"})}});
    OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
    Module().Initialize();
    // One second past the shared limit, so the time-out is certain to have been reached while the
    // download is still open.
    world->Advance(OrvendellGames::Tinkwell::Managers::TimeoutManager::DefaultTimeout + 1.0);
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Module().FailureReason(), FailureReason::Timeout);
    server->Stop();  // the stalled answer ends as a transport error
    // Final would be true at once, since the time-out already reported a failure, so the wait is
    // for Initialized itself. The late end of the download replaces the earlier result.
    ASSERT_TRUE(FramesUntil([] { return State() == InitializationResult::Initialized; }));
    EXPECT_TRUE(SavedIndex().images.empty());
}

// Initializes the module alone. Until remote configuration reports, the state stays Initializing
// and the server sees no request, and afterwards the start goes on without a second call to
// Initialize.
TEST_F(FlarimondStart, WaitsForRemoteConfiguration) {
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    Module().Initialize();
    world->Step(0.1);
    EXPECT_TRUE(Logged("Solvane is required for Flarimond. Will continue after Solvane initialization"));
    EXPECT_EQ(State(), InitializationResult::Initializing);
    EXPECT_EQ(server->RequestCount(), 0u);
    OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
    ASSERT_TRUE(FramesUntil(Final));
    EXPECT_EQ(State(), InitializationResult::Initialized);
}

TEST_F(FlarimondStart, APackagedCreativeIsCopiedFromTheStreamingFolder) {
    ASSERT_TRUE(Engine::Files::WriteAllText(streaming / "packaged.png", kPng));
    LocalCache cache;
    // Maps the remote address to a name relative to the streaming folder. The cache is written
    // before the start, which looks up promoted addresses in it.
    cache.streamingAssets[server->Url("/d.png")] = "packaged.png";
    ASSERT_TRUE(FlarimondUtility::WriteLocalCache(cache));
    SetPromos({{"one", Promo("One", {"/d.png"})}});
    ASSERT_TRUE(StartModule());
    EXPECT_EQ(State(), InitializationResult::Initialized);
    // The server would answer /d.png, so a count of zero shows that the packaged copy was used and
    // not a download.
    EXPECT_EQ(server->RequestCount(), 0u);
    const std::string packaged = (streaming / "packaged.png").string();
    // The start rewrites the address in the configuration itself, and the index uses the rewritten
    // local path as its key, not the remote address.
    EXPECT_EQ(Config().CrossPromoData.Promos.at("one").hrImages, Strings{packaged});
    ASSERT_TRUE(SavedIndex().images.ContainsKey(packaged));
    EXPECT_EQ(Engine::Files::ReadAllText(SavedIndex().images.at(packaged)).Value, kPng);
}

// Remote data may name any local file; only the packaged streaming folder serves such addresses.
TEST_F(FlarimondStart, ALocalAddressOutsideThePackagedFolderIsNotRead) {
    const auto secret = folder / "elsewhere" / "secret.png";
    ASSERT_TRUE(Engine::Files::CreateDirectories(secret.parent_path()));
    ASSERT_TRUE(Engine::Files::WriteAllText(secret, kPng));
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    // Set directly because Promo would put the server's address in front. The three spellings are
    // a plain path, a path that begins with the streaming folder but climbs out through "..", and
    // a file address.
    Config().CrossPromoData.Promos.at("one").mrImages = {secret.string(), (streaming / ".." / "elsewhere" / "secret.png").string(),
                                                        "file://" + secret.string()};
    ASSERT_TRUE(StartModule());
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(SavedIndex().images.Keys(), Strings{server->Url("/a.png")});
    // The one file is /a.png. The prepared file lies in a subfolder, which WrittenFiles does not
    // enter.
    EXPECT_EQ(WrittenFiles().size(), 1u);
    EXPECT_TRUE(Logged("Failed to download " + secret.string()));
}

TEST_F(FlarimondStart, AnOlderPlainIndexIsMigratedOnce) {
    // The older form is one flat pair of lists, without the separate levels for images and videos
    // that the present form has.
    Engine::PlayerPrefs::SetString(Flarimond::kPersistentDataKey,
                                   R"({"m_keys":["http://old/a.png"],"m_values":["/gone/a"]})");
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Flarimond::kMigrationKey), 1);
    // Migrated, then pruned: the old address is no longer promoted.
    EXPECT_EQ(SavedIndex().images.Keys(), Strings{server->Url("/a.png")});
}

// Needs no fixture, as only text is converted. In images "c" has no value, and in videos "y" has
// no key, so both are dropped when reading.
TEST(FlarimondIndex, PairsKeysAndValuesOnlyUpToTheShorterList) {
    ModuleData data;
    ASSERT_TRUE(FlarimondUtility::ModuleDataFromJson(
        R"({"images":{"m_keys":["a","b","c"],"m_values":["1","2"]},"videos":{"m_keys":["v"],"m_values":["x","y"]}})",
        data));
    EXPECT_EQ(data.images, (PathIndex{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(data.videos, (PathIndex{{"v", "x"}}));
    // Writing starts from the pairs that were kept, so the surplus key and value do not come back
    // in the text.
    EXPECT_EQ(FlarimondUtility::ModuleDataToJson(data),
              R"({"images":{"m_keys":["a","b"],"m_values":["1","2"]},"videos":{"m_keys":["v"],"m_values":["x"]}})");
}

}  // namespace
