/*
 * Checks the Facebook client's init callback, its activation and tracking state, and where its app
 * id comes from. Init cases run under scripted plans and compare the callback and the resulting
 * state separately. Settings cases write a file into a temporary folder, load it over an id set
 * earlier and check whether that id survives. The other tests cover the order of the record and
 * the effect of Reset.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdk/facebook/Facebook.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

class FacebookTest : public ClientTesting::ClientTest<Facebook> {
protected:
    Facebook& client = Facebook::Instance();
};

struct InitCase {
    std::string name;
    AnswerPlan plan;
    bool calledBack;
    bool initialized;
};

class FacebookInit : public FacebookTest, public testing::WithParamInterface<InitCase> {};

TEST_P(FacebookInit, CallsBackAsPlanned) {
    const InitCase& c = GetParam();
    client.SetAnswer("Init", c.plan);
    // Atomic because one plan runs the callback on a worker thread while the test polls the flag.
    std::atomic<bool> called{false};
    client.Init([&] { called = true; });
    Settle(c.calledBack, [&] { return called.load(); });
    EXPECT_EQ(called.load(), c.calledBack);
    EXPECT_EQ(client.IsInitialized(), c.initialized);
}

// The callback alone does not mean success: a failed init calls back too and leaves the client
// uninitialized.
const InitCase kInitCases[] = {
    {"AtOnce", AnswerPlan::Immediate(), true, true},
    {"LaterOnAWorker", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker), true, true},
    {"FailedCallsBackNotInitialized", AnswerPlan::Failure("Init"), true, false},
    {"Never", AnswerPlan::Never(), false, false},
};
INSTANTIATE_TEST_SUITE_P(Facebook, FacebookInit, testing::ValuesIn(kInitCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(FacebookTest, RecordsActivationAndTrackingInOrder) {
    // Tracking starts without a value, so a choice of false can be told apart from no choice at
    // all.
    EXPECT_FALSE(client.AdvertiserTrackingEnabled().has_value());
    client.ActivateApp();
    client.SetAdvertiserTrackingEnabled(false);
    EXPECT_TRUE(client.Activated());
    EXPECT_EQ(client.AdvertiserTrackingEnabled(), false);
    EXPECT_EQ(client.Calls().Names(),
              (std::vector<std::string>{"ActivateApp", "SetAdvertiserTrackingEnabled"}));
    EXPECT_EQ(client.Calls().Last()->Arg("enabled"), "false");
}

// The configured app id, from the control side or the settings file; a bad file keeps it.
struct SettingsCase {
    std::string name;
    std::string file;  // empty: no file
    bool valid;
    std::string appId;
};

class FacebookSettings : public FacebookTest, public testing::WithParamInterface<SettingsCase> {
protected:
    // The process id and case name in the folder name keep cases that run at the same time out of
    // each other's files.
    void SetUp() override {
        FacebookTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("pq-facebook-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        FacebookTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_P(FacebookSettings, SetsOrKeepsTheAppId) {
    const SettingsCase& c = GetParam();
    // Set first, so that a case which keeps the id has something visible to keep.
    client.SetAppId("earlier-id");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // LoadSettings reads it.
    if (!c.file.empty()) std::ofstream(folder / Facebook::kSettingsFile) << c.file;
    EXPECT_EQ(client.LoadSettings(folder.string()), c.valid);
    EXPECT_EQ(client.AppId(), c.appId);
}

// A missing file and an object without appId count as valid and change nothing. A rejected file is
// not applied in part: with the unknown member "appID" beside it, even the well-formed appId "1"
// is not taken.
const SettingsCase kSettingsCases[] = {
    {"NoFileKeeps", "", true, "earlier-id"},
    {"AppIdSets", R"({"appId": "1234567890"})", true, "1234567890"},
    {"EmptyObjectKeeps", "{}", true, "earlier-id"},
    {"NotJsonKeeps", "{appId", false, "earlier-id"},
    {"NotAnObjectKeeps", R"(["1234567890"])", false, "earlier-id"},
    {"NumberKeeps", R"({"appId": 1234567890})", false, "earlier-id"},
    {"UnknownMemberKeeps", R"({"appId": "1", "appID": "2"})", false, "earlier-id"},
};
INSTANTIATE_TEST_SUITE_P(Facebook, FacebookSettings, testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return info.param.name; });

// Reset returns the id to empty text, the same state as before the first SetAppId.
TEST_F(FacebookTest, AppIdIsEmptyUntilSetAndClearedOnReset) {
    EXPECT_EQ(client.AppId(), "");
    client.SetAppId("1234567890");
    EXPECT_EQ(client.AppId(), "1234567890");
    client.Reset();
    EXPECT_EQ(client.AppId(), "");
}

}  // namespace
