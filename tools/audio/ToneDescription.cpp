/*
 * Turns the JSON text of a sound into one flat list of notes with absolute start times, in which a
 * note no longer shows the layer it came from. Load reads the file and hands its text to Parse,
 * which fills a local description through Reader. Reading goes on with default values after a
 * problem, and the caller's object is replaced only when none was noted. Limits on single members
 * are checked where they are read; those on the note count and the length need the complete list
 * and come last.
 */
#include "tools/audio/ToneDescription.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/common/CheckedJson.h"

namespace Tools::Audio {
namespace {

using Tools::CheckedJson;

// Must keep the order of the Wave enumerators, since ReadWave turns a word's index into the enum
// value.
constexpr const char* kWaves[] = {"sine", "square", "triangle", "saw", "noise"};

class Reader : public CheckedJson {
public:
    using CheckedJson::CheckedJson;

    Wave ReadWave(const json& v, const std::string& path) {
        // Choice gives back a listed word even after noting a problem, so the search below finds a
        // match: "triangle" is at index 2, Wave::Triangle. A new word belongs in both lists and in
        // the enum, at the same place.
        const std::string w = Choice(v, "wave", path, {"sine", "square", "triangle", "saw", "noise"}, "sine");
        return static_cast<Wave>(std::find(std::begin(kWaves), std::end(kWaves), w) - std::begin(kWaves));
    }

    // The envelope and volume every note of a layer shares.
    void ReadShape(const json& v, const std::string& path, Note& n) {
        n.Shape = ReadWave(v, path);
        n.Volume = Number(v, "volume", path, 0, 1, 1.0);
        n.Attack = Number(v, "attack", path, 0, 10, 0.005);
        n.Release = Number(v, "release", path, 0, 10, 0.02);
    }

    void ReadLayer(const json& v, const std::string& path, std::vector<Note>& notes) {
        if (!v.is_object()) {
            Fail(path, "expected a layer object, got " + Got(v));
            return;
        }
        // After a missing or unknown type Choice returns its first word, so such a layer is read
        // on as a tone.
        const std::string type = Choice(v, "type", path, {"tone", "melody"});
        Note n;
        n.Start = Number(v, "start", path, 0, ToneDescription::kMaxSeconds, 0.0);
        if (type == "tone") {
            Object(v, path,
                   {"type", "wave", "start", "duration", "frequency", "to", "volume", "attack", "release"});
            ReadShape(v, path, n);
            n.Duration = Number(v, "duration", path, 0.001, ToneDescription::kMaxSeconds);
            n.Frequency = Number(v, "frequency", path, 20, 20000);
            // Read after "frequency", which is its default: without "to" both ends of the glide
            // are equal.
            n.To = Number(v, "to", path, 20, 20000, n.Frequency);
            notes.push_back(n);
            return;
        }
        Object(v, path, {"type", "wave", "start", "step", "legato", "notes", "volume", "attack", "release"});
        ReadShape(v, path, n);
        const double step = Number(v, "step", path, 0.01, 10);
        const double legato = Number(v, "legato", path, 0.05, 1, 0.9);
        const json* names = Array(v, "notes", path, ToneDescription::kMaxNotes, true);
        if (!names) return;
        for (size_t i = 0; i < names->size(); ++i) {
            const json& name = (*names)[i];
            if (name == "-") continue;
            const double f = name.is_string() ? ToneDescription::NoteFrequency(name.get<std::string>()) : 0;
            if (f <= 0) {
                Fail(Element(Member(path, "notes"), i),
                     "expected a note such as \"A4\", \"C#5\" or \"Bb3\", or \"-\"; got " + Got(name));
                continue;
            }
            Note played = n;
            // The index counts rests too, so a rest takes up its step: with a step of 0.25 the
            // note at index 3 starts 0.75 s into the layer, and at legato 0.9 it lasts 0.225 s.
            played.Start = n.Start + static_cast<double>(i) * step;
            played.Duration = step * legato;
            played.Frequency = played.To = f;
            notes.push_back(played);
        }
    }
};

}  // namespace

double ToneDescription::Length() const {
    double end = 0;
    // Layers may overlap, so the last note in the list need not be the one that ends last.
    for (const Note& n : Notes) end = std::max(end, n.Start + n.Duration);
    return end + Tail;
}

double ToneDescription::NoteFrequency(const std::string& name) {
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = kSemitones[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    // Exactly one digit must be left after the optional accidental, which refuses "A#" and "A44".
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0;
    const int octave = name[at] - '0';
    // A4 lies 9 semitones above C4, where its octave begins. "C5" gives 12 + 0 - 9 = 3, about
    // 523.25 Hz; "Bb3" gives -12 + 10 - 9 = -11, about 233.08 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

bool ToneDescription::Parse(const std::string& text, const std::string& fileName, ToneDescription& out,
                            std::vector<std::string>& errors) {
    return ReadDescription<Reader>(text, fileName, kMaxBytes, errors, [&](Reader& r, const json& doc) {
        if (!r.Object(doc, "", {"name", "sampleRate", "volume", "tail", "layers"})) return;
        ToneDescription d;
        d.Name =
            r.String(doc, "name", "", std::filesystem::path(fileName).stem().string().substr(0, 128), 128);
        const bool safe =
            !d.Name.empty() && d.Name[0] != '.' && std::all_of(d.Name.begin(), d.Name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
            });
        if (!safe)
            r.Fail("name",
                   "expected a name of letters, digits, '_', '-' and '.' (not starting with '.'), got \"" +
                       d.Name + "\"");
        d.SampleRate = r.Integer(doc, "sampleRate", "", 8000, 48000, 22050);
        d.Volume = r.Number(doc, "volume", "", 0, 1, 1.0);
        d.Tail = r.Number(doc, "tail", "", 0, 10, 0.0);
        if (const json* layers = r.Array(doc, "layers", "", kMaxNotes, true)) {
            if (layers->empty()) r.Fail("layers", "expected at least one layer");
            for (size_t i = 0; i < layers->size(); ++i)
                r.ReadLayer((*layers)[i], CheckedJson::Element("layers", i), d.Notes);
        }
        // Each melody may hold kMaxNotes by itself, so the sum over the layers needs its own
        // check.
        if (d.Notes.size() > kMaxNotes)
            r.Fail("layers", "expected at most " + std::to_string(kMaxNotes) + " notes in all");
        // A start of 20 and a duration of 20 each pass their own range, but end at 40 s. After an
        // earlier problem the test is skipped, as the length would rest on default values.
        if (!r.Failed() && d.Length() > kMaxSeconds)
            r.Fail("layers", "the clip would last longer than 30 seconds");
        if (!r.Failed()) out = std::move(d);
    });
}

bool ToneDescription::Load(const std::filesystem::path& path, ToneDescription& out,
                           std::vector<std::string>& errors) {
    const std::optional<std::string> text = ReadDescriptionFile(path, kMaxBytes, errors);
    return text && Parse(*text, path.string(), out, errors);
}

}  // namespace Tools::Audio
