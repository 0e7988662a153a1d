/*
 * Declares the settings that choose which promotion and medium a card loads, and the private flags
 * that guard the load. The settings are read at load time, so a setter changes the next load and
 * not the content on show. showPinnedPromo wins over promoMap.
 */
#pragma once
// A card showing one promotion: its title, an image or a looping video, one impression per load
// and the promotion's address opened on a tap. An automatic card loads once the module is
// Initialized while it is enabled; a manual card loads on Load().
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "publisher/crosspromo/CrossPromo.h"
#include "publisher/crosspromo/CrossPromoImageView.h"
#include "publisher/crosspromo/CrossPromoVideoView.h"
#include "publisher/framework/InitializationResult.h"

namespace OrvendellGames::FlarimondModule {

class CrossPromoCard : public Engine::Component {
    PQ_COMPONENT(CrossPromoCard)
public:
    Engine::Ref<Engine::GameObject> content;
    Engine::Ref<CrossPromoImageView> image;
    Engine::Ref<CrossPromoVideoView> video;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Button> button;
    // Read by image loads only; a video has a single address.
    FlarimondModule::Resolution resolution = FlarimondModule::Resolution::HighResolution;
    bool loadManually = false;
    bool showPinnedPromo = false;
    bool playVideo = false;
    std::string promoMap;

    void Load();

    FlarimondModule::Resolution Resolution() const { return resolution; }
    void Resolution(FlarimondModule::Resolution value) { resolution = value; }
    bool ShowPinnedPromo() const { return showPinnedPromo; }
    void ShowPinnedPromo(bool value) { showPinnedPromo = value; }
    const std::string& PromoMap() const { return promoMap; }
    void PromoMap(std::string value) { promoMap = std::move(value); }
    bool PlayVideo() const { return playVideo; }
    void PlayVideo(bool value) { playVideo = value; }
    bool LoadManually() const { return loadManually; }

    // The promotion shown, when one is.
    const std::optional<CrossPromo>& Shown() const { return _crossPromo; }
    bool Loaded() const { return _loaded; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Lists the scene references and settings only; the load state below is left out and starts
    // from its defaults.
    void Reflect(Engine::Visitor& v) override {
        v.Field("content", content);
        v.Field("image", image);
        v.Field("video", video);
        v.Field("titleText", titleText);
        v.Field("button", button);
        v.Field("resolution", resolution);
        v.Field("loadManually", loadManually);
        v.Field("showPinnedPromo", showPinnedPromo);
        v.Field("playVideo", playVideo);
        v.Field("promoMap", promoMap);
    }

private:
    void Subscribe();
    void Unsubscribe();
    void OnState(bool init, Tinkwell::InitializationResult state);
    void LoadPromo();
    void LoadImage();
    void LoadVideo();
    Engine::Routine DownloadThenLoad(CrossPromo promo);
    void Reset();
    void ShowContent(bool shown);
    void SendImpressionOnce();
    void OnVideoReady();
    void OnVideoError(const std::string& message);
    void OnClick();

    // Reset leaves this in place; the next LoadPromo replaces it.
    std::optional<CrossPromo> _crossPromo;
    // Set when a load begins, not when content becomes visible, so a video still downloading
    // already counts as loaded.
    bool _loaded = false;
    // Tells Reset whether to stop the video view or unload the image view.
    bool _showVideo = false;
    bool _sentImpression = false;
    // Pairs Subscribe with Unsubscribe, so repeated calls of either do nothing.
    bool _subscribed = false;
    // Kept so that Reset or a newer video load can end a routine still waiting for its download.
    Engine::RoutineHandle _videoRoutine;
};

}  // namespace OrvendellGames::FlarimondModule
