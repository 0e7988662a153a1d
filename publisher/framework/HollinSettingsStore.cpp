#include "publisher/framework/HollinSettingsStore.h"

#include "engine/storage/PlayerPrefs.h"
#include "platform/crypto/Base64.h"

namespace OrvendellGames::HollinModule {

HollinSettingsStore::HollinSettingsStore(std::string storeId, HollinErrorHandler onError, bool autosave)
    : Hollin(std::move(storeId), std::move(onError), autosave) {}

void HollinSettingsStore::Load(const std::string& text, LogRoute route) {
    if (text.empty()) {
        WriteLog(Engine::LogType::Log,
                 route == LogRoute::Direct ? "Hollin : No save file found. Creating new one."
                                           : "Hollin> No save file found. Creating new one.",
                 route);
        return;
    }
    Bytes stored;
    try {
        stored = Platform::Crypto::Base64::Decode(text);
    } catch (const std::exception& e) {
        _unreadableText = text;
        ReportUnreadable(e.what(), route);
        return;
    }
    FromDecryptedBytes(stored, route);
    if (_keepUnreadable) _unreadableText = text;
}

void HollinSettingsStore::Save() {
    const Bytes bytes = ToEncryptedBytes();
    if (bytes.empty()) return;
    // The kept record and the new one reach the file in the same commit.
    if (_keepUnreadable) {
        Engine::PlayerPrefs::SetString(id + std::string(UnreadableSuffix), _unreadableText);
        _keepUnreadable = false;
        _unreadableText.clear();
    }
    Engine::PlayerPrefs::SetString(id, Platform::Crypto::Base64::Encode(bytes));
    Engine::PlayerPrefs::Save();
}

}  // namespace OrvendellGames::HollinModule
