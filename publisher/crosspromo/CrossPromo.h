#pragma once
// What the cross-promotion module works on: the promotions (remote data), the download index kept
// across runs and the packaged index of shipped creatives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Reflect.h"

namespace OrvendellGames::FlarimondModule {

struct Package {
    static constexpr std::string_view Id = "com.orvendellgames.flarimond";
};

enum class Resolution { LowResolution = 0, MediumResolution = 1, HighResolution = 2 };

struct CrossPromo {
    std::string title;
    std::string clickUrl;
    std::string impressionUrl;
    std::string localImagePath;
    std::vector<std::string> hrImages;
    std::vector<std::string> mrImages;
    std::vector<std::string> lrImages;
    std::string videoUrl;
    std::string remoteVideoExtension;
    std::string localVideoPath;
    int64_t iosAppID = 0;
    std::string iosDeeplinkUrl;

    void Reflect(Engine::Visitor& v) {
        v.Field("title", title);
        v.Field("clickUrl", clickUrl);
        v.Field("impressionUrl", impressionUrl);
        v.Field("localImagePath", localImagePath);
        v.Field("hrImages", hrImages);
        v.Field("mrImages", mrImages);
        v.Field("lrImages", lrImages);
        v.Field("videoUrl", videoUrl);
        v.Field("remoteVideoExtension", remoteVideoExtension);
        v.Field("localVideoPath", localVideoPath);
        v.Field("iosAppID", iosAppID);
        v.Field("iosDeeplinkUrl", iosDeeplinkUrl);
    }
    friend bool operator==(const CrossPromo&, const CrossPromo&) = default;
};

struct CrossPromoData {
    std::string PinnedPromoId;
    Engine::Dictionary<std::string, CrossPromo> Promos;

    void Reflect(Engine::Visitor& v) {
        v.Field("PinnedPromoId", PinnedPromoId);
        v.Field("Promos", Promos);
    }
};

using PathIndex = Engine::Dictionary<std::string, std::string>;

// Address to downloaded file path, for images and for videos.
struct ModuleData {
    PathIndex images;
    PathIndex videos;
};

// Address to file name inside the packaged streaming-files folder.
struct LocalCache {
    PathIndex streamingAssets;
};

}  // namespace OrvendellGames::FlarimondModule

PQ_ENUM_NAMES(OrvendellGames::FlarimondModule::Resolution,
              {"LowResolution", 0}, {"MediumResolution", 1}, {"HighResolution", 2});
