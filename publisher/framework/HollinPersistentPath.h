#pragma once
// A store kept as raw bytes in "<persistent folder>/<id>.hollin".
#include <string>

#include "publisher/framework/Hollin.h"

namespace OrvendellGames::HollinModule {

// An unreadable file is renamed to "<file>.corrupt-<UTC time>" before the first save replaces
// it. A file that could not be read for another reason (no access, an I/O error, no free
// descriptor) may be whole: it is reported as Unknown and not written over while the store lives.
class HollinPersistentPath final : public Hollin {
public:
    HollinPersistentPath(std::string id, HollinErrorHandler onError, bool autoSave);

    const std::string& Path() const { return _path; }
    void Save() override;

private:
    friend class Hollin;
    void Load();

    std::string _path;
    std::string _readFailure;  // why the file could not be read; empty when it could
};

}  // namespace OrvendellGames::HollinModule
