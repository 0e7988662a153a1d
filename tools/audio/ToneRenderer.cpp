/*
 * Mixes the notes of a description in floating point, turns the mix into 16-bit samples and wraps
 * those in a WAV header. The three steps share no state: the caller carries the samples, their
 * count and the same rate from Render to EncodeWav and ClipJson. Rate and note durations are
 * divisors and must be above 0, which ToneDescription::Parse ensures.
 */
#include "tools/audio/ToneRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace Tools::Audio {
namespace {

// A fixed pseudo-random sequence in [-1, 1], one per note.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    double Next() {
        _state = _state * 1664525u + 1013904223u;
        // The upper 24 bits, 0 to 16777215, are divided by 8388608 and shifted down by 1, giving
        // -1 up to just below 1.
        return static_cast<double>(_state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    uint32_t _state;
};

double Sample(Wave wave, double phase, Noise& noise) {
    // Only the fraction of the phase counts. Over one cycle the triangle goes from -1 at 0 to 1 at
    // 0.5 and back; noise ignores the phase, so a note's frequency does not change it.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * std::numbers::pi * cycle);
        case Wave::Square:
            return cycle < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle:
            return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
        case Wave::Saw:
            return 2 * cycle - 1;
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

// Low byte first on any machine, as WAV requires.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::vector<int16_t> ToneRenderer::Render(const ToneDescription& d) {
    const double rate = d.SampleRate;
    const size_t count = static_cast<size_t>(std::ceil(d.Length() * rate));
    std::vector<double> mix(count, 0.0);
    for (size_t i = 0; i < d.Notes.size(); ++i) {
        const Note& n = d.Notes[i];
        Noise noise(static_cast<uint32_t>(i));
        const size_t first = static_cast<size_t>(std::llround(n.Start * rate));
        const size_t length = static_cast<size_t>(std::llround(n.Duration * rate));
        double phase = 0;
        // Start and length are rounded separately and can pass the end: 10.5 and 20.5 samples
        // become 11 + 21 = 32, while ceil(31) leaves room for 31.
        for (size_t k = 0; k < length && first + k < count; ++k) {
            const double t = static_cast<double>(k) / rate;
            const double rise = n.Attack > 0 ? std::min(1.0, t / n.Attack) : 1.0;
            const double fall = n.Release > 0 ? std::min(1.0, (n.Duration - t) / n.Release) : 1.0;
            mix[first + k] += n.Volume * std::max(0.0, rise * fall) * Sample(n.Shape, phase, noise);
            // Adding up the current frequency keeps the wave unbroken during a glide; from 880 to
            // 660 Hz, the halfway step uses 770.
            phase += (n.Frequency + (n.To - n.Frequency) * (t / n.Duration)) / rate;
        }
    }
    std::vector<int16_t> samples(count);
    // Overlapping notes may add up past 1, so the limit is applied to the finished mix: 1.3
    // becomes 1 and then 32767.
    for (size_t k = 0; k < count; ++k)
        samples[k] = static_cast<int16_t>(std::lround(std::clamp(mix[k] * d.Volume, -1.0, 1.0) * 32767));
    return samples;
}

std::string ToneRenderer::EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::string ToneRenderer::ClipJson(size_t sampleCount, int sampleRate, const std::string& audioPath) {
    nlohmann::ordered_json clip;
    clip["length"] = static_cast<float>(static_cast<double>(sampleCount) / sampleRate);
    clip["frequency"] = sampleRate;
    clip["channels"] = 1;
    clip["audioPath"] = audioPath;
    return clip.dump(1) + "\n";
}

}  // namespace Tools::Audio
