/*
 * Chooses a file for a promotion's video and takes the player through prepare, texture set-up and
 * playback. LoadVideo sets videoPath and calls PrepareAndPlay; the player answers with OnPrepared,
 * which raises VideoReady, sizes the render texture and starts playing. The play flag links the
 * two halves, so a Stop between them keeps the video from starting.
 */
#include "publisher/crosspromo/CrossPromoVideoView.h"

#include "publisher/crosspromo/Flarimond.h"
#include "publisher/framework/Extensions.h"

namespace OrvendellGames::FlarimondModule {

void CrossPromoVideoView::Awake() {
    if (Engine::VideoPlayer* player = videoPlayer.Get()) {
        player->prepareCompleted.Add(this, &CrossPromoVideoView::OnPrepared);
        player->errorReceived.Add(this, &CrossPromoVideoView::OnError);
    }
}

void CrossPromoVideoView::OnDestroy() {
    if (Engine::VideoPlayer* player = videoPlayer.Get()) {
        player->prepareCompleted.Remove(this, &CrossPromoVideoView::OnPrepared);
        player->errorReceived.Remove(this, &CrossPromoVideoView::OnError);
        // The player lets go of the texture before it is released; a target set by someone else is
        // left alone.
        if (player->targetTexture == videoTexture) player->targetTexture.reset();
    }
    if (videoTexture) videoTexture->Release();
    videoTexture.reset();
}

bool CrossPromoVideoView::LoadVideo(const CrossPromo& promo) {
    // The availability check comes first because GetVideoPath logs an error for each missing
    // piece.
    if (Flarimond::IsVideoAvailable(promo)) {
        auto path = Flarimond::GetVideoPath(promo);
        if (!path) return false;
        videoPath = *path;
        PrepareAndPlay();
        return true;
    }
    auto config = Flarimond::Config();
    // Without the packaged stand-in the video must be downloaded first.
    if (!config || !config->UseLocalVideoWhileDownloading || promo.localVideoPath.empty()) return false;
    auto local = Flarimond::GetLocalVideoPath(promo);
    if (!local) return false;
    videoPath = *local;
    PrepareAndPlay();
    return true;
}

void CrossPromoVideoView::PrepareAndPlay() {
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) {
        Utilities::Extensions::Error(this, "No video player to play " + videoPath);
        return;
    }
    play = true;
    player->isLooping = true;
    // A prepared player is stopped only when the address changes. With the same address it stays
    // prepared and plays again directly, without another Prepare.
    if (player->url != videoPath && player->isPrepared()) player->Stop();
    player->url = videoPath;
    if (player->isPrepared())
        player->Play();
    else
        player->Prepare();
}

void CrossPromoVideoView::OnPrepared(Engine::VideoPlayer* player) {
    VideoReady.Raise();
    if (!player) return;
    // The picture size is known only once the video is prepared, so the texture cannot be made
    // earlier.
    const int width = player->width();
    const int height = player->height();
    if (width <= 0 || height <= 0) {
        // Nothing to draw into; the player still plays for its timing.
        Utilities::Extensions::Warn(this, "The video " + videoPath + " has no picture size; no render texture");
    } else {
        // A texture of the same size is reused: after a 1280x720 video another 1280x720 one keeps
        // it, while a 720x1280 one releases it and gets a new one.
        if (!videoTexture || videoTexture->width != width || videoTexture->height != height) {
            if (videoTexture) videoTexture->Release();
            videoTexture = std::make_shared<Engine::RenderTexture>(width, height, 0);
            videoTexture->Create();
        }
        if (Engine::RawImage* raw = image.Get()) raw->texture = videoTexture;
        player->targetTexture = videoTexture;
    }
    if (play) player->Play();
}

void CrossPromoVideoView::OnError(Engine::VideoPlayer*, const std::string& message) { VideoError.Raise(message); }

void CrossPromoVideoView::Stop() {
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    // Preparation may still be under way; clearing play makes OnPrepared leave the player idle
    // when it ends.
    if (!player->isPrepared()) play = false;
    if (player->isPlaying()) player->Stop();
}

Engine::Routine CrossPromoVideoView::DownloadAndPlay(CrossPromo promo) {
    if (auto download = Flarimond::DownloadVideo(promo)) co_await std::shared_ptr<Engine::AsyncOperation>(download);
    Engine::VideoPlayer* player = videoPlayer.Get();
    // The wait may have been long, so a video that started meanwhile is left running.
    if (player && player->isPlaying()) co_return;
    if (auto path = Flarimond::GetVideoPath(promo)) {
        videoPath = *path;
        PrepareAndPlay();
    }
}

}  // namespace OrvendellGames::FlarimondModule
