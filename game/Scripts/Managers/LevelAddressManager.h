#pragma once
// Level loading by address: turns a level request of the level flow into an address of the
// address-keyed store, instantiates the stored level under the level root and hands its
// LevelBehaviour to the requester. When the store refuses the request, fails it, or delivers
// something that is not a level, it places the level "Level355" of the resources instead and
// reports that; when even that is not a level it reports the failure and hands on none. One
// pending request at a time: a new request replaces the callback of the one before. Also the
// developer loaders of level packs. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/AsyncOperationHandle.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/Data/LevelPackTestAsset.h"

namespace PelliquinStudio::Scripts {

class LevelBehaviour;

class LevelAddressManager : public CustomBehaviour {
    PQ_COMPONENT(LevelAddressManager)
public:
    using Callback = std::function<void(LevelBehaviour*)>;

    static constexpr const char* kNormalLevel = "NormalLevel";
    static constexpr const char* kSpecialLevel = "SpecialLevel";
    static constexpr const char* kFallbackLevel = "Level355";
    static constexpr int kFallbackDrawMin = 355;
    static constexpr int kFallbackDrawMax = 359;
    static constexpr const char* kFallbackFailed = "NULL OR INVALID LEVEL TO INSTANTITAE";

    // The fallback level was placed: the current level number and a number drawn from 355 to 359.
    Engine::Event<int, int> OnResourceLevelLoaded;
    // The fallback is not a level either; the same two numbers.
    Engine::Event<int, int> OnResourceLevelFailedToLoad;
    // Nothing raises it; the pack loader listens again after each pack.
    Engine::Event<int, bool> OnDownloadLevelPackRuntime;

    // "Level12" for ("NormalLevel", 12), "SP3_LV2" for ("SpecialLevel", 2, chapter 3), else the
    // number alone.
    static std::string AddressFor(const std::string& levelFileName, int levelFileNumber, int chapterIndex);

    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override;
    void RequestHandleForLevelAdd(const std::string& levelFileName, int levelFileNumber, int chapterIndex,
                                  Callback onComplete);
    // The level flow's level root; null without a level flow.
    Engine::GameObject* LevelTemplateMain() const;
    int LevelFileNumber() const { return _levelFileNumber; }
    LevelBehaviour* DesiredLevelBehaviour() const;
    bool IsLoading() const { return _isLoading; }
    const std::shared_ptr<Data::LevelPackTestAsset>& LastPack() const { return _address; }

    // Developer loaders; nothing in the game calls them.
    void DownloadAssetButton();
    void DownloadPack(int packIndex, bool isRuntimeDownload);
    void LoadFastFollowAssets();
    void LoadFastFollowBossLevelAssets();

private:
    void Arrived(Engine::AsyncOperationHandle<Engine::GameObject> handle, const std::string& address);
    void LoadFallback();
    void Deliver(LevelBehaviour* level);
    Engine::Routine Wait(float seconds);
    Engine::Routine PackRoutine(int packIndex, bool isRuntimeDownload);
    Engine::Routine LoadPack(std::string address);
    void OnPackEvent(int packIndex, bool isRuntimeDownload) { DownloadPack(packIndex, isRuntimeDownload); }

    Callback _handleRequestOnComplete;
    int _levelFileNumber = 0;
    Engine::Ref<LevelBehaviour> _desiredLevelBehaviour;
    bool _isLoading = false;
    Engine::Ref<Engine::GameObject> _obj;
    std::shared_ptr<Data::LevelPackTestAsset> _address;
};

}  // namespace PelliquinStudio::Scripts
