#pragma once
// A sound description: tones and melodies mixed into one mono clip, read from JSON and checked.
// Times are seconds, frequencies hertz, volumes 0..1.
//
//   {"name": "Tap", "sampleRate": 22050, "volume": 0.8, "tail": 0.05,
//    "layers": [
//      {"type": "tone", "wave": "sine", "start": 0, "duration": 0.12, "frequency": 880,
//       "to": 660, "volume": 0.6, "attack": 0.005, "release": 0.08},
//      {"type": "melody", "wave": "triangle", "start": 0, "step": 0.25, "legato": 0.9,
//       "notes": ["C5", "E5", "-", "G5"], "volume": 0.4, "attack": 0.01, "release": 0.1}]}
//
// Waves: sine, square, triangle, saw, noise. A tone glides from "frequency" to "to" (default: no
// glide). A melody plays one note a step ("-" rests), each lasting legato x step; notes are named
// with a letter, an optional '#' or 'b' and an octave (A4 is 440 Hz). Every note rises over its
// attack and falls over its release, both inside its duration. The clip lasts until the last
// layer ends, plus the tail. Any other member is an error, so typos are caught.
#include <filesystem>
#include <string>
#include <vector>

namespace Tools::Audio {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sounding note, after melodies are spread into notes.
struct Note {
    Wave Shape = Wave::Sine;
    double Start = 0, Duration = 0;
    double Frequency = 440, To = 440;
    double Volume = 1, Attack = 0.005, Release = 0.02;
};

struct ToneDescription {
    static constexpr double kMaxSeconds = 30;
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxNotes = 4000;

    std::string Name;
    int SampleRate = 22050;
    double Volume = 1;
    double Tail = 0;
    std::vector<Note> Notes;

    // Seconds from the start to the end of the last note, plus the tail.
    double Length() const;

    // Reads and checks a description; problems go to errors as "<file>: <path>: <expected>".
    // The name defaults to the file's stem.
    static bool Parse(const std::string& text, const std::string& fileName, ToneDescription& out,
                      std::vector<std::string>& errors);
    static bool Load(const std::filesystem::path& path, ToneDescription& out,
                     std::vector<std::string>& errors);
    // The frequency of a note name ("A4" 440, "C#5", "Bb3"), or 0 when it is none.
    static double NoteFrequency(const std::string& name);
};

}  // namespace Tools::Audio
