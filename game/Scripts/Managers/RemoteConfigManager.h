#pragma once
// The game's read-once copy of its remote values: the first step of the hub's initialization
// copies the remote-bound asset and reads four keys straight from the remote-configuration
// client (level order, hard-level order and the two cross-promotion level lists, each a prefix
// and an index from the asset). The copies stay as they are until the next start. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/Data/RemoteConfigAdmost.h"

namespace PelliquinStudio::Scripts {

class RemoteConfigManager : public CustomBehaviour {
    PQ_COMPONENT(RemoteConfigManager)
public:
    static constexpr const char* kLevelOrderPrefix = "LevelOrder_";
    static constexpr const char* kHardLevelOrderPrefix = "HardLevelOrder_";
    static constexpr const char* kCrossPromoVideoPrefix = "crossPromoVideoLevels_";
    static constexpr const char* kCrossPromoHalfPagePrefix = "crossPromoHalfPageLevels_";
    static constexpr const char* kSelectedLevelOrder = "Selected Level Order";

    // The remote-bound asset; the shipped one (as remote configuration wrote it) when not set.
    std::shared_ptr<Data::RemoteConfigAdmost> _remoteConfigAdmost;

    bool IsMaskEnabled = false;
    std::string LevelOrderJson;
    std::string BossLevelOrderJson;
    bool IsHardLevelsActive = false;
    bool HardLevelWithRewarded = false;
    int32_t RateUsPanelRequestedLevel = 0;
    std::string NotificationTextJson;
    double NotificationDelayTime = 0;  // not read
    double LevelOrderJsonIndex = 0;
    int32_t HardLevelOrderJsonIndex = 0;
    // Set only from their keys; there is no asset value for them.
    std::optional<std::string> CrossPromoRequestedLevels;
    std::optional<std::string> LevelsToRequestHalfPageCrossPromo;
    std::string EventLevelsJson;
    bool DecisionLevelIntersEnabled = false;  // not read
    int32_t CapFirst50 = 0;
    int32_t CapAfter50 = 0;
    int32_t CapAfter100 = 0;
    bool GadsmeEnabled = false;  // not read

    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override;
    void FetchRemote();
    void LevelOrderAB();
    void HardLevelOrderAB();
    void CrossPromoAB();
    // Writes the cross-promotion lists, the hard-level video flag and the rating level as
    // warnings; the debug options ask for it.
    void TestDebugCo();

    // "LevelOrder_" and the index as a decimal number (2 gives LevelOrder_2).
    static std::string LevelOrderKey(double index);

protected:
    void OnDestroy() override;
};

}  // namespace PelliquinStudio::Scripts
