/*
 * Drives a promotion card from creation to click against a started module and a loopback server.
 * MakeCard builds and wires the card, SetPromos supplies what it shows, and StartModule downloads
 * the images that the card then loads from disk. SetPromos has to come before StartModule, while
 * MakeCard may come on either side of it, and one test builds the card first to show that it
 * waits. The outcome is read from the card's engine objects, the captured log and the server's
 * request counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "platform/os/AdvertisingId.h"
#include "platform/os/UrlOpener.h"
#include "tests/publisher/crosspromo/FlarimondFixture.h"

namespace {

using namespace FlarimondTesting;

// A card as a screen holds it: content, an image view, a video view, a title and a button. The
// content is an object of its own: the engine refuses to switch a child while its parent is being
// switched, so a card shows or hides content outside its own object.
class CrossPromoCardTest : public FlarimondFixture {
protected:
    // The root stays inactive until all the fields are set, because switching it on is what starts
    // an automatic card. The content is switched on just before the root, so content found hidden
    // afterwards was hidden by the card itself.
    CrossPromoCard* MakeCard(bool playVideo = false, bool manual = false) {
        Engine::GameObject* root = Engine::GameObject::Create("Card");
        root->SetActive(false);
        Engine::GameObject* content = Engine::GameObject::Create("Content");
        content->SetActive(false);
        auto* imageView = Engine::GameObject::Create("Image", content)->AddComponent<CrossPromoImageView>();
        imageView->image = imageView->gameObject()->AddComponent<Engine::RawImage>();
        Engine::GameObject* videoObject = Engine::GameObject::Create("Video", content);
        auto* player = videoObject->AddComponent<Engine::VideoPlayer>();
        auto* videoView = videoObject->AddComponent<CrossPromoVideoView>();
        videoView->videoPlayer = player;
        videoView->image = videoObject->AddComponent<Engine::RawImage>();
        auto* card = root->AddComponent<CrossPromoCard>();
        card->content = content;
        card->image = imageView;
        card->video = videoView;
        card->titleText = Engine::GameObject::Create("Title", root)->AddComponent<Engine::Text>();
        card->button = root->AddComponent<Engine::Button>();
        card->playVideo = playVideo;
        card->loadManually = manual;
        card->promoMap = "one";
        content->SetActive(true);
        root->SetActive(true);
        return card;
    }
    // Reads the content's own switch, which is enough because the content has no parent that could
    // hide it.
    static bool Shown(CrossPromoCard* card) { return card->content.Get()->activeSelf(); }
    size_t Impressions() const { return server->RequestCount("/impression"); }
    // The wait ends at n or more and the count must then be exactly n. With n = 1 and two requests
    // received, the wait succeeds and the comparison fails.
    bool ImpressionsReach(size_t n) {
        return FramesUntil([&] { return Impressions() >= n; }) && Impressions() == n;
    }
    // A reference into the live configuration. SetPromos clears the map, so do not keep the
    // reference across a call to it.
    CrossPromo& One() { return Config().CrossPromoData.Promos.at("one"); }
};

// The card is enabled before the module starts, so the first check sees it waiting and the later
// ones see it load without any further call.
TEST_F(CrossPromoCardTest, AnAutomaticCardWaitsForTheModuleThenSendsOneImpressionPerLoad) {
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    CrossPromoCard* card = MakeCard();
    EXPECT_FALSE(Shown(card));
    ASSERT_TRUE(StartModule());
    EXPECT_TRUE(Shown(card));
    EXPECT_EQ(card->titleText.Get()->text, "One");
    auto* raw = card->image.Get()->image.Get();
    ASSERT_TRUE(raw->texture);
    EXPECT_EQ(raw->texture->Width(), 2);
    EXPECT_TRUE(ImpressionsReach(1));
    card->Load();  // already loaded: nothing
    // The extra step gives an unwanted second impression time to arrive before the count is read
    // again.
    world->Step(0.1);
    EXPECT_EQ(Impressions(), 1u);

    // Disabling drops the downloaded texture; enabling again is a new load and a new impression.
    std::weak_ptr<Engine::Texture> shown = raw->texture;
    // The weak pointer does not keep the texture alive, so its expiry proves that no owner is
    // left. An empty raw->texture alone would not show that.
    card->gameObject()->SetActive(false);
    EXPECT_FALSE(raw->texture);
    EXPECT_TRUE(shown.expired());
    card->gameObject()->SetActive(true);
    EXPECT_TRUE(ImpressionsReach(2));
}

// The module is already running here, so it is the manual flag that keeps the card hidden. Unlike
// an automatic card that has loaded, a manual one treats a repeated Load as a new load, hence two
// impressions.
TEST_F(CrossPromoCardTest, AManualCardStaysHiddenUntilLoad) {
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    CrossPromoCard* card = MakeCard(false, true);
    EXPECT_FALSE(Shown(card));
    card->Load();
    EXPECT_TRUE(Shown(card));
    EXPECT_TRUE(ImpressionsReach(1));
    card->Load();
    EXPECT_TRUE(ImpressionsReach(2));
}

TEST_F(CrossPromoCardTest, AClickOpensThePromotionsAddress) {
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    CrossPromoCard* card = MakeCard();
    card->button.Get()->onClick.Invoke();
    const auto calls = Platform::Os::UrlOpener::Calls().Calls("OpenURL");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Arg("url"), "https://store.example/One");
    EXPECT_TRUE(Logged("Clicked cross promo link: https://store.example/One."));
}

// The address has no query of its own, so the identifier follows a question mark. The opening is
// awaited over frames, unlike the plain click above, which is checked at once.
TEST_F(CrossPromoCardTest, OnIosAClickCarriesTheAdvertisingIdentifier) {
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    Platform::Os::AdvertisingId::Instance().SetId("idfa-1");
    Engine::Application::platform = Engine::RuntimePlatform::IPhonePlayer;
    CrossPromoCard* card = MakeCard();
    card->button.Get()->onClick.Invoke();
    // The result is kept instead of asserted here, because a failed ASSERT leaves the test at once
    // and the static platform would stay on iOS for the tests that follow.
    const bool opened = FramesUntil([] { return Platform::Os::UrlOpener::Calls().Count("OpenURL") == 1; });
    Engine::Application::platform = Engine::RuntimePlatform::Android;
    ASSERT_TRUE(opened);
    EXPECT_EQ(Platform::Os::UrlOpener::Calls().Calls("OpenURL")[0].Arg("url"), "https://store.example/One?idfa=idfa-1");
    EXPECT_TRUE(Logged("Opening https://store.example/One?idfa=idfa-1..."));
}

// With the packaged stand-in switched off, a video not yet downloaded is downloaded, then played.
TEST_F(CrossPromoCardTest, AVideoNotDownloadedIsDownloadedThenPlayedWhenThePackagedOneIsOff) {
    server->On("/video.mp4", LoopbackAnswer::Content("video bytes", "video/mp4"));
    CrossPromo promo = Promo("One", {"/a.png"});
    promo.videoUrl = server->Url("/video.mp4");
    promo.remoteVideoExtension = ".mp4";
    promo.localVideoPath = "packaged.mp4";
    SetPromos({{"one", promo}});
    Config().UseLocalVideoWhileDownloading = false;
    ASSERT_TRUE(StartModule());

    CrossPromoCard* card = MakeCard(true);
    // The file is not on disk yet, so this direct call reports false. It comes on top of the
    // card's own load, and the single request counted below shows that the two share one download.
    EXPECT_FALSE(card->video.Get()->LoadVideo(One()));
    auto* player = card->video.Get()->videoPlayer.Get();
    ASSERT_TRUE(FramesUntil([&] { return player->isPlaying(); }));
    EXPECT_TRUE(Flarimond::IsVideoAvailable(One()));
    // The player is given the path of the downloaded file, not the server's address.
    EXPECT_EQ(player->url, *Flarimond::GetVideoPath(One()));
    EXPECT_TRUE(player->isLooping);
    EXPECT_TRUE(Shown(card));
    auto texture = card->video.Get()->videoTexture;
    ASSERT_TRUE(texture);
    // The render texture takes its size from the prepared player, and a depth of 0 leaves out the
    // depth buffer, which a flat picture does not need.
    EXPECT_EQ(texture->width, Engine::VideoPlayer::kDefaultWidth);
    EXPECT_EQ(texture->depth, 0);
    EXPECT_EQ(card->video.Get()->image.Get()->texture, texture);
    EXPECT_TRUE(ImpressionsReach(1));
    EXPECT_EQ(server->RequestCount("/video.mp4"), 1u);
    // The player prepares again within the same load: no second impression.
    player->prepareCompleted.Raise(player);
    // Log lines are counted instead of server requests, because a second request could still be on
    // its way when the test ends. Searching backwards from position 0 matches only messages that
    // begin with the text.
    size_t sending = 0;
    for (const auto& entry : Engine::Log::Captured())
        if (entry.Message.rfind("Sending impression: ", 0) == 0) ++sending;
    EXPECT_EQ(sending, 1u);
}

// The promotion has no video, so the event is raised by hand on a player without a size. The view
// must still report that it is ready, but leave both its own texture and the player's target
// empty.
TEST_F(CrossPromoCardTest, AVideoWithoutAPictureSizeGetsNoRenderTexture) {
    SetPromos({{"one", Promo("One", {"/a.png"})}});
    ASSERT_TRUE(StartModule());
    CrossPromoCard* card = MakeCard(true);
    CrossPromoVideoView* view = card->video.Get();
    Engine::VideoPlayer* player = view->videoPlayer.Get();
    bool ready = false;
    view->VideoReady.Add([&ready] { ready = true; });
    player->prepareCompleted.Raise(player);  // not prepared: no width or height yet
    EXPECT_TRUE(ready);
    EXPECT_FALSE(view->videoTexture);
    EXPECT_FALSE(player->targetTexture);
}

}  // namespace
