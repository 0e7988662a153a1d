/*
 * Checks what can be asked of the module once it has started: loading an image by index, choosing
 * a promotion, downloading a video and sending an impression. The fixture starts the module in
 * SetUp, so each test begins with the images downloaded and indexed, and then changes a file, the
 * configuration or a promotion. Image loading reads the indexed file and falls back to the
 * packaged image, while videos are fetched on request. Each download is followed by frames until
 * it is done, because it runs in the background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "platform/os/UrlOpener.h"
#include "tests/publisher/crosspromo/FlarimondFixture.h"
#include "tests/support/SourceTree.h"

namespace {

using namespace FlarimondTesting;
using Strings = std::vector<std::string>;

class FlarimondPromos : public FlarimondFixture {
protected:
    // The packaged path is added after SetPromos, since Promo does not set one, and before the
    // start. A failed assertion here makes gtest skip the test body.
    void SetUp() override {
        FlarimondFixture::SetUp();
        SetPromos({{"one", Promo("One", {"/a.png", "/b.png", "/c.png"})}, {"two", Promo("Two", {"/a.png"})}});
        Config().CrossPromoData.Promos.at("one").localImagePath = "CrossPromo/one";
        ASSERT_TRUE(StartModule());
    }
    const CrossPromo& One() { return Config().CrossPromoData.Promos.at("one"); }
};

// An index outside the list, either way, is warned about and replaced by a drawn one.
class ImageIndex : public FlarimondPromos, public ::testing::WithParamInterface<int> {};

// The list holds three addresses, so 0 to 2 are valid: 3 is the first index past the end, 5 lies
// further out and -1 below. All three files hold the same picture, so the width check passes
// whichever index is drawn.
TEST_P(ImageIndex, OutsideTheListWarnsAndDrawsAnIndex) {
    const int index = GetParam();
    PromoImage image = Flarimond::LoadImage(One(), Resolution::HighResolution, index);
    EXPECT_TRUE(Logged("imageUrls has less elements than " + std::to_string(index) +
                       ". Random index will be used instead."));
    ASSERT_TRUE(image.texture);
    EXPECT_FALSE(image.packaged);
    EXPECT_EQ(image.texture->Width(), 2);
}

// gtest allows only letters, digits and underscores in these names, so -1 becomes Minus1 and 3
// becomes Index3.
INSTANTIATE_TEST_SUITE_P(Indexes, ImageIndex, ::testing::Values(3, 5, -1),
                         [](const auto& info) { return info.param < 0 ? "Minus1" : "Index" + std::to_string(info.param); });

// A downloaded file the card cannot show is invalid, and the packaged image serves.
struct InvalidFileCase {
    std::string name;
    std::string bytes;
    std::string reason;  // a line the decoder writes
};
// gtest finds this through the type's namespace and prints the short name instead of the struct's
// raw bytes.
void PrintTo(const InvalidFileCase& c, std::ostream* os) { *os << c.name; }

// Called while gtest collects the parameters, before any SetUp, so it must not depend on the
// fixture.
std::string FileText(const std::string& path) { return Engine::Files::ReadAllText(TestSupport::SourcePath(path)).Value; }

class InvalidImageFile : public FlarimondPromos, public ::testing::WithParamInterface<InvalidFileCase> {};

TEST_P(InvalidImageFile, FallsBackToThePackagedImage) {
    // Overwrites the file in place and leaves its index entry alone, so the load finds the file
    // and fails only at decoding. Index 1 below is /b.png.
    ASSERT_TRUE(Engine::Files::WriteAllText(Flarimond::Index().images.at(server->Url("/b.png")), GetParam().bytes));
    PromoImage image = Flarimond::LoadImage(One(), Resolution::HighResolution, 1);
    EXPECT_TRUE(Logged("File is invalid. Local image will be used instead."));
    EXPECT_TRUE(Logged(GetParam().reason)) << GetParam().reason;
    EXPECT_TRUE(image.packaged);
    EXPECT_FALSE(image.texture);  // the fixtures hold no packaged image
}

INSTANTIATE_TEST_SUITE_P(
    Files, InvalidImageFile,
    ::testing::Values(InvalidFileCase{"NotAnImage", "not an image", "the data is not a PNG or JPEG image"},
                      // 8 KB whose header declares 8192 x 8192: refused by its size before 256 MiB are taken.
                      InvalidFileCase{"DeclaresMorePixelsThanACardShows",
                                      FileText("tests/engine/render/fixtures/header-8192.png"),
                                      "8192 x 8192 is outside 1..16384 per side and 16777216 pixels"}),
    [](const auto& info) { return info.param.name; });

// The entry for /c.png, index 2, stays in the index while its file is gone, so the load itself has
// to notice the missing file.
TEST_F(FlarimondPromos, ARemovedImageFileFallsBackToThePackagedImage) {
    const std::string path = Flarimond::Index().images.at(server->Url("/c.png"));
    std::filesystem::remove(path);
    PromoImage image = Flarimond::LoadImage(One(), Resolution::HighResolution, 2);
    EXPECT_TRUE(Logged("File on \"" + path + "\" doesn't exist. Local image will be used instead."));
    EXPECT_TRUE(image.packaged);
}

// The pin does not affect a lookup by id: "one" still gives One while "two" is pinned. An unknown
// id falls back to a random choice, so either title is right, and an empty set yields no promotion
// at all.
TEST_F(FlarimondPromos, PicksPinnedMappedOrRandom) {
    Config().CrossPromoData.PinnedPromoId = "two";
    EXPECT_EQ(Flarimond::GetPinnedPromo()->title, "Two");
    EXPECT_EQ(Flarimond::GetMappedPromo("one")->title, "One");
    auto random = Flarimond::GetMappedPromo("three");
    EXPECT_TRUE(Logged("No promotion data found for three. Selecting random."));
    ASSERT_TRUE(random);
    EXPECT_TRUE(random->title == "One" || random->title == "Two");
    Config().CrossPromoData.Promos.Clear();
    EXPECT_FALSE(Flarimond::GetRandomPromo());
    EXPECT_TRUE(Logged("PromoData is empty!"));
}

// A downloaded name never leaves its folder: an extension that could is dropped.
struct ExtensionCase {
    std::string name;
    std::string extension;
    std::string kept;
};
void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.name; }
class VideoExtension : public FlarimondPromos, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(VideoExtension, TheFileStaysInThePersistentFolder) {
    server->On("/video", LoopbackAnswer::Content("video bytes", "video/mp4"));
    // A copy, so the configured promotion keeps its own video settings.
    CrossPromo promo = One();
    promo.videoUrl = server->Url("/video");
    promo.remoteVideoExtension = GetParam().extension;
    auto download = Flarimond::DownloadVideo(promo);
    ASSERT_TRUE(download);
    ASSERT_TRUE(FramesUntil([&] { return download->isDone(); }));
    ASSERT_TRUE(download->Succeeded());
    const std::filesystem::path path = download->Path;
    EXPECT_EQ(path.parent_path(), folder);
    const std::string name = path.filename().string();
    // The name is a GUID in its 36-character text form, 32 digits and 4 hyphens, followed by the
    // extension. With a dropped extension the rest is empty and the name is the GUID alone.
    ASSERT_GE(name.size(), 36u);
    EXPECT_TRUE(Engine::Guid::Parse(name.substr(0, 36)));
    EXPECT_EQ(name.substr(36), GetParam().kept);
}

// The DotDot case holds no separator, so two dots in a row are enough for an extension to be
// dropped.
INSTANTIATE_TEST_SUITE_P(Extensions, VideoExtension,
                         ::testing::Values(ExtensionCase{"Plain", ".mp4", ".mp4"},
                                           ExtensionCase{"Slash", "/../../escaped.mp4", ""},
                                           ExtensionCase{"Backslash", "\\..\\escaped", ""},
                                           ExtensionCase{"DotDot", "..mp4", ""},
                                           ExtensionCase{"Empty", "", ""}),
                         [](const auto& info) { return info.param.name; });

// DownloadVideo has three answers: the running download if there is one, nothing if the file is
// already there, and otherwise a new download. The two requests counted at the end are the first
// fetch and the one after the deletion.
TEST_F(FlarimondPromos, AVideoWhoseFileIsGoneIsNotDownloadedAndIsFetchedAgain) {
    server->On("/video.mp4", LoopbackAnswer::Content("video bytes", "video/mp4"));
    CrossPromo promo = One();
    promo.videoUrl = server->Url("/video.mp4");
    promo.remoteVideoExtension = ".mp4";
    auto first = Flarimond::DownloadVideo(promo);
    EXPECT_EQ(Flarimond::DownloadVideo(promo), first);  // the running one
    ASSERT_TRUE(FramesUntil([&] { return first->isDone(); }));
    EXPECT_FALSE(Flarimond::DownloadVideo(promo));
    std::filesystem::remove(first->Path);

    // The file is removed behind the module's back, so availability has to be decided by looking
    // at the disk and not by the index alone.
    EXPECT_FALSE(Flarimond::IsVideoAvailable(promo));
    EXPECT_FALSE(Flarimond::GetVideoPath(promo));
    EXPECT_TRUE(Logged("Video file for One doesn't exist"));
    auto again = Flarimond::DownloadVideo(promo);
    ASSERT_TRUE(again);
    ASSERT_TRUE(FramesUntil([&] { return again->isDone(); }));
    EXPECT_TRUE(Flarimond::IsVideoAvailable(promo));
    EXPECT_EQ(server->RequestCount("/video.mp4"), 2u);
}

TEST_F(FlarimondPromos, AnImpressionIsAGetWhoseAnswerIsIgnored) {
    Flarimond::SendImpression(One());
    ASSERT_TRUE(FramesUntil([this] { return server->RequestCount("/impression") == 1; }));
    // The line is logged after the request is sent, so it gets a wait of its own even though the
    // server has already counted the request.
    ASSERT_TRUE(FramesUntil([] { return Logged("Sent impression: "); }));
}

}  // namespace
