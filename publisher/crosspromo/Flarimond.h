#pragma once
// Cross-promotion: the promotions of remote configuration, their images downloaded into the
// persistent folder at start (an index of downloaded files kept across runs in "persistentData"),
// videos downloaded on demand, the pick of a promotion, and impressions and clicks. The start waits
// for remote configuration, then ends Initialized once every image address is in the index, or
// FailedToInitialize on the shared "InitializationContext" time-out (the downloads go on, and the
// state becomes Initialized when they end). A download that fails is not indexed; a later start or
// request tries it again. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture2D.h"
#include "platform/net/WebRequest.h"
#include "publisher/crosspromo/CrossPromo.h"
#include "publisher/crosspromo/FlarimondConfig.h"
#include "publisher/crosspromo/FlarimondDebugger.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"

namespace OrvendellGames::FlarimondModule {

// One download of an address into a file of the persistent folder (an address that is not http or
// https names a packaged file, which is copied). Done once the file is written or the download
// failed; Path is set only on success.
class FileDownload : public Engine::AsyncOperation {
public:
    explicit FileDownload(std::string url) : Url(std::move(url)) {}
    const std::string Url;
    std::string Path;
    bool Succeeded() const { return isDone() && !Path.empty(); }

private:
    friend class Flarimond;
    std::shared_ptr<Platform::Net::WebRequest> _request;
    std::string _extension;
};

// A texture for a promotion, and whether it is the packaged one (which must not be destroyed).
struct PromoImage {
    std::shared_ptr<Engine::Texture2D> texture;
    bool packaged = false;
};

class Flarimond : public Tinkwell::Module<Flarimond, FlarimondConfig, FlarimondDebugger> {
public:
    static constexpr std::string_view kTypeName = "Flarimond";
    static constexpr const char* kPersistentDataKey = "persistentData";
    static constexpr const char* kMigrationKey = "flarimond_toPersistentData";
    // The most pixels a downloaded creative may have (4096 x 4096).
    static constexpr int64_t kMaxCreativePixels = int64_t{4096} * 4096;

    using Module::Initialize;
    Flarimond();
    Utilities::ILog& Logger() override { return *_logger; }

    static bool CanShowCrossPromo();
    static std::optional<CrossPromo> GetPinnedPromo();
    static std::optional<CrossPromo> GetMappedPromo(const std::string& map);
    static std::optional<CrossPromo> GetRandomPromo();

    static PromoImage LoadImage(const CrossPromo& promo, Resolution resolution, int index);
    static PromoImage LoadRandomImage(const CrossPromo& promo, Resolution resolution);
    static PromoImage LoadLocalImage(const CrossPromo& promo);

    // Downloaded, indexed, and its file still there.
    static bool IsVideoAvailable(const CrossPromo& promo);
    static std::optional<std::string> GetVideoPath(const CrossPromo& promo);
    static std::optional<std::string> GetLocalVideoPath(const CrossPromo& promo);
    // The running download, a new one, or null (no video, or already downloaded).
    static std::shared_ptr<FileDownload> DownloadVideo(const CrossPromo& promo);

    static void SendImpression(const CrossPromo& promo);
    static void Click(const CrossPromo& promo);

    // The download index as it stands (tests, debug panel).
    static const ModuleData& Index() { return Instance()._index; }
    // A remote extension that could lead out of the folder is dropped.
    static std::string SafeExtension(const std::string& extension);

protected:
    void Initialize(SetResult setResult) override;
    void InjectRegistrations() override;

private:
    void Start();
    void ApplyLocalCache(CrossPromoData& data);
    void Migrate();
    static Engine::Routine DownloadImages(std::weak_ptr<Flarimond> weak, std::vector<std::string> urls);
    void PruneImages(const std::vector<std::string>& urls);
    void Finish();
    void OnTimeout();
    void ListenForTimeout();
    void StopListeningForTimeout();
    void Report(Tinkwell::InitializationResult result);
    void SaveIndex();
    // onDone runs once the download is done, success or not (at once for a packaged file).
    std::shared_ptr<FileDownload> StartDownload(const std::string& url, const std::string& extension,
                                                std::function<void(FileDownload&)> onDone);
    void CompleteDownload(FileDownload& download, const std::vector<uint8_t>* body, const std::string& failure);
    static const CrossPromoData* Promos();
    static const std::vector<std::string>& ImagesOf(const CrossPromo& promo, Resolution resolution);

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _initResult;
    ModuleData _index;
    std::vector<std::shared_ptr<FileDownload>> _pending;  // the start's image downloads
    Engine::Dictionary<std::string, std::shared_ptr<FileDownload>> _videoDownloads;
    Engine::RoutineHandle _imageRoutine;
};

}  // namespace OrvendellGames::FlarimondModule
