#pragma once
// Mixes a sound description into 16-bit mono samples and writes them as a WAV file (PCM, no
// extra chunks), with the engine's clip description beside it. The same description gives the
// same bytes on every run (the noise is a fixed sequence per note).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/audio/ToneDescription.h"

namespace Tools::Audio {

class ToneRenderer {
public:
    ToneRenderer() = delete;

    // ceil(Length x SampleRate) samples.
    static std::vector<int16_t> Render(const ToneDescription& description);
    static std::string EncodeWav(const std::vector<int16_t>& samples, int sampleRate);
    // The clip asset ("<name>.audioclip.json"): its length in seconds, rate, one channel, and the
    // resource path of its sound file.
    static std::string ClipJson(size_t sampleCount, int sampleRate, const std::string& audioPath);
};

}  // namespace Tools::Audio
