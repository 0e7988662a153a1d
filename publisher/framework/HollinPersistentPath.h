#pragma once
// A store kept as raw bytes in "<persistent folder>/<id>.hollin".
#include <string>

#include "publisher/framework/Hollin.h"

namespace OrvendellGames::HollinModule {

class HollinPersistentPath final : public Hollin {
public:
    // Appended to the file name of an unreadable record kept before the first save.
    static constexpr std::string_view UnreadableSuffix = ".corrupt";

    HollinPersistentPath(std::string id, HollinErrorHandler onError, bool autoSave);

    const std::string& Path() const { return _path; }
    void Save() override;

private:
    friend class Hollin;
    void Load();

    std::string _path;
};

}  // namespace OrvendellGames::HollinModule
