#pragma once
// The cross-promotion panel: after the main-series levels that two remote lists name it shows a
// looping video card or a half-page card of another game (card views of the cross-promotion
// module, which downloads and shows the creative); an image card shows only on request. The level
// flow asks it at the end of every main-series level and hides it whenever a level is placed.
//
// A missing, empty or unreadable list reads as empty (logged). The cards are the scene's when it
// assigns them, else made from the card prefabs under the panel, whose children "HeaderText" and
// "PlayText" are the texts the panel fills when the scene assigns none. A card is activated before it is
// asked to load, so a video that must be downloaded first can run its download on it. The panel
// hears network reachability changes (a log line) and leaves that signal when destroyed.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/CrossPromoRequestedLevelDatas.h"
#include "game/Scripts/UI/UIPanel.h"
#include "publisher/crosspromo/CrossPromoCard.h"
#include "publisher/framework/Reachability.h"

namespace PelliquinStudio::Scripts {

enum class CrossPromoType { FinishCrossPromo = 0, VideoCrossPromo = 1, HalfPageCrossPromo = 2 };

class CrossPromoPanel : public UIPanel {
    PQ_COMPONENT(CrossPromoPanel)
public:
    using Card = OrvendellGames::FlarimondModule::CrossPromoCard;
    static constexpr const char* kPlayKey = "PLAY";
    static constexpr const char* kCrossPromoIdKey = "CP_ID";
    static constexpr const char* kAdsKey = "ADS";
    static constexpr const char* kFinishSortingLayer = "GameEnded";

    Engine::Ref<Card> _crossPromoCardImage;
    Engine::Ref<Card> _crossPromoCardVideo;
    Engine::Ref<Card> _halfPageCrossPromo;
    // The card prefabs a card is made from when the scene assigns none.
    std::shared_ptr<Engine::Prefab> _crossPromoCardImageTemplate;
    std::shared_ptr<Engine::Prefab> _crossPromoCardVideoTemplate;
    std::shared_ptr<Engine::Prefab> _halfPageCrossPromoTemplate;
    Engine::Ref<Engine::Text> _halfPageCrossPromoPlayText;
    Engine::Ref<Engine::Text> _videoCrossPromoPlayText;
    Engine::Ref<Engine::Text> _brisquelText1;
    Engine::Ref<Engine::Text> _brisquelText2;
    Engine::Ref<Engine::Text> _brisquelText3;
    Engine::Ref<Engine::Text> _adsText1;
    Engine::Ref<Engine::Canvas> _canvas;
    // The video card's player; the video card's own when the scene assigns none.
    Engine::Ref<Engine::VideoPlayer> _cardVideoPlayer;

    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override;
    // Each card's object off, then the base show.
    void ShowPanel() override;
    // Each card's object off, then the canvas group closed.
    void HidePanel() override;
    void ChangeTextLanguage() override;
    // Only logs the new reachability.
    void InternetReachableTest(OrvendellGames::Tinkwell::Managers::Reachability reachability);

    // At a level of the video list: the panel and the video card. The player loops in any case.
    void LoadCrossPromoCardVideo();
    // At a level of the half-page list: the panel (every card off) and the half-page card.
    void LoadHalfPageCrossPromo();
    // The image card over the level end.
    void LoadCrossPromoCardImage();
    void ActivateCrossPromo(CrossPromoType crossPromoType);

    // The two lists from their remote texts; a missing, empty or unreadable text gives an empty
    // list with a log line.
    void ReadLevelLists(const std::optional<std::string>& videoLevels, const std::optional<std::string>& halfPageLevels);
    const Data::VideoCrossPromoRequestedLevelDatasContainer& VideoLevels() const { return _videoCrossPromoRequestedLevelDatasContainer; }
    const Data::HalfPageCrossPromoRequestedLevelDatasContainer& HalfPageLevels() const {
        return _halfPageCrossPromoRequestedLevelDatasContainer;
    }

    void Reflect(Engine::Visitor& v) override;

protected:
    void OnDestroy() override;

private:
    void AdoptCards();
    void HideCards();
    // Shows the card's object, then asks it to load.
    void ShowCard(const Engine::Ref<Card>& card);

    Data::VideoCrossPromoRequestedLevelDatasContainer _videoCrossPromoRequestedLevelDatasContainer;
    Data::HalfPageCrossPromoRequestedLevelDatasContainer _halfPageCrossPromoRequestedLevelDatasContainer;
};

}  // namespace PelliquinStudio::Scripts

PQ_ENUM_NAMES(PelliquinStudio::Scripts::CrossPromoType, {"FinishCrossPromo", 0}, {"VideoCrossPromo", 1}, {"HalfPageCrossPromo", 2});
