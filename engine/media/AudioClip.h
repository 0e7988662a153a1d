#pragma once
// A sound asset: its length and format, and the sound file a build with audio output plays
// (a WAV file below Resources/, named by its resource path; empty for a clip made in code). The
// headless build holds no samples and never opens the file.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace Engine {

class AudioClip : public Asset {
public:
    static constexpr std::string_view kAssetType = "AudioClip";
    std::string_view AssetTypeName() const override { return kAssetType; }

    float length = 0;  // seconds
    int frequency = 44100;
    int channels = 2;
    std::string audioPath;

    int samples() const { return static_cast<int>(std::lround(static_cast<double>(length) * frequency)); }

    void Reflect(Visitor& v) {
        v.Field("length", length);
        v.Field("frequency", frequency);
        v.Field("channels", channels);
        v.Field("audioPath", audioPath);
    }
};

}  // namespace Engine
