/*
 * Checks the sound tool from JSON text to the WAV file and the clip description written beside it.
 * Parsing turns layers into timed notes, rendering turns those into 16-bit samples, and encoding
 * adds the header; the first tests examine these steps directly. Sound is judged by numbers such
 * as sample counts, sign changes and peaks, since no test can listen. The error table and the
 * command tests then cover refused descriptions, exit codes and the files left on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/audio/AudioTool.h"
#include "tools/audio/ToneDescription.h"
#include "tools/audio/ToneRenderer.h"

namespace {

namespace fs = std::filesystem;
using namespace Tools::Audio;

// Uses EXPECT because ASSERT cannot return from a function with a result; after a failed parse the
// test goes on with d as it stands.
ToneDescription Described(const std::string& json) {
    ToneDescription d;
    std::vector<std::string> errors;
    EXPECT_TRUE(ToneDescription::Parse(json, "test.json", d, errors)) << (errors.empty() ? "" : errors[0]);
    return d;
}

// Estimates pitch without a spectrum: a plain wave changes sign twice a cycle. Zero counts as
// positive, so silence gives 0 and a step from -1 through 0 to 1 counts once. The range leaves out
// to, which must not exceed the number of samples.
int SignChanges(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int changes = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    return changes;
}

// Copies the bytes because the offset need not be aligned for a direct read. The value comes out
// in the host's byte order, which matches WAV on a little-endian machine. The caller must leave 4
// bytes after at.
uint32_t Read32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The numbers follow from the description: 22050 samples a second for 0.1 s are 2205, and 441 Hz
// gives 44.1 cycles, so about 88 sign changes. A click would come from a sudden jump, so the first
// sample must be 0 and the last close to it.
TEST(ToneRenderer, ASineToneSoundsAtItsPitchForItsDurationWithoutClicks) {
    const ToneDescription d = Described(
        R"({"sampleRate": 22050, "layers": [{"type": "tone", "wave": "sine", "duration": 0.1, "frequency": 441,
            "attack": 0.01, "release": 0.01}]})");
    const std::vector<int16_t> samples = ToneRenderer::Render(d);
    ASSERT_EQ(samples.size(), 2205u);
    EXPECT_NEAR(SignChanges(samples, 0, samples.size()), 2 * 44, 2) << "44 cycles of 441 Hz in 0.1 s";
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(samples.back()), 1000) << "the release brings it down to silence";
    int16_t peak = 0;
    for (int16_t s : samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    // Near the 16-bit limit of 32767, so a single tone without a volume member is expected to use
    // almost the full range.
    EXPECT_GT(peak, 32000);
}

// Notes start at start + index * step, and a dash takes up a step without adding a note. Here A4
// is at 0.5, the rest at 0.75 and A5 at 1.0. Legato 0.5 makes a note last half a step, 0.125, so
// the clip ends at 1.0 + 0.125 + 0.1 of tail, which is 1.225.
TEST(ToneRenderer, AMelodyPlaysOneNoteAStepAndRestsOnADash) {
    const ToneDescription d = Described(
        R"({"tail": 0.1, "layers": [{"type": "melody", "wave": "square", "start": 0.5, "step": 0.25, "legato": 0.5,
            "notes": ["A4", "-", "A5"]}]})");
    ASSERT_EQ(d.Notes.size(), 2u);
    EXPECT_DOUBLE_EQ(d.Notes[0].Start, 0.5);
    EXPECT_DOUBLE_EQ(d.Notes[1].Start, 1.0);
    EXPECT_DOUBLE_EQ(d.Notes[1].Duration, 0.125);
    EXPECT_NEAR(d.Notes[1].Frequency, 880, 1e-9);
    EXPECT_DOUBLE_EQ(d.Length(), 1.225);
    const std::vector<int16_t> samples = ToneRenderer::Render(d);
    // The description gives no sampleRate, so this has to equal the default for the positions
    // below to be right.
    const size_t rate = 22050;
    EXPECT_EQ(SignChanges(samples, 0, rate / 2), 0) << "silent before the start";
    // A4 ends at 0.625 s and A5 begins at 1.0 s. The window from 0.65 to 0.95 s keeps clear of
    // both edges.
    EXPECT_EQ(SignChanges(samples, rate * 65 / 100, rate * 95 / 100), 0) << "silent in the rest";
}

// A semitone multiplies the frequency by the twelfth root of 2. C4 is 9 below A4, so 440 /
// 2^(9/12) is about 261.626. Names that are refused give 0, which is no valid pitch and so can
// serve as the sign of failure.
TEST(ToneRenderer, NoteNamesFollowEqualTemperamentFromA4) {
    const std::pair<const char*, double> kNotes[] = {
        {"A4", 440}, {"A3", 220}, {"C4", 261.6256}, {"C#5", 554.3653}, {"Bb3", 233.0819}};
    for (const auto& [name, hz] : kNotes) EXPECT_NEAR(ToneDescription::NoteFrequency(name), hz, 1e-3) << name;
    for (const char* bad : {"H4", "A", "A9", "C##4", "a4", ""})
        EXPECT_EQ(ToneDescription::NoteFrequency(bad), 0) << bad;
}

// The noise layer matters most here: its random-looking samples must come out the same in both
// renders.
TEST(ToneRenderer, TheSameDescriptionGivesTheSameWavBytes) {
    const std::string json =
        R"({"layers": [{"type": "tone", "wave": "noise", "duration": 0.05, "frequency": 100},
                       {"type": "tone", "wave": "saw", "duration": 0.05, "frequency": 300, "to": 900}]})";
    const std::vector<int16_t> samples = ToneRenderer::Render(Described(json));
    const std::string wav = ToneRenderer::EncodeWav(samples, 22050);
    EXPECT_EQ(wav, ToneRenderer::EncodeWav(ToneRenderer::Render(Described(json)), 22050));
    // The header takes 44 bytes and a mono sample 2. The size at offset 4 leaves out the first 8
    // bytes of the file, while the one at 40 counts the sample data alone.
    ASSERT_EQ(wav.size(), 44 + samples.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(Read32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Read32(wav, 24), 22050u) << "sample rate";
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Read32(wav, 40), samples.size() * 2);
}

struct ErrorCase {
    std::string Name;
    std::string Json;
    std::string Expected;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Name; }
};

class ToneErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ToneErrors, AreReportedWithFilePathAndWhatWasExpected) {
    ToneDescription d;
    std::vector<std::string> errors;
    EXPECT_FALSE(ToneDescription::Parse(GetParam().Json, "chime.json", d, errors));
    // Ends the test before errors[0] is read from an empty list.
    ASSERT_FALSE(errors.empty());
    // The whole text of the first message must match, so a row depends on the order in which
    // problems are found as well as on the wording.
    EXPECT_EQ(errors[0], "chime.json: " + GetParam().Expected);
}

// The file name is left out because the test adds it. TooLong starts at 25 s and lasts 10 s, so it
// ends at 35, past the limit of 30, although neither number exceeds it alone.
const ErrorCase kErrorCases[] = {
    {"NotJson", "{", "(top level): expected JSON; the text is not valid JSON"},
    {"UnknownMember", R"({"layers": [{"type": "tone", "duration": 1, "frequency": 440, "pitch": 3}]})",
     "layers[0].pitch: is not a known member here"},
    {"NoLayers", R"({"layers": []})", "layers: expected at least one layer"},
    {"UnknownWave", R"({"layers": [{"type": "tone", "wave": "organ", "duration": 1, "frequency": 440}]})",
     "layers[0].wave: expected one of sine, square, triangle, saw, noise; got \"organ\""},
    {"UnknownLayerType", R"({"layers": [{"type": "chord"}]})",
     "layers[0].type: expected one of tone, melody; got \"chord\""},
    {"ToneWithoutDuration", R"({"layers": [{"type": "tone", "frequency": 440}]})",
     "layers[0].duration: is missing; expected a number"},
    {"InaudibleFrequency", R"({"layers": [{"type": "tone", "duration": 1, "frequency": 5}]})",
     "layers[0].frequency: expected a number from 20 to 20000, got 5"},
    {"BadNoteName", R"({"layers": [{"type": "melody", "step": 0.2, "notes": ["C4", "X9"]}]})",
     "layers[0].notes[1]: expected a note such as \"A4\", \"C#5\" or \"Bb3\", or \"-\"; got \"X9\""},
    {"TooLong", R"({"layers": [{"type": "tone", "start": 25, "duration": 10, "frequency": 440}]})",
     "layers: the clip would last longer than 30 seconds"},
    {"UnsafeName", R"({"name": "../x", "layers": [{"type": "tone", "duration": 1, "frequency": 440}]})",
     "name: expected a name of letters, digits, '_', '-' and '.' (not starting with '.'), got \"../x\""},
};
INSTANTIATE_TEST_SUITE_P(Audio, ToneErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return info.param.Name; });

// Gives the command a folder laid out like the game's assets, because the clip file stores its
// sound's path relative to Resources.
class AudioCommand : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pq-audio-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        sounds = folder / "assets" / "Resources" / "Audio" / "Sfx";
        fs::create_directories(sounds);
        // Closed at the end of the statement, so the description is complete on disk before a test
        // runs the command.
        std::ofstream(sounds / "click.tone.json")
            << R"({"name": "Click", "layers": [{"type": "tone", "duration": 0.05, "frequency": 1200}]})";
    }
    void TearDown() override { fs::remove_all(folder); }
    // Clears the text of the previous run, and calls the free function by its full name because
    // this member hides it.
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return Tools::Audio::Run(args, out, err);
    }
    fs::path folder, sounds;
    std::ostringstream out, err;
};

TEST_F(AudioCommand, RendersTheSoundAndAClipThatNamesItBelowResources) {
    ASSERT_EQ(Run({"render", (sounds / "click.tone.json").string()}), 0) << err.str();
    ASSERT_TRUE(fs::exists(sounds / "Click.wav"));
    // 0.05 s at 22050 Hz is 1102.5 samples, rounded up to 1103, so the file has 44 + 2206 = 2250
    // bytes.
    EXPECT_EQ(fs::file_size(sounds / "Click.wav"), 44u + 1103u * 2);
    const auto clip = nlohmann::json::parse(std::ifstream(sounds / "Click.audioclip.json"));
    EXPECT_EQ(clip["audioPath"], "Audio/Sfx/Click.wav");
    EXPECT_EQ(clip["frequency"], 22050);
    EXPECT_EQ(clip["channels"], 1);
    // The length comes from the samples written, about 0.050023 s, and not from the 0.05 asked
    // for; the tolerance is tight enough to tell them apart.
    EXPECT_NEAR(clip["length"].get<double>(), 1103.0 / 22050, 1e-6);
    EXPECT_NE(out.str().find("wrote " + (sounds / "Click.wav").string()), std::string::npos) << out.str();
}

// Without a Resources folder above it, the output has no path that a clip could name, so the run
// fails before the sound is written.
TEST_F(AudioCommand, RefusesAFolderOutsideResourcesAndBadFiles) {
    EXPECT_EQ(Run({"render", "--out", (folder / "loose").string(), (sounds / "click.tone.json").string()}),
              1);
    EXPECT_NE(err.str().find("is not below a folder named Resources"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(folder / "loose" / "Click.wav"));

    std::ofstream(sounds / "bad.tone.json") << R"({"layers": [{"type": "tone"}]})";
    // The good file comes second and still leaves no sound behind, while the bad one alone is
    // enough to make the result 1.
    EXPECT_EQ(Run({"check", (sounds / "bad.tone.json").string(), (sounds / "click.tone.json").string()}), 1);
    EXPECT_NE(err.str().find("bad.tone.json: layers[0].duration: is missing"), std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(sounds / "Click.wav")) << "check writes nothing";
}

// A wrong command line gives 2, distinct from the 1 for descriptions that fail.
TEST_F(AudioCommand, MalformedCommandLinesShowTheUsage) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"play", "x.json"}, {"render"}, {"render", "--out"}}) {
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("usage: pq-audio"), std::string::npos);
    }
}

}  // namespace
