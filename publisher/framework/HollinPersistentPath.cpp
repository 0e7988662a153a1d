#include "publisher/framework/HollinPersistentPath.h"

#include "engine/storage/Files.h"

namespace OrvendellGames::HollinModule {

namespace {
void LogSaveError(const std::string& reason) {
    Engine::Log::Error("HollinPersistentPath.Save() operation raised an error. " + reason);
}
}  // namespace

HollinPersistentPath::HollinPersistentPath(std::string storeId, HollinErrorHandler onError, bool autosave)
    : Hollin(std::move(storeId), std::move(onError), autosave), _path(HollinUtils::GetPersistentPath(id)) {}

void HollinPersistentPath::Load() {
    auto read = HollinUtils::ReadFromDisk(_path);
    Engine::Log::Info("Hollin> Path: " + _path);
    if (!read.Ok()) {
        ReportUnreadable(read.Error, LogRoute::Direct);
        return;
    }
    if (read.Value.empty()) return;
    FromDecryptedBytes(read.Value, LogRoute::Direct);
}

void HollinPersistentPath::Save() {
    const Bytes bytes = ToEncryptedBytes();
    if (bytes.empty()) return;
    if (_keepUnreadable) {
        // Keep what could not be read; without that copy the old bytes are not overwritten.
        if (Engine::Files::Exists(_path)) {
            auto kept = Engine::Files::Move(_path, _path + std::string(UnreadableSuffix), true);
            if (!kept) {
                LogSaveError(kept.Error);
                return;
            }
        }
        _keepUnreadable = false;
    }
    // Atomic: a temporary file in the same folder renamed over the old one.
    auto written = Engine::Files::WriteAllBytes(_path, bytes);
    if (!written) LogSaveError(written.Error);
}

}  // namespace OrvendellGames::HollinModule
