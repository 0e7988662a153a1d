#pragma once
// Plays a promotion's video, looping, into a render texture sized to the video and shown in a
// raw image: the downloaded video, or the packaged one while the download runs.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "publisher/crosspromo/CrossPromo.h"

namespace OrvendellGames::FlarimondModule {

class CrossPromoVideoView : public Engine::Component {
    PQ_COMPONENT(CrossPromoVideoView)
public:
    Engine::Event<> VideoReady;
    Engine::Event<const std::string&> VideoError;

    Engine::Ref<Engine::RawImage> image;
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    bool play = false;
    std::string videoPath;
    std::shared_ptr<Engine::RenderTexture> videoTexture;

    // False when nothing can play yet, so the caller downloads the video first.
    bool LoadVideo(const CrossPromo& promo);
    void Stop();
    // Waits for the promotion's download, then plays it unless already playing.
    Engine::Routine DownloadAndPlay(CrossPromo promo);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Engine::Visitor& v) override {
        v.Field("image", image);
        v.Field("videoPlayer", videoPlayer);
        v.Field("play", play);
        v.Field("videoPath", videoPath);
    }

private:
    void PrepareAndPlay();
    void OnPrepared(Engine::VideoPlayer* player);
    void OnError(Engine::VideoPlayer* player, const std::string& message);
};

}  // namespace OrvendellGames::FlarimondModule
