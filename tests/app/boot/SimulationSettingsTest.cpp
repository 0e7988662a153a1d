/*
 * Loads NetworkTime.json through SimulationSettings::Load and checks both its outcomes. A valid
 * file returns an empty string and changes only the members it names; a bad one returns a message
 * and leaves the settings at their defaults. The message starts with the folder and file name,
 * gives the cause and ends by saying that the defaults are used.
 */
#include <gtest/gtest.h>

#include "app/boot/NetworkTimeSettings.h"
#include "app/boot/SimulationSettings.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::NetworkTimeSettings;
using App::SimulationSettings;

struct SettingsCase {
    const char* name;
    const char* text;  // null: no file
    const char* error;
};

// Takes the simulation folder from the fixture and the case from the parameter interface, since
// the fixture is not itself parameterised.
class NetworkTimeFileTest : public BootTesting::BootFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(NetworkTimeFileTest, ABadFileIsAClearErrorAndTheDefaults) {
    const SettingsCase& c = GetParam();
    // The fixture's SetUp has already written this file. Without the removal, the case with no
    // text would load that one instead of finding none.
    std::filesystem::remove(simulation / NetworkTimeSettings::kFileName);
    if (c.text) Write(NetworkTimeSettings::kFileName, c.text);
    NetworkTimeSettings settings;
    const std::string error = SimulationSettings::Load(simulation / NetworkTimeSettings::kFileName, settings);
    EXPECT_EQ(error.rfind("Simulation/NetworkTime.json: ", 0), 0u) << error;
    // An empty expected text is found in any string, so the malformed case checks just the prefix
    // and the ending, not the parser's own wording.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("; using the defaults"), std::string::npos) << error;
    const NetworkTimeSettings defaults;
    // Some cases put a valid host before a bad port. The host must be back at its default too, so
    // a file is taken as a whole or not at all.
    EXPECT_EQ(settings.host, defaults.host);
    EXPECT_EQ(settings.port, defaults.port);
    EXPECT_EQ(settings.receiveTimeoutSeconds, defaults.receiveTimeoutSeconds);
}

// The port cases cover both sides of 1 to 65535, a fraction, a string and 99999999999, which does
// not fit a 32-bit integer and so must fail as a bad port instead of wrapping to another number.
INSTANTIATE_TEST_SUITE_P(
    Files, NetworkTimeFileTest,
    ::testing::Values(
        SettingsCase{"MissingFile", nullptr, "no such file"},
        SettingsCase{"NotAnObject", R"([{"port": 123}])", "the settings are not a JSON object"},
        SettingsCase{"Malformed", R"({"port": 12)", ""},
        SettingsCase{"PortOfWrongType", R"({"host": "h", "port": "123"})", "port"},
        SettingsCase{"PortAsFraction", R"({"port": 123.5})", "port"},
        SettingsCase{"PortOutOfRange", R"({"host": "h", "port": 70000})", "\"port\" must be 1 to 65535, not 70000"},
        SettingsCase{"PortZero", R"({"port": 0})", "\"port\" must be 1 to 65535, not 0"},
        SettingsCase{"PortBeyondAnInteger", R"({"port": 99999999999})", "port"},
        SettingsCase{"NegativeTimeout", R"({"receiveTimeoutSeconds": -1})", "\"receiveTimeoutSeconds\" must be above 0 and at most 60, not -1"},
        SettingsCase{"EmptyHost", R"({"host": ""})", "\"host\" is empty"},
        SettingsCase{"HostOfWrongType", R"({"host": 127})", "host"}),
    [](const auto& info) { return std::string(info.param.name); });

using NetworkTimeFile = BootTesting::BootFixture;

TEST_F(NetworkTimeFile, SetsWhatItNamesAndKeepsTheRest) {
    // Only the port is named, so the host must keep its default, and the unknown member must not
    // make the load fail.
    Write(NetworkTimeSettings::kFileName, R"({"port": 1123, "comment": "unknown members are ignored"})");
    NetworkTimeSettings settings;
    EXPECT_EQ(SimulationSettings::Load(simulation / NetworkTimeSettings::kFileName, settings), "");
    EXPECT_EQ(settings.port, 1123);
    EXPECT_EQ(settings.host, "127.0.0.1");
    EXPECT_EQ(settings.ToSntp().Port, 1123);
}

// Reads the file in the source tree directly, so an edit that breaks the shipped settings fails
// here without a boot.
TEST(SimulationSettingsShipped, TheShippedNetworkTimeFileIsValid) {
    NetworkTimeSettings settings;
    EXPECT_EQ(SimulationSettings::Load(TestSupport::SourcePath("assets/Simulation/NetworkTime.json"), settings), "");
}

}  // namespace
