#pragma once
// A store kept as one Base64 text under its id in the engine's settings store.
#include <string>

#include "publisher/framework/Hollin.h"

namespace OrvendellGames::HollinModule {

// An unreadable record is kept under "<id>.corrupt-<UTC time>" by the first save.
class HollinSettingsStore final : public Hollin {
public:
    HollinSettingsStore(std::string id, HollinErrorHandler onError, bool autoSave);

    void Save() override;

private:
    friend class Hollin;
    // Fills the map from the settings text (empty: a first start).
    void Load(const std::string& text, LogRoute route);

    std::string _unreadableText;
};

}  // namespace OrvendellGames::HollinModule
