/*
 * Opens encrypted key-value stores and holds the conversion their backings share. Each factory
 * builds a store and loads it before handing it out; FromDecryptedBytes turns a record into the
 * map, ToEncryptedBytes the map into a record. Standard exceptions in either conversion are logged
 * and reported through ErrorCallback as CorruptedFile instead of reaching the caller. The
 * asynchronous factory lets a worker own the store until the main thread completes the task.
 */
#include "publisher/framework/Hollin.h"

#include <exception>

#include "engine/core/MainThreadQueue.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/crypto/CryptoError.h"
#include "platform/nrbf/NrbfError.h"
#include "publisher/framework/BackgroundWork.h"
#include "publisher/framework/HollinPersistentPath.h"
#include "publisher/framework/HollinSettings.h"
#include "publisher/framework/HollinSettingsStore.h"
#include "publisher/framework/MainThreadDispatcher.h"

namespace OrvendellGames::HollinModule {

const char* ToString(HollinError error) {
    switch (error) {
        case HollinError::Unknown:
            return "Unknown";
        case HollinError::CorruptedFile:
            return "CorruptedFile";
    }
    return "Unknown";
}

// The pass phrase is read once, on the constructing thread, and kept for later loads and saves. A
// missing one does not fail here; it surfaces as an error in the first conversion.
Hollin::Hollin(std::string storeId, HollinErrorHandler onError, bool autosave)
    : id(std::move(storeId)), autoSave(autosave), ErrorCallback(std::move(onError)),
      _passPhrase(HollinSettings::PassPhrase()) {}

void Hollin::WriteLog(Engine::LogType type, std::string message, LogRoute route) {
    if (route == LogRoute::Direct) {
        Engine::Log::Write(type, {}, message);
        return;
    }
    // The message moves into the queued closure because it is written after this call has
    // returned.
    Tinkwell::Utilities::MainThreadDispatcher::Enqueue(
        [type, message = std::move(message)] { Engine::Log::Write(type, {}, message); });
}

Bytes Hollin::ToEncryptedBytes() {
    try {
        if (!_passPhrase) throw Platform::Crypto::CryptoError("no store pass phrase");
        const Bytes plaintext = HollinUtils::Serialize(storedValues);
        // What could not be read back is not written.
        if (plaintext.size() > HollinUtils::MaxPlaintextBytes)
            throw Platform::Nrbf::NrbfError("the store's " + std::to_string(plaintext.size()) +
                                            " bytes are more than a store may hold (" +
                                            std::to_string(HollinUtils::MaxPlaintextBytes) + ")");
        return Encryptor::Encrypt(plaintext, *_passPhrase);
    } catch (const std::exception& e) {
        WriteLog(Engine::LogType::Error, std::string("Error raised at serialization process ") + e.what(),
                 LogRoute::Direct);
        if (ErrorCallback) ErrorCallback(HollinError::CorruptedFile);
        // Empty bytes can only mean failure: a successful record, even of an empty map, has at
        // least 96 bytes. A caller must check for this before it overwrites the old record.
        return {};
    }
}

void Hollin::FromDecryptedBytes(std::span<const uint8_t> stored, LogRoute route) {
    try {
        if (stored.size() > HollinUtils::MaxRecordBytes)
            throw Platform::Crypto::CryptoError("stored record of " + std::to_string(stored.size()) +
                                                " bytes is larger than a store writes");
        if (!_passPhrase) throw Platform::Crypto::CryptoError("no store pass phrase");
        // The map is assigned only after decryption and deserialization have both succeeded, so it
        // is never half filled. On failure the handler empties it, which also drops values held
        // before the load.
        storedValues = HollinUtils::Deserialize(Encryptor::Decrypt(stored, *_passPhrase));
    } catch (const std::exception& e) {
        storedValues = {};
        ReportUnreadable(e.what(), route);
    }
}

void Hollin::ReportUnreadable(const std::string& reason, LogRoute route) {
    // Set before the callback runs, so the old record stays marked even if the callback throws.
    _keepUnreadable = true;
    WriteLog(Engine::LogType::Error, "Error raised at deserialization process " + reason, route);
    // Runs on the loading thread, which is the worker for SettingsStoreAsync, even when the log
    // line goes through the dispatcher.
    if (ErrorCallback) ErrorCallback(HollinError::CorruptedFile);
}

Hollin::Ptr Hollin::SettingsStore(std::string storeId, HollinErrorHandler onError, bool autosave) {
    auto store = std::make_shared<HollinSettingsStore>(std::move(storeId), std::move(onError), autosave);
    // Uses store->id because storeId has been moved from.
    store->Load(Engine::PlayerPrefs::GetString(store->id), LogRoute::Direct);
    return store;
}

Engine::Task<Hollin::Ptr> Hollin::SettingsStoreAsync(std::string storeId, HollinErrorHandler onError,
                                                     bool autosave) {
    auto store = std::make_shared<HollinSettingsStore>(std::move(storeId), std::move(onError), autosave);
    // The settings are read on the calling thread; the worker receives only the text.
    std::string text = Engine::PlayerPrefs::GetString(store->id);
    Engine::TaskCompletionSource<Ptr> completion;
    Tinkwell::BackgroundWork::Run([store, text = std::move(text), completion]() mutable {
        std::exception_ptr error;
        try {
            store->Load(text, LogRoute::MainThread);
        } catch (...) {
            // Only the owner's error callback can throw here; the task carries its error.
            error = std::current_exception();
        }
        // Completed from the main thread's queue: a world that ends first drops the item, and with
        // it the last producer, which frees whatever still awaits the task.
        auto finish = [store = std::move(store), completion = std::move(completion), error]() mutable {
            if (error)
                completion.TrySetException(error);
            else
                completion.TrySetResult(Ptr(std::move(store)));
        };
        // Both captures were moved into finish, so the worker no longer holds the store or the
        // completion once this is posted.
        Engine::MainThreadQueue::Post(std::move(finish));
    });
    return completion.GetTask();
}

Hollin::Ptr Hollin::PersistentPath(std::string storeId, HollinErrorHandler onError, bool autosave) {
    auto store = std::make_shared<HollinPersistentPath>(std::move(storeId), std::move(onError), autosave);
    store->Load();
    return store;
}

}  // namespace OrvendellGames::HollinModule
