#include "publisher/framework/HollinPersistentPath.h"

#include <chrono>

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
    if (read.Code == Engine::Files::Status::Failed) {
        _readFailure = read.Error;
        WriteLog(Engine::LogType::Error, "Hollin: cannot read the store; it is left as it is: " + read.Error,
                 LogRoute::Direct);
        if (ErrorCallback) ErrorCallback(HollinError::Unknown);
        return;
    }
    if (!read.Ok()) {
        ReportUnreadable(read.Error, LogRoute::Direct);
        return;
    }
    if (read.Value.empty()) return;
    FromDecryptedBytes(read.Value, LogRoute::Direct);
}

void HollinPersistentPath::Save() {
    if (!_readFailure.empty()) {
        // The map did not start from the file's contents: writing it would lose them.
        LogSaveError("The store was not read at open (" + _readFailure + "); the file is not replaced.");
        return;
    }
    const Bytes bytes = ToEncryptedBytes();
    if (bytes.empty()) return;
    if (_keepUnreadable) {
        // One attempt: a record that cannot be kept aside is logged and replaced, so that it
        // does not stop every later save.
        _keepUnreadable = false;
        auto kept = Engine::Files::MoveAside(_path, std::chrono::system_clock::now());
        if (!kept && kept.Code != Engine::Files::Status::NotFound)
            LogSaveError("The unreadable store cannot be kept and is replaced: " + kept.Error);
    }
    // Atomic: a temporary file in the same folder renamed over the old one.
    auto written = Engine::Files::WriteAllBytes(_path, bytes);
    if (!written) LogSaveError(written.Error);
}

}  // namespace OrvendellGames::HollinModule
