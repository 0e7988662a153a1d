/*
 * Checks the simulated lookup of where an app was installed from. Two queries are compared: the
 * older installer name, available at each tested API level, and the fuller record, which needs
 * level 30. The API level and installer name live in DeviceInfo and the other fields in
 * InstallSource, so a simulation file changes both. Refusals arrive as InstallSourceError, while a
 * bad file is reported by a false return and changes nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Application.h"
#include "platform/os/OsStandIns.h"
#include "platform/sdk/kit/StandInRegistry.h"
#include "tests/platform/os/OsTestFixture.h"

using namespace Platform::Os;

namespace {

class InstallSourceTest : public OsTest::OsTest {
protected:
    void TearDown() override {
        // The platform is global and one test switches it to iOS, so it is put back here even when
        // that test fails.
        Engine::Application::platform = Engine::RuntimePlatform::Android;
        std::filesystem::remove_all(folder);
        OsTest::TearDown();
    }
    // A simulation folder holding one InstallSource.json with the text.
    std::string Folder(const std::string& text) {
        // Does nothing when the folder exists, so a test can call this repeatedly; each call
        // replaces the text of the one file.
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "InstallSource.json") << text;
        return folder.string();
    }
    static const std::string& App() { return Engine::Application::identifier; }

    // The name depends on the process alone, so tests in one process share the path and rely on
    // the removal in TearDown to start without a file.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pq_install_source_" + std::to_string(::getpid()));
};

// The record exists from API level 30 on; the installer lookup answers on every level.
struct LevelCase {
    int apiLevel;
    bool hasRecord;
};

// Adds the parameter to the same fixture, so the level cases get the same cleanup as the plain
// tests.
class InstallSourceLevel : public InstallSourceTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(InstallSourceLevel, RecordFromThirtyOnInstallerAlways) {
    DeviceInfo::SetApiLevel(GetParam().apiLevel);
    // The three package names all differ, so a record with two fields swapped cannot pass.
    DeviceInfo::SetInstallerPackageName("com.huawei.appmarket");
    InstallSource::SetInitiatingPackageName("com.android.chrome");
    InstallSource::SetOriginatingPackageName("org.example.referrer");
    InstallSource::SetPackageSource(PackageSource::PackageSourceDownloadedFile);

    EXPECT_EQ(InstallSource::ApiLevel(), GetParam().apiLevel);
    EXPECT_EQ(InstallSource::GetInstallerPackageName(App()), "com.huawei.appmarket");
    if (GetParam().hasRecord) {
        EXPECT_EQ(InstallSource::GetInstallSourceInfo(App()),
                  (InstallSourceInfo{"com.android.chrome", "com.huawei.appmarket", "org.example.referrer",
                                     PackageSource::PackageSourceDownloadedFile}));
    } else {
        // Below level 30 the record query throws, while the installer query above has already
        // answered.
        EXPECT_THROW(InstallSource::GetInstallSourceInfo(App()), InstallSourceError);
    }
}

// Levels 29 and 30 sit on either side of the limit. The last argument names the cases by level, as
// in Api29.
INSTANTIATE_TEST_SUITE_P(ApiLevels, InstallSourceLevel,
                         testing::Values(LevelCase{21, false}, LevelCase{29, false}, LevelCase{30, true},
                                         LevelCase{34, true}),
                         [](const auto& info) { return "Api" + std::to_string(info.param.apiLevel); });

// With nothing set, the store is both initiator and installer, and the originating package is
// empty.
TEST_F(InstallSourceTest, DefaultsDescribeAStoreInstall) {
    EXPECT_EQ(InstallSource::PackageName(), App());
    EXPECT_EQ(InstallSource::GetInstallSourceInfo(App()),
              (InstallSourceInfo{"com.android.vending", "com.android.vending", "", PackageSource::PackageSourceStore}));
}

TEST_F(InstallSourceTest, LookupsRefuseWhatThePlatformRefuses) {
    // Both queries answer only for the app's own package name.
    EXPECT_THROW(InstallSource::GetInstallSourceInfo("com.example.other"), InstallSourceError);
    EXPECT_THROW(InstallSource::GetInstallerPackageName("com.example.other"), InstallSourceError);

    // While a failure text is set, a lookup throws with exactly that text; nullopt lifts it again.
    InstallSource::SetFailure("package manager died");
    try {
        InstallSource::GetInstallerPackageName(App());
        ADD_FAILURE() << "no throw";
    } catch (const InstallSourceError& e) {
        EXPECT_STREQ(e.what(), "package manager died");
    }
    InstallSource::SetFailure(std::nullopt);
    EXPECT_NO_THROW(InstallSource::GetInstallSourceInfo(App()));

    // Off Android the lookup throws even for the app's own package.
    Engine::Application::platform = Engine::RuntimePlatform::IPhonePlayer;
    EXPECT_THROW(InstallSource::GetInstallerPackageName(App()), InstallSourceError);
}

TEST_F(InstallSourceTest, PackageSourceNamesRoundTrip) {
    for (int code = 0; code <= 4; ++code) {
        const auto source = static_cast<PackageSource>(code);
        // Parsing returns an optional, so an unknown name compares unequal here and does not
        // throw.
        EXPECT_EQ(ParsePackageSource(ToString(source)), source) << code;
    }
    EXPECT_EQ(ToString(PackageSource::PackageSourceStore), "PackageSourceStore");
    // Only the full name is accepted; the short form is also one of the bad simulation files
    // below.
    EXPECT_EQ(ParsePackageSource("Store"), std::nullopt);
}

TEST_F(InstallSourceTest, SimulationFileSetsTheRecordAndTheDevice) {
    ASSERT_TRUE(InstallSource::LoadSimulation(Folder(R"({"apiLevel": 29, "installingPackageName": "",
        "initiatingPackageName": "com.android.shell", "originatingPackageName": "o",
        "packageSource": "PackageSourceLocalFile"})")));
    // The level from the file reaches the shared device setting. At 29 the record cannot be read,
    // so the test raises the level to 30 before checking the other fields.
    EXPECT_EQ(DeviceInfo::ApiLevel(), 29);
    EXPECT_EQ(InstallSource::GetInstallerPackageName(App()), "");
    DeviceInfo::SetApiLevel(30);
    EXPECT_EQ(InstallSource::GetInstallSourceInfo(App()),
              (InstallSourceInfo{"com.android.shell", "", "o", PackageSource::PackageSourceLocalFile}));

    // A file may hold the failure alone, and it then applies to lookups as if set by a call.
    ASSERT_TRUE(InstallSource::LoadSimulation(Folder(R"({"failure": "no package manager"})")));
    EXPECT_THROW(InstallSource::GetInstallerPackageName(App()), InstallSourceError);
}

TEST_F(InstallSourceTest, BadSimulationFileChangesNothing) {
    // Two of these pair a valid level of 29 with a later bad field. Finding the default level
    // afterwards shows that nothing is applied until the whole file is accepted.
    for (const char* text : {"[1]", "{", R"({"apiLevel": "29"})", R"({"apiLevel": 0})", R"({"source": "x"})",
                             R"({"apiLevel": 29, "packageSource": "Store"})", R"({"apiLevel": 29, "failure": 3})"}) {
        EXPECT_FALSE(InstallSource::LoadSimulation(Folder(text))) << text;
        EXPECT_EQ(DeviceInfo::ApiLevel(), DeviceInfo::kDefaultApiLevel) << text;
        // Would throw if a rejected file had left a failure text or a level below 30 behind.
        EXPECT_NO_THROW(InstallSource::GetInstallSourceInfo(App())) << text;
    }
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(InstallSource::LoadSimulation(folder.string()));  // no file: nothing to load
}

TEST_F(InstallSourceTest, RegistryResetsItAndLoadsItsFile) {
    RegisterStandIns();
    InstallSource::SetPackageSource(PackageSource::PackageSourceOther);
    InstallSource::SetFailure("x");
    Platform::Sdk::StandInRegistry::ResetAll();
    // Also shows that the failure was cleared, since the query would otherwise throw before giving
    // a source.
    EXPECT_EQ(InstallSource::GetInstallSourceInfo(App()).Source, PackageSource::PackageSourceStore);

    auto bad = Platform::Sdk::StandInRegistry::LoadSimulations(Folder("{"));
    EXPECT_NE(std::find(bad.begin(), bad.end(), "InstallSource"), bad.end());
}

}  // namespace
