/*
 * Feeds argument lists to CommandLine::Parse and checks either the parsed fields or the exact
 * message. On a mistake Parse returns an empty result and fills the error string; otherwise the
 * result holds the boot options and the run's own settings. The table covers the mistakes together
 * with the simulation folder and platform, and a separate test puts the remaining options on one
 * line.
 */
#include <gtest/gtest.h>

#include "app/boot/CommandLine.h"

namespace {

using App::CommandLine;
using Engine::RuntimePlatform;

// Trailing members left out of a table row fall back to no simulation folder and Android, which
// are also what an empty command line must give.
struct LineCase {
    const char* name;
    std::vector<std::string> args;
    const char* error;  // empty: parses
    std::string simulation = {};
    RuntimePlatform platform = RuntimePlatform::Android;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ParsesOrNamesTheMistake) {
    const LineCase& c = GetParam();
    std::string error;
    auto line = CommandLine::Parse(c.args, error);
    // Looks at the first character: an empty message means that the row must parse, any other text
    // must be matched in full.
    if (*c.error) {
        EXPECT_FALSE(line);
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->BootOptions.SimulationDir, c.simulation);
    EXPECT_EQ(line->BootOptions.Platform, c.platform);
}

// The arguments hold no program name. A missing value and an empty one give the same message, and
// a number must fill its whole argument, so "3x" is refused like "0". The row names become test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{"NothingRunsAsAndroidWithTheShippedSimulation", {}, ""},
        LineCase{"SimulationPicksAnotherFolder", {"--simulation", "/tmp/sim"}, "", "/tmp/sim"},
        LineCase{"PlatformIos", {"--fast", "--platform", "ios"}, "", "", RuntimePlatform::IPhonePlayer},
        LineCase{"PlatformAndroid", {"--platform", "android", "--simulation", "s"}, "", "s"},
        LineCase{"PlatformOfAnotherName", {"--platform", "windows"}, "--platform takes android or ios, not 'windows'"},
        LineCase{"PlatformIsCaseSensitive", {"--platform", "iOS"}, "--platform takes android or ios, not 'iOS'"},
        LineCase{"SimulationWithoutFolder", {"--simulation"}, "--simulation needs a value"},
        LineCase{"SimulationWithEmptyFolder", {"--simulation", ""}, "--simulation needs a value"},
        LineCase{"PlatformWithoutValue", {"--fast", "--platform"}, "--platform needs a value"},
        LineCase{"FramesNotANumber", {"--frames", "ten"}, "--frames takes a whole number of frames, not 'ten'"},
        LineCase{"AutoplayOfNoLevel", {"--autoplay", "0"}, "--autoplay takes a number of levels from 1, not '0'"},
        LineCase{"AutoplayNotANumber", {"--autoplay", "3x"}, "--autoplay takes a number of levels from 1, not '3x'"},
        LineCase{"AutoplayWithoutValue", {"--fast", "--autoplay"}, "--autoplay needs a value"},
        LineCase{"AutoplayChaptersWithAutoplay", {"--autoplay", "4", "--autoplay-chapters", "1"}, ""},
        LineCase{"AutoplayChaptersAlone", {"--autoplay-chapters", "1"}, "--autoplay-chapters and --autoplay-hard-levels go with --autoplay"},
        LineCase{"AutoplayHardLevelsNegative", {"--autoplay", "3", "--autoplay-hard-levels", "-1"},
                 "--autoplay-hard-levels takes a whole number, not '-1'"},
        LineCase{"AutoplayHardLevelsWithoutValue", {"--autoplay", "3", "--autoplay-hard-levels"}, "--autoplay-hard-levels needs a value"},
        LineCase{"UnknownOption", {"--simulate", "x"}, "unknown option '--simulate'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Flags stand between options that take a value, so each option must consume exactly its own
// arguments: "--frames 30 --fast" gives 30 frames and still sets the flag.
TEST(CommandLine, KeepsFramesDataAndFlags) {
    std::string error;
    auto line = CommandLine::Parse({"--frames", "30", "--fast", "--data", "/tmp/d", "--registrations",
                                    "--analytics-trace", "--autoplay", "12", "--autoplay-chapters", "2", "--autoplay-hard-levels", "1",
                                    "--show-ad-placements"},
                                   error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->Frames, 30);
    EXPECT_TRUE(line->BootOptions.Fast);
    EXPECT_EQ(line->BootOptions.DataDir, "/tmp/d");
    EXPECT_TRUE(line->ListRegistrations);
    EXPECT_TRUE(line->AnalyticsTrace);
    EXPECT_EQ(line->Autoplay, 12);
    EXPECT_EQ(line->AutoplayChapters, 2);
    EXPECT_EQ(line->AutoplayHardLevels, 1);
    EXPECT_TRUE(line->BootOptions.ShowAdPlacements);
    EXPECT_FALSE(line->Help);
}

}  // namespace
