/*
 * Turns a level request into a store address, instantiates the level there and passes it to the
 * requester's callback. The callback waits in one slot while the store works; Arrived checks the
 * result and either delivers it or goes to LoadFallback, which ends in a delivery too, of null if
 * need be. The pack loaders are separate from this path: they fetch assets, guard against
 * overlapping loads with _isLoading, and two of them append levels to lists of the LevelManager.
 */
#include "game/Scripts/Managers/LevelAddressManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Addressables.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"

namespace PelliquinStudio::Scripts {

namespace {

// An instance the store made goes back to it; anything else is destroyed.
void Release(Engine::GameObject* instance) {
    // Null is accepted because a failed load has no instance, and callers pass its result on
    // unchecked.
    if (!instance) return;
    if (!Engine::Addressables::ReleaseInstance(instance)) Engine::Destroy(instance);
}

}  // namespace

// The file name is compared exactly, and chapterIndex counts only for special levels.
std::string LevelAddressManager::AddressFor(const std::string& levelFileName, int levelFileNumber, int chapterIndex) {
    if (levelFileName == kNormalLevel) return "Level" + std::to_string(levelFileNumber);
    if (levelFileName == kSpecialLevel) return "SP" + std::to_string(chapterIndex) + "_LV" + std::to_string(levelFileNumber);
    return std::to_string(levelFileNumber);
}

void LevelAddressManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    Engine::StartRoutine(this, Wait(1));
}

Engine::Routine LevelAddressManager::Wait(float seconds) { co_await Engine::WaitForSeconds(seconds); }

Engine::GameObject* LevelAddressManager::LevelTemplateMain() const {
    const GameManager* hub = GetGameManager();
    const LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    return levels ? levels->LevelTemplateMain() : nullptr;
}

LevelBehaviour* LevelAddressManager::DesiredLevelBehaviour() const { return _desiredLevelBehaviour.Get(); }

void LevelAddressManager::RequestHandleForLevelAdd(const std::string& levelFileName, int levelFileNumber,
                                                   int chapterIndex, Callback onComplete) {
    // The slot is filled before the store is asked, because a refused address runs LoadFallback
    // inside this very call and that delivers through the slot.
    _handleRequestOnComplete = std::move(onComplete);
    _levelFileNumber = levelFileNumber;
    const std::string address = AddressFor(levelFileName, levelFileNumber, chapterIndex);
    Engine::GameObject* root = LevelTemplateMain();
    try {
        auto handle = Engine::Addressables::InstantiateAsync(address, root ? root->transform() : nullptr, false);
        // The load can end after this manager is destroyed, so the callback holds a Ref and not
        // the raw pointer.
        const Engine::Ref<LevelAddressManager> self(this);
        handle.OnCompleted([self, address](Engine::AsyncOperationHandle<Engine::GameObject> done) {
            if (LevelAddressManager* manager = self.Get())
                manager->Arrived(done, address);
            else
                Release(done.Result());  // nobody is left to place it
        });
    } catch (const Engine::InvalidKeyException&) {
        // Only a refused key is handled here; another exception reaches the caller. A load that
        // fails later comes through Arrived instead.
        LoadFallback();
    }
}

void LevelAddressManager::Arrived(Engine::AsyncOperationHandle<Engine::GameObject> handle, const std::string& address) {
    // The result is read only after success. An instance without a LevelBehaviour also counts as
    // no level and is released before the fallback is placed.
    Engine::GameObject* instance = handle.Status() == Engine::AsyncOperationStatus::Succeeded ? handle.Result() : nullptr;
    LevelBehaviour* level = instance ? instance->GetComponent<LevelBehaviour>() : nullptr;
    if (!level) {
        // The road needs a level to go on: a failed load or a stored object that is no level
        // takes the fallback, as a refused request does.
        Engine::Log::Warning("Level " + address + (instance ? " is not a level" : " could not be loaded") +
                                 "; the fallback level is placed instead",
                             this);
        Release(instance);
        LoadFallback();
        return;
    }
    // Remembers the last level that came from the store; LoadFallback leaves this reference
    // unchanged.
    _desiredLevelBehaviour = Engine::Ref<LevelBehaviour>(level);
    Deliver(level);
}

void LevelAddressManager::LoadFallback() {
    // The upper bound is exclusive, so 359 + 1 makes 359 the highest draw. The number goes out
    // with the signals only; it does not choose the level, which is kFallbackLevel whatever is
    // drawn.
    const int drawn = Engine::Random::Range(kFallbackDrawMin, kFallbackDrawMax + 1);
    // Read before Deliver runs the requester's callback, so the signal reports the level number
    // from before the placement.
    const int current = Data::PlayerData::CurrentLevelId();
    // Declared outside the try so the handler can tell a failed load from an exception thrown by
    // the callback or a listener. In the second case a further Deliver(nullptr) would tell the
    // requester that no level came although it already has one.
    LevelBehaviour* level = nullptr;
    try {
        auto prefab = Engine::Resources::Load<Engine::Prefab>(kFallbackLevel);
        // Instantiated without a parent; the LevelManager puts it under the level root when it
        // places it.
        Engine::GameObject* instance = prefab ? prefab->Instantiate() : nullptr;
        level = instance ? instance->GetComponent<LevelBehaviour>() : nullptr;
        if (!level && instance) Engine::Destroy(instance);
        if (level) {
            Deliver(level);
            OnResourceLevelLoaded.Raise(current, drawn);
            return;
        }
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("The fallback level failed: ") + error.what(), this);
        if (level) return;  // it was handed on; the failure came after
    }
    OnResourceLevelFailedToLoad.Raise(current, drawn);
    Engine::Log::Error(kFallbackFailed, this);
    // The requester learns there is no level, so it can leave its waiting state.
    Deliver(nullptr);
}

