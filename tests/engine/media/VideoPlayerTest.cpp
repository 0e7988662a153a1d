/*
 * Runs VideoPlayer on the simulated clock, with one-byte files for videos, and checks its prepare,
 * play and error events. Prepare or Play makes a request that a later Step settles; the handlers
 * hooked up by Player() then append to events in the order they are called. Size and length come
 * from an optional JSON sidecar beside the video, named by adding .json to the full file name. The
 * parameterized suite covers sidecars that are refused before their content matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/media/VideoPlayer.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace Engine;

namespace MediaTest {
namespace {

class VideoTest : public MediaWorld {
protected:
    // Players made in one test share the events list, so a test with several of them clears it in
    // between.
    VideoPlayer* Player(const std::string& url) {
        auto* p = GameObject::Create("video")->AddComponent<VideoPlayer>();
        p->url = url;
        p->prepareCompleted.Add([this](VideoPlayer*) { events.push_back("prepared"); });
        p->errorReceived.Add([this](VideoPlayer*, const std::string& m) { events.push_back("error: " + m); });
        p->loopPointReached.Add([this](VideoPlayer*) { events.push_back("end"); });
        return p;
    }
    std::vector<std::string> events;
};

TEST_F(VideoTest, PreparesOnALaterFrameWithTheDefaultSize) {
    VideoPlayer* p = Player(Write("intro.mp4", "x").string());
    p->Prepare();
    EXPECT_FALSE(p->isPrepared());
    Step(0.1);
    EXPECT_TRUE(p->isPrepared());
    EXPECT_FALSE(p->isPlaying());
    // No sidecar was written, so the player falls back to 1080 by 1920.
    EXPECT_EQ(p->width(), 1080);
    EXPECT_EQ(p->height(), 1920);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared"}));
}

TEST_F(VideoTest, AnOutOfRangeSidecarSizeIsAnError) {
    // Each text breaks one rule and keeps the other side at a valid 100: 1e20 fits no integer
    // type, -5 is negative, 10.5 is not whole, and 100000 is a whole number but too large.
    for (const char* side : {R"({"width": 1e20, "height": 100})", R"({"width": 100, "height": -5})",
                             R"({"width": 10.5, "height": 100})", R"({"width": 100, "height": 100000})"}) {
        events.clear();
        auto path = Write("odd.mp4", "x");
        Write("odd.mp4.json", side);
        VideoPlayer* p = Player(path.string());
        p->Prepare();
        Step(0.1);
        EXPECT_FALSE(p->isPrepared()) << side;
        // Players of earlier rounds are still in the world, so a count of 1 also shows that a
        // failed prepare is not reported again.
        ASSERT_EQ(events.size(), 1u) << side;
        EXPECT_NE(events[0].find("error: "), std::string::npos) << side;
    }
}

TEST_F(VideoTest, PlayPreparesThenPlaysForTheSidecarLength) {
    auto path = Write("clip.mp4", "x");
    Write("clip.mp4.json", R"({"width": 720, "height": 1280, "length": 1.0})");
    VideoPlayer* p = Player("file://" + path.string());
    p->Play();
    Step(0.1);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->width(), 720);
    StepTo(1.0);
    // Playing starts once the prepare settles at 0.1, so a length of 1.0 runs out at about 1.1:
    // still playing here, finished by 1.2.
    EXPECT_TRUE(p->isPlaying());
    StepTo(1.2);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "end"}));
    p->Stop();
    // Stop drops the prepared state too, not just the playback.
    EXPECT_FALSE(p->isPrepared());
}

TEST_F(VideoTest, MissingFileOrBadDescriptionReportsAnError) {
    VideoPlayer* missing = Player((dir / "nope.mp4").string());
    missing->Play();
    // The error arrives with the next frame and not from inside Play, so a caller can count on its
    // handlers not running during the call.
    EXPECT_TRUE(events.empty());
    Step(0.1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("nope.mp4"), std::string::npos);
    EXPECT_FALSE(missing->isPrepared());
    EXPECT_FALSE(missing->isPlaying());

    events.clear();
    auto bad = Write("bad.mp4", "x");
    Write("bad.mp4.json", R"({"width": -3})");
    Player(bad.string())->Prepare();
    Step(0.1);
    ASSERT_EQ(events.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(events[0].rfind("error: ", 0), 0u);
    EXPECT_TRUE(Log::Contains("VideoPlayer", LogType::Error));
}

// A description that is no small regular file is refused as it is read: nothing blocks on a FIFO
// and nothing large is read whole.
struct SidecarCase {
    std::string name;
    // Creates the unfit sidecar at the path it is given, which does not exist yet.
    std::function<void(const std::filesystem::path&)> make;
    std::string error;  // part of the error
};
// googletest finds this overload through the type's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const SidecarCase& c, std::ostream* os) { *os << c.name; }

class VideoSidecar : public VideoTest, public ::testing::WithParamInterface<SidecarCase> {};

TEST_P(VideoSidecar, IsRefusedWithAnError) {
    auto path = Write("clip.mp4", "x");
    std::filesystem::path side = path;
    // += extends the file name to clip.mp4.json, whereas /= would add a path level and
    // replace_extension would drop the .mp4.
    side += ".json";
    GetParam().make(side);
    Player(path.string())->Prepare();
    Step(0.1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("error: the video description cannot be read: "), std::string::npos) << events[0];
    EXPECT_NE(events[0].find(GetParam().error), std::string::npos) << events[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, VideoSidecar,
    ::testing::Values(SidecarCase{"LargerThanADescription",
                                  [](const std::filesystem::path& side) {
                                      // Valid JSON followed by 131072 spaces, twice the limit of
                                      // 65536 bytes, so its size is the only ground for refusing
                                      // it.
                                      std::ofstream(side) << R"({"width": 720, "height": 1280})"
                                                          << std::string(1 << 17, ' ');
                                  },
                                  "is larger than 65536 bytes"},
                      SidecarCase{"Fifo", [](const std::filesystem::path& side) { ASSERT_EQ(::mkfifo(side.c_str(), 0600), 0); },
                                  "is not a regular file"},
                      SidecarCase{"Folder", [](const std::filesystem::path& side) { std::filesystem::create_directory(side); },
                                  "is a folder"}),
    [](const auto& info) { return info.param.name; });

TEST_F(VideoTest, InactivePlayerRefusesToPrepare) {
    VideoPlayer* p = Player(Write("a.mp4", "x").string());
    p->gameObject()->SetActive(false);
    p->Prepare();
    EXPECT_TRUE(Log::Contains("inactive", LogType::Error));
    p->gameObject()->SetActive(true);
    // Shows that the refused request was not kept: the player is active again and a frame has
    // passed, yet nothing is prepared.
    Step(0.1);
    EXPECT_FALSE(p->isPrepared());
}

}  // namespace
}  // namespace MediaTest
