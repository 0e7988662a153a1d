/*
 * Drives a card from the module's state to visible content. Enabling an automatic card, or calling
 * Load on a manual one, subscribes to Flarimond's state; OnState then picks a promotion and hands
 * it to the image or the video view. An image is shown at once, a video only when its view raises
 * VideoReady. Disabling the card runs Reset, which stops the view and ends the subscription, so
 * the next enable begins from an unloaded card.
 */
#include "publisher/crosspromo/CrossPromoCard.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "publisher/crosspromo/Flarimond.h"
#include "publisher/framework/Extensions.h"

namespace OrvendellGames::FlarimondModule {

namespace {
constexpr const char* kStateKey = "CrossPromoCard.OnState";
// Empty text counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter keeps negative char values away from isspace, where they are undefined.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

void CrossPromoCard::Awake() {
    if (CrossPromoVideoView* view = video.Get()) {
        view->VideoReady.Add(this, &CrossPromoCard::OnVideoReady);
        view->VideoError.Add(this, &CrossPromoCard::OnVideoError);
    }
    if (Engine::Button* b = button.Get()) b->onClick.Add(this, &CrossPromoCard::OnClick);
}

void CrossPromoCard::OnDestroy() {
    if (CrossPromoVideoView* view = video.Get()) {
        view->VideoReady.Remove(this, &CrossPromoCard::OnVideoReady);
        view->VideoError.Remove(this, &CrossPromoCard::OnVideoError);
    }
    if (Engine::Button* b = button.Get()) b->onClick.Remove(this, &CrossPromoCard::OnClick);
    Unsubscribe();
}

void CrossPromoCard::OnEnable() {
    if (_loaded) return;
    // A manual card stays hidden until Load subscribes and a promotion is ready.
    if (loadManually)
        ShowContent(false);
    else
        Subscribe();
}

void CrossPromoCard::OnDisable() { Reset(); }

void CrossPromoCard::Load() {
    if (loadManually) {
        Reset();
        Subscribe();
        return;
    }
    if (_loaded) return;
    Unsubscribe();
}

void CrossPromoCard::Reset() {
    // _showVideo still names the view that was loaded last, so it is read here before it is
    // cleared below.
    if (_showVideo) {
        if (CrossPromoVideoView* view = video.Get()) view->Stop();
    } else if (CrossPromoImageView* view = image.Get()) {
        view->Unload();
    }
    _loaded = false;
    _showVideo = false;
    Engine::StopRoutine(_videoRoutine);
    Unsubscribe();
}

void CrossPromoCard::Subscribe() {
    if (_subscribed) return;
    _subscribed = true;
    // The callback goes through a Ref, so a state change that arrives after the card is gone does
    // nothing.
    Engine::Ref<CrossPromoCard> self(this);
    Flarimond::Instance().State().Subscribe(static_cast<const Engine::Object*>(this), kStateKey,
                                            [self](bool init, Tinkwell::InitializationResult state) {
                                                if (CrossPromoCard* card = self.Get()) card->OnState(init, state);
                                            });
}

void CrossPromoCard::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    Flarimond::Instance().State().Unsubscribe(static_cast<const Engine::Object*>(this), kStateKey);
}

void CrossPromoCard::OnState(bool, Tinkwell::InitializationResult state) {
    if (state != Tinkwell::InitializationResult::Initialized || !Flarimond::CanShowCrossPromo()) {
        ShowContent(false);
        return;
    }
    LoadPromo();
}

void CrossPromoCard::LoadPromo() {
    // The pinned promotion goes first, then the mapped one; a promoMap of "" or "  " means a
    // random one.
    std::optional<CrossPromo> promo = showPinnedPromo        ? Flarimond::GetPinnedPromo()
                                      : IsBlank(promoMap)    ? Flarimond::GetRandomPromo()
                                                             : Flarimond::GetMappedPromo(promoMap);
    if (!promo) return;
    _crossPromo = std::move(promo);
    _sentImpression = false;
    if (playVideo)
        LoadVideo();
    else
        LoadImage();
}

void CrossPromoCard::LoadImage() {
    _loaded = true;
    _showVideo = false;
    if (Engine::Text* title = titleText.Get()) title->text = _crossPromo->title;
    CrossPromoImageView* view = image.Get();
    // When no texture could be loaded the content keeps its visibility and no impression is sent.
    if (!view || !view->LoadImage(*_crossPromo, resolution)) return;
    SendImpressionOnce();
    ShowContent(true);
}

void CrossPromoCard::LoadVideo() {
    _loaded = true;
    _showVideo = true;
    if (Engine::Text* title = titleText.Get()) title->text = _crossPromo->title;
    CrossPromoVideoView* view = video.Get();
    // True means the view has a path to play; OnVideoReady then shows the content. False means the
    // video has to be downloaded first.
    if (!view || view->LoadVideo(*_crossPromo)) return;
    Engine::StopRoutine(_videoRoutine);
    _videoRoutine = Engine::StartRoutine(this, DownloadThenLoad(*_crossPromo));
}

// The promotion is taken by value because the routine outlives the call that started it. A null
// download means there is nothing to wait for.
Engine::Routine CrossPromoCard::DownloadThenLoad(CrossPromo promo) {
    if (auto download = Flarimond::DownloadVideo(promo)) co_await std::shared_ptr<Engine::AsyncOperation>(download);
    co_await Engine::NextFrame{};
    if (CrossPromoVideoView* view = video.Get()) view->LoadVideo(promo);
}

void CrossPromoCard::ShowContent(bool shown) {
    if (Engine::GameObject* object = content.Get()) object->SetActive(shown);
}

void CrossPromoCard::SendImpressionOnce() {
    // Both the image path and each VideoReady come here; LoadPromo clears the flag, so one loaded
    // promotion counts once.
    if (_sentImpression || !_crossPromo) return;
    _sentImpression = true;
    Flarimond::SendImpression(*_crossPromo);
}

void CrossPromoCard::OnVideoReady() {
    SendImpressionOnce();
    ShowContent(true);
}

void CrossPromoCard::OnVideoError(const std::string& message) { Utilities::Extensions::Error(this, message); }

void CrossPromoCard::OnClick() {
    if (_crossPromo) Flarimond::Click(*_crossPromo);
}

}  // namespace OrvendellGames::FlarimondModule