// The slot is not emptied after the call; it keeps its callback until the next request replaces
// it. An empty slot means nobody is told.
void LevelAddressManager::Deliver(LevelBehaviour* level) {
    if (!_handleRequestOnComplete) return;
    // A copy: the callback may make the next request, which replaces the slot.
    Callback callback = _handleRequestOnComplete;
    callback(level);
}

void LevelAddressManager::DownloadAssetButton() {
    // With 3 stored this asks for "Pack3" and stores 4 at once, without waiting for the load to
    // end.
    const int index = Data::PlayerData::PADPackIndex();
    DownloadPack(index, true);
    Engine::Log::Info("PadPackIndex : " + std::to_string(index), this);
    Data::PlayerData::PADPackIndex(index + 1);
}

void LevelAddressManager::DownloadPack(int packIndex, bool isRuntimeDownload) {
    if (_isLoading) {
        Engine::Log::Error("Loading operation currently in progress.", this);
        return;
    }
    if (Engine::GameObject* obj = _obj.Get()) {
        Release(obj);
        _obj = {};
        return;
    }
    Engine::StartRoutine(this, PackRoutine(packIndex, isRuntimeDownload));
}

Engine::Routine LevelAddressManager::PackRoutine(int packIndex, bool isRuntimeDownload) {
    // The listener is off while the routine runs, so a signal raised meanwhile does not start a
    // second load; the last line of the routine puts it back.
    OnDownloadLevelPackRuntime.Remove(this, &LevelAddressManager::OnPackEvent);
    if (isRuntimeDownload) {
        _isLoading = true;
        auto handle = Engine::Addressables::LoadAssetAsync<Data::LevelPackTestAsset>("Pack" + std::to_string(packIndex));
        // Logs the progress four times, about 0.4 seconds in all. This does not limit the load:
        // the await after it waits for the real end, and only then is the result read.
        for (int i = 0; i < 4; ++i) {
            co_await Engine::WaitForSeconds(0.1);
            Engine::Log::Info("percent: " + std::to_string(handle.PercentComplete()), this);
        }
        co_await handle.Operation();
        _address = handle.Result();
        Engine::Log::Info("Loaded pack Pack" + std::to_string(packIndex) + ": " +
                              (handle.Status() == Engine::AsyncOperationStatus::Succeeded ? "Succeeded" : "Failed"),
                          this);
        _isLoading = false;
    } else {
        if (LevelManager* levels = GetGameManager() ? GetGameManager()->LevelManager.Get() : nullptr) levels->PackTestLevel.clear();
        // Loads the packs one after another: 3 loads Pack1, Pack2 and Pack3, while an index below
        // 2 loads none.
        for (int pack = 1; packIndex >= 2 && pack <= packIndex; ++pack) co_await LoadPack("Pack" + std::to_string(pack));
    }
    OnDownloadLevelPackRuntime.Add(this, &LevelAddressManager::OnPackEvent);
}

// The address is taken by value so that the string lives in the routine's own frame across the
// wait.
Engine::Routine LevelAddressManager::LoadPack(std::string address) {
    _isLoading = true;
    auto handle = Engine::Addressables::LoadAssetAsync<Data::LevelPackTestAsset>(address);
    co_await handle.Operation();
    _address = handle.Result();
    Engine::Log::Info("Loaded pack " + address + ": " +
                          (handle.Status() == Engine::AsyncOperationStatus::Succeeded ? "Succeeded" : "Failed"),
                      this);
    _isLoading = false;
}

// Levels are appended to what the list already holds, so a second call adds the same pack again.
void LevelAddressManager::LoadFastFollowAssets() {
    auto handle = Engine::Addressables::LoadAssetAsync<Data::LevelPackTestAsset>("Pack1");
    const Engine::Ref<LevelAddressManager> self(this);
    handle.OnCompleted([self](Engine::AsyncOperationHandle<Data::LevelPackTestAsset> done) {
        LevelAddressManager* manager = self.Get();
        auto pack = done.Result();
        // A load without a result ends here: nothing is appended and no completion is logged.
        if (!manager || !pack) return;
        if (LevelManager* levels = manager->GetGameManager() ? manager->GetGameManager()->LevelManager.Get() : nullptr)
            levels->PackTestLevel.insert(levels->PackTestLevel.end(), pack->Levels.begin(), pack->Levels.end());
        Engine::Log::Info("fast follow completed", manager);
    });
}

// Works as LoadFastFollowAssets does, but fills BossLevelList and logs nothing.
void LevelAddressManager::LoadFastFollowBossLevelAssets() {
    auto handle = Engine::Addressables::LoadAssetAsync<Data::BossLevelAsset>("BossLevel");
    const Engine::Ref<LevelAddressManager> self(this);
    handle.OnCompleted([self](Engine::AsyncOperationHandle<Data::BossLevelAsset> done) {
        LevelAddressManager* manager = self.Get();
        auto pack = done.Result();
        if (!manager || !pack) return;
        if (LevelManager* levels = manager->GetGameManager() ? manager->GetGameManager()->LevelManager.Get() : nullptr)
            levels->BossLevelList.insert(levels->BossLevelList.end(), pack->BossLevelList.begin(), pack->BossLevelList.end());
    });
}

}  // namespace PelliquinStudio::Scripts
