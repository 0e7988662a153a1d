/*
 * Keeps a store as Base64 text in PlayerPrefs. Load decodes the text and hands the bytes to the
 * base class to fill the map; Save takes the encrypted bytes back from it and writes them under
 * the id. A text that could not be read is held in memory until a save sets it aside.
 */
#include "publisher/framework/HollinSettingsStore.h"

#include <chrono>

#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Base64.h"

namespace OrvendellGames::HollinModule {

namespace {
// The Base64 length of the largest record.
constexpr size_t MaxText() { return (HollinUtils::MaxRecordBytes + 2) / 3 * 4; }
}  // namespace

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
        // Checked before decoding, so an oversized text costs no decode. The limit is (16777312 +
        // 2) / 3 * 4 = 22369752 characters.
        if (text.size() > MaxText())
            throw Platform::Crypto::CryptoError("stored text of " + std::to_string(text.size()) +
                                                " characters is longer than a store writes");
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
    // No bytes means nothing is written, and an unreadable text stays held for a later save.
    if (bytes.empty()) return;
    // The kept record and the new one reach the file in the same commit.
    if (_keepUnreadable) {
        // HasKey lets the name avoid keys already in use, so an earlier kept record is not
        // overwritten.
        const std::string kept = Engine::Files::AsideName(
            id, std::chrono::system_clock::now(), [](const std::string& key) { return Engine::PlayerPrefs::HasKey(key); });
        Engine::PlayerPrefs::SetString(kept, _unreadableText);
        _keepUnreadable = false;
        _unreadableText.clear();
    }
    Engine::PlayerPrefs::SetString(id, Platform::Crypto::Base64::Encode(bytes));
    Engine::PlayerPrefs::Save();
}

}  // namespace OrvendellGames::HollinModule
