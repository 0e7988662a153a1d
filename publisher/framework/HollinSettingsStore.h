#pragma once
// A store kept as one Base64 text under its id in the engine's settings store.
#include <string>

#include "publisher/framework/Hollin.h"

namespace OrvendellGames::HollinModule {

class HollinSettingsStore final : public Hollin {
public:
    // Suffix of the key under which an unreadable record is kept before the first save.
    static constexpr std::string_view UnreadableSuffix = ".corrupt";

    HollinSettingsStore(std::string id, HollinErrorHandler onError, bool autoSave);

    void Save() override;

private:
    friend class Hollin;
    // Fills the map from the settings text (empty: a first start).
    void Load(const std::string& text, LogRoute route);

    std::string _unreadableText;
};

}  // namespace OrvendellGames::HollinModule
