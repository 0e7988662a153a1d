/*
 * Keeps the promotions' images and videos on disk and hands promotions, textures and video paths
 * to the cards. Initialization waits for Solvane; Start then migrates and reads the stored index,
 * swaps shipped addresses for packaged paths and starts a routine that prunes old images,
 * downloads new ones and reports Initialized when none is pending. Videos are fetched on demand.
 * Both kinds go through StartDownload and CompleteDownload, and the caller's callback records the
 * file in _index. Callbacks hold the module weakly, so work that outlasts it does not keep it
 * alive.
 */
#include "publisher/crosspromo/Flarimond.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/os/UrlOpener.h"
#include "publisher/crosspromo/FlarimondUtility.h"
#include "publisher/framework/AdIdUtility.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/RoutineManager.h"
#include "publisher/framework/TimeoutManager.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/framework/Prerequisite.h"

namespace OrvendellGames::FlarimondModule {

namespace {
using Tinkwell::InitializationResult;
using Tinkwell::Managers::TimeoutManager;

// Together with the module's pointer this names the time-out listener, so starting and stopping
// must use the same key.
constexpr const char* kTimeoutKey = "OnTimeout";

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
// The prefix match is case-sensitive; whatever fails it is handled as a local path.
bool IsWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// The folder as a path with its "." and ".." resolved and no trailing separator.
std::filesystem::path NormalFolder(const std::string& folder) {
    // The added "x" absorbs a trailing separator: "/data/files/" becomes "/data/files/x", whose
    // parent is "/data/files". Normalizing alone would keep an empty last element and upset the
    // comparisons below.
    return (std::filesystem::path(folder) / "x").lexically_normal().parent_path();
}
// A file below the packaged streaming-files folder: the only local files remote data may name.
bool IsPackagedFile(const std::string& path) {
    // Without this check an empty folder would have no elements to match and every path would
    // count as packaged.
    if (Engine::Application::streamingAssetsPath.empty()) return false;
    const std::filesystem::path base = NormalFolder(Engine::Application::streamingAssetsPath);
    const std::filesystem::path target = std::filesystem::path(path).lexically_normal();
    // Paths are compared element by element, not as text: with the base "/app/files",
    // "/app/files2/a.png" fails at the second name, and "/app/files/../b.png" fails because it was
    // normalized to "/app/b.png" first.
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return b == base.end() && t != target.end();
}
// A file the module downloaded: directly in the persistent data folder. The index is read back
// from the settings store, so an entry naming any other file is never deleted through it.
bool IsOwnDownload(const std::string& path) {
    // With an empty folder a bare file name such as "a.png" would match, as its parent is empty as
    // well.
    if (Engine::Application::persistentDataPath.empty()) return false;
    const std::filesystem::path target = std::filesystem::path(path).lexically_normal();
    // has_filename turns down "/data/files/", whose parent path is the folder itself.
    return target.has_filename() && target.parent_path() == NormalFolder(Engine::Application::persistentDataPath);
}
// An entry whose file is gone or empty is no download: it is fetched again.
bool IsDownloaded(const PathIndex& index, const std::string& url) {
    const std::string* path = index.Find(url);
    if (!path || IsBlank(*path)) return false;
    // The error_code overload reports a missing file through error instead of throwing.
    std::error_code error;
    const auto size = std::filesystem::file_size(*path, error);
    return !error && size > 0;
}
// The finished download under its address; a file of ours the entry named before is removed.
void Record(PathIndex& index, const FileDownload& done) {
    // The old file goes before the assignment below, because stale points at the entry's own value
    // and would read the new path afterwards. An equal path is kept, or the fresh file would be
    // deleted.
    if (const std::string* stale = index.Find(done.Url); stale && *stale != done.Path && IsOwnDownload(*stale))
        Engine::Files::Delete(*stale);
    index[done.Url] = done.Path;
}
// Callbacks and routines capture this and lock it when they run; a failed lock means the module is
// gone.
std::weak_ptr<Flarimond> WeakModule() { return Tinkwell::detail::LazyInstance<Flarimond>::Weak(); }
const CrossPromoData* Data() {
    auto config = Flarimond::Config();
    return config ? &config->CrossPromoData : nullptr;
}
std::optional<CrossPromo> PromoAt(const CrossPromoData& data, size_t index) { return data.Promos.ItemAt(index).second; }
}  // namespace

Flarimond::Flarimond() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) {}

void Flarimond::InjectRegistrations() {
    if (auto config = Config()) SolvaneModule::Solvane::RegisterConfig(config);
}

void Flarimond::Initialize(SetResult setResult) {
    // Stored before the wait, since Start and the steps after it report through it.
    _initResult = std::move(setResult);
    auto weak = WeakModule();
    Tinkwell::AwaitPrerequisite(Logger(), kTypeName, SolvaneModule::Solvane::Instance(), [weak] {
        if (auto self = weak.lock()) self->Start();
    });
}

// The order matters. The time-out is armed before any work, Migrate rewrites the stored text that
// the next step parses, and the packaged paths are put in before the addresses are collected. An
// unreadable index is only logged and start-up goes on, while a missing config ends it as
// FailedToInitialize.
void Flarimond::Start() {
    ListenForTimeout();
    Migrate();
    if (!FlarimondUtility::ModuleDataFromJson(Engine::PlayerPrefs::GetString(kPersistentDataKey), _index))
        Logger().Error("The download index is unreadable; it starts empty");
    try {
        auto config = Config();
        if (!config) throw std::runtime_error("no FlarimondConfig");
        // Edits the config's own data, so later lookups by address use the same replaced strings
        // as the downloads started here.
        ApplyLocalCache(config->CrossPromoData);
        std::vector<std::string> urls;
        for (const auto& [id, promo] : config->CrossPromoData.Promos)
            for (const auto* list : {&promo.hrImages, &promo.mrImages, &promo.lrImages})
                urls.insert(urls.end(), list->begin(), list->end());
        _imageRoutine = Tinkwell::Routines::Extensions::Start(DownloadImages(WeakModule(), std::move(urls)));
    } catch (...) {
        Logger().Fatal("Exception occurred while initializing Flarimond", std::current_exception());
        // The time-out is disarmed first, so it cannot report a second failure after this one.
        StopListeningForTimeout();
        SetFailureReason(Tinkwell::FailureReason::Unknown);
        Report(InitializationResult::FailedToInitialize);
    }
}

// Before the index took its two-dictionary form it was one address-to-path dictionary of images.
void Flarimond::Migrate() {
    if (Engine::PlayerPrefs::GetInt(kMigrationKey, 0) > 0) return;
    Engine::Json json;
    PathIndex old;
    // Nothing stored parses as "{}" and gives an empty index, which is not written back.
    if (Engine::JsonDocument::Parse(Engine::PlayerPrefs::GetString(kPersistentDataKey, "{}"), json) &&
        FlarimondUtility::ReadPathIndex(json, old) && !old.empty()) {
        ModuleData data;
        data.images = std::move(old);
        Engine::PlayerPrefs::SetString(kPersistentDataKey, FlarimondUtility::ModuleDataToJson(data));
    }
    // Set even when there was nothing to convert, so the conversion is tried once and later starts
    // return at the top.
    Engine::PlayerPrefs::SetInt(kMigrationKey, 1);
}

void Flarimond::ApplyLocalCache(CrossPromoData& data) {
    const LocalCache cache = FlarimondUtility::LoadLocalCache();
    if (cache.streamingAssets.empty()) return;
    // A shipped creative listed as "a.png" turns its address into the folder, "/" and "a.png".
    // That is no web address, so StartDownload reads the file from disk instead.
    const std::string folder = Engine::Application::streamingAssetsPath + "/";
    auto replace = [&](std::string& url) {
        if (const std::string* name = cache.streamingAssets.Find(url)) url = folder + *name;
    };
    for (auto& [id, promo] : data.Promos) {
        for (auto* list : {&promo.hrImages, &promo.mrImages, &promo.lrImages})
            for (auto& url : *list) replace(url);
        replace(promo.videoUrl);
    }
}

// Static and handed a weak reference, so the routine does not keep the module alive. The strong
// reference inside the first block ends before the wait. Pruning comes first, then each address is
// skipped, with a log line, or started.
Engine::Routine Flarimond::DownloadImages(std::weak_ptr<Flarimond> weak, std::vector<std::string> urls) {
    if (auto self = weak.lock()) {
        self->PruneImages(urls);
        std::vector<std::string> started;
        for (const auto& url : urls) {
            if (url.empty()) {
                self->Logger().Warn("Image url shouldn't be null or empty.");
            } else if (IsDownloaded(self->_index.images, url)) {
                // The index was read from the last run, so an image whose file is still there and
                // not empty is not fetched again.
                self->Logger().Debug("Already downloaded, skipping... (" + url + ")");
            } else if (std::find(started.begin(), started.end(), url) != started.end()) {
                // One address may stand in several promotions or resolution lists: for A, B, A
                // only two downloads start.
                self->Logger().Debug("Already downloading, skipping... (" + url + ")");
            } else {
                started.push_back(url);
                auto download = self->StartDownload(url, "", [weak](FileDownload& done) {
                    auto module = weak.lock();
                    if (!module) return;
                    if (done.Succeeded()) Record(module->_index.images, done);
                    // Failed downloads leave the pending list as well; otherwise the wait below
                    // would not end.
                    std::erase_if(module->_pending, [&done](const auto& p) { return p.get() == &done; });
                });
                // A packaged file or a refused address is complete before StartDownload returns,
                // and its callback has already run. Adding it now would leave it pending for good.
                if (!download->isDone()) self->_pending.push_back(download);
            }
        }
    } else {
        co_return;
    }
    auto allDone = [weak] {
        auto self = weak.lock();
        // A module that is gone also ends the wait, so the routine does not linger.
        return !self || self->_pending.empty();
    };
    co_await Engine::WaitUntil(allDone);
    // Reached when nothing is pending, whether or not the downloads succeeded; cards fall back to
    // the packaged image for those that failed.
    if (auto self = weak.lock()) self->Finish();
}

// Removes index entries, and our own files behind them, for addresses no promotion uses now. With
// entries A, B, C and the list B, D, both A and C go. One empty address in the list leaves the
// whole index as it is.
void Flarimond::PruneImages(const std::vector<std::string>& urls) {
    if (std::find(urls.begin(), urls.end(), std::string()) != urls.end()) return;
    // Over a copy of the keys: entries leave the index on the way.
    for (const std::string& url : _index.images.Keys()) {
        if (std::find(urls.begin(), urls.end(), url) != urls.end()) continue;
        // A copy, because the entry it comes from is removed below.
        const std::string path = _index.images.at(url);
        if (IsOwnDownload(path) && Engine::Files::Exists(path))
            if (auto removed = Engine::Files::Delete(path); !removed) Logger().Error(removed.Error);
        // The entry goes even when its file is not ours or could not be deleted; a failed deletion
        // is only logged.
        _index.images.Remove(url);
    }
}

void Flarimond::Finish() {
    StopListeningForTimeout();
    // The index is written before the report, so whoever reacts to Initialized finds it stored.
    SaveIndex();
    Report(InitializationResult::Initialized);
}

void Flarimond::SaveIndex() {
    Engine::PlayerPrefs::SetString(kPersistentDataKey, FlarimondUtility::ModuleDataToJson(_index));
    Engine::PlayerPrefs::Save();
}

void Flarimond::ListenForTimeout() {
    auto manager = TimeoutManager::Instance();
    // Without a manager the start simply runs with no time limit.
    if (!manager) return;
    auto weak = WeakModule();
    manager->StartListeningForTimeout(std::string(TimeoutManager::InitializationContext), this, kTimeoutKey, [weak] {
        if (auto self = weak.lock()) self->OnTimeout();
    });
}

void Flarimond::StopListeningForTimeout() {
    if (auto manager = TimeoutManager::Existing())
        manager->StopListeningForTimeout(std::string(TimeoutManager::InitializationContext), this, kTimeoutKey);
}

// The downloads go on; their end still reports Initialized.
void Flarimond::OnTimeout() {
    StopListeningForTimeout();
    // The reason is set before the report, so a receiver that asks for it finds Timeout.
    SetFailureReason(Tinkwell::FailureReason::Timeout);
    Report(InitializationResult::FailedToInitialize);
}

void Flarimond::Report(InitializationResult result) {
    // Calls a copy, which stays valid even if the callback leads to _initResult being replaced.
    // The member is kept, since a start that timed out can report again when its downloads end.
    if (SetResult report = _initResult) report(result);
}

// The extension comes from the promotion data and is appended to a file name in the data folder,
// so anything that could lead to another folder or cut the name short is dropped as a whole.
// ".mp4" is kept; "/../a.mp4" becomes empty and the file is saved without an extension.
std::string Flarimond::SafeExtension(const std::string& extension) {
    if (extension.find('/') != std::string::npos || extension.find('\\') != std::string::npos ||
        extension.find("..") != std::string::npos || extension.find('\0') != std::string::npos)
        return {};
    return extension;
}

// Returns a download in one of two states: already complete for a local path, read or refused on
// the spot, or still running for a web address. Callers check isDone() before they keep it as
// running.
std::shared_ptr<FileDownload> Flarimond::StartDownload(const std::string& url, const std::string& extension,
                                                       std::function<void(FileDownload&)> onDone) {
    auto download = std::make_shared<FileDownload>(url);
    download->_extension = SafeExtension(extension);
    // Attached before any path that can complete the download, so onDone also hears of those that
    // end inside this call.
    download->completed.Add([onDone = std::move(onDone)](Engine::AsyncOperation& op) {
        onDone(static_cast<FileDownload&>(op));
    });
    if (!IsWebAddress(url)) {
        // A packaged creative: the HTTP client serves only http and https.
        if (!IsPackagedFile(url)) {
            CompleteDownload(*download, nullptr, "neither a web address nor a packaged file");
            return download;
        }
        auto read = Engine::Files::ReadAllBytes(url);
        if (read.Ok())
            CompleteDownload(*download, &read.Value, {});
        else
            CompleteDownload(*download, nullptr, read.Error);
        return download;
    }
    auto request = Platform::Net::WebRequest::Get(url);
    try {
        request->SetRequestHeader("referer", "http://" + Engine::Application::identifier);
    } catch (const std::exception& e) {
        // A header that is refused is only logged; the request is still sent without it.
        Logger().Error(e.what());
    }
    download->_request = request;
    // The download owns the request, so a strong reference in the request's callback would form a
    // cycle. In return someone must hold the download until it ends: _pending does for images and
    // _videoDownloads for videos.
    std::weak_ptr<FileDownload> weakDownload = download;
    auto weak = WeakModule();
    request->completed.Add([weakDownload, weak](Engine::AsyncOperation&) {
        auto self = weak.lock();
        auto done = weakDownload.lock();
        if (!self || !done) return;
        const auto& request = *done->_request;
        // The status is checked before the body, so an error page is not saved as a creative. A
        // 404 with the error text "gone" is logged as "status 404, gone".
        if (request.Result() != Platform::Net::HttpResult::Success)
            self->CompleteDownload(*done, nullptr,
                                   "status " + std::to_string(request.ResponseCode()) +
                                       (request.Error().empty() ? "" : ", " + request.Error()));
        else if (request.Data().empty())
            self->CompleteDownload(*done, nullptr, "the body is empty");
        else
            self->CompleteDownload(*done, &request.Data(), {});
    });
    // Sent last, once the download holds the request and the callback is attached.
    request->SendWebRequest();
    return download;
}

// Only a received, non-empty body is written; a failure leaves no file and no index entry.
void Flarimond::CompleteDownload(FileDownload& download, const std::vector<uint8_t>* body, const std::string& failure) {
    if (!body || body->empty()) {
        Logger().Error("Failed to download " + download.Url + ": " + (failure.empty() ? "the body is empty" : failure));
        // Each way out of this method completes the download, because the pending list and waiting
        // routines depend on it.
        download.Complete();
        return;
    }
    const std::filesystem::path folder = Engine::Application::persistentDataPath;
    std::string name;
    try {
        // A new name per download means a fresh file does not overwrite one that an index entry
        // still names.
        name = Engine::Guid::NewGuid().ToString();
    } catch (const std::exception& e) {
        Logger().Error("No file name for " + download.Url + ": " + e.what());
        download.Complete();
        return;
    }
    const std::string path = folder.string() + "/" + name + download._extension;
    if (auto made = Engine::Files::CreateDirectories(folder); !made) {
        Logger().Error(made.Error);
    } else {
        const bool existed = Engine::Files::Exists(path);
        if (auto written = Engine::Files::WriteAllBytes(path, *body); !written) {
            Logger().Error(written.Error);
        } else {
            Logger().Debug(existed ? "Saved file: " + path : "Created file : " + path);
            // Set only after the write went through; a failed write leaves it untouched.
            download.Path = path;
        }
    }
    // Comes after Path is set, because the completion callback hands that path to Record.
    download.Complete();
}

// Asks quietly, unlike Promos(), which logs an error; cards call it on each state change before
// they pick a promotion.
bool Flarimond::CanShowCrossPromo() {
    const CrossPromoData* data = Data();
    return Instance().Ready() && data && !data->Promos.empty();
}

// The data when it holds a promotion, else null after the error that says why.
const CrossPromoData* Flarimond::Promos() {
    const CrossPromoData* data = Data();
    if (!data) {
        Instance().Logger().Error("PromoData is null!");
        return nullptr;
    }
    if (data->Promos.empty()) {
        Instance().Logger().Error("PromoData is empty!");
        return nullptr;
    }
    return data;
}

std::optional<CrossPromo> Flarimond::GetRandomPromo() {
    const CrossPromoData* data = Promos();
    if (!data) return std::nullopt;
    // The upper bound is exclusive: with 3 promotions the index is 0, 1 or 2. Promos() has already
    // ruled out an empty set.
    return PromoAt(*data, static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(data->Promos.size()))));
}

// A missing or unknown pinned id falls back to a random promotion, so the result is empty only
// when there are no promotions.
std::optional<CrossPromo> Flarimond::GetPinnedPromo() {
    const CrossPromoData* data = Promos();
    if (!data) return std::nullopt;
    auto& log = Instance().Logger();
    if (data->PinnedPromoId.empty()) {
        log.Warn("PinnedPromoId is invalid! Selecting random.");
        return GetRandomPromo();
    }
    if (const CrossPromo* promo = data->Promos.Find(data->PinnedPromoId)) return *promo;
    log.Warn("No promotion data found for pinned promo id " + data->PinnedPromoId + ". Selecting random.");
    return GetRandomPromo();
}

std::optional<CrossPromo> Flarimond::GetMappedPromo(const std::string& map) {
    // Uses Data() and not Promos(), so an empty set is not reported here; the lookup misses and
    // GetRandomPromo logs the error.
    const CrossPromoData* data = Data();
    auto& log = Instance().Logger();
    if (!data) {
        log.Error("PromoData is null!");
        return std::nullopt;
    }
    if (map.empty()) {
        log.Warn("Invalid map. Selecting random.");
        return GetRandomPromo();
    }
    if (const CrossPromo* promo = data->Promos.Find(map)) return *promo;
    log.Warn("No promotion data found for " + map + ". Selecting random.");
    return GetRandomPromo();
}

const std::vector<std::string>& Flarimond::ImagesOf(const CrossPromo& promo, Resolution resolution) {
    switch (resolution) {
        case Resolution::LowResolution: return promo.lrImages;
        case Resolution::MediumResolution: return promo.mrImages;
        // Leaves the switch for the return below, which also serves a value outside the enum.
        case Resolution::HighResolution: break;
    }
    return promo.hrImages;
}

PromoImage Flarimond::LoadRandomImage(const CrossPromo& promo, Resolution resolution) {
    const auto& urls = ImagesOf(promo, resolution);
    if (urls.empty()) {
        Instance().Logger().Warn("imageUrls is empty for " + Engine::EnumToString(resolution) +
                                 ". Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    // Draws from 0 to size minus one, so LoadImage does not need its own random fallback for this
    // call.
    return LoadImage(promo, resolution, Engine::Random::Range(0, static_cast<int>(urls.size())));
}

// Goes from the address to its index entry, the file and the decoded texture; the first step that
// fails falls back to the packaged image, so the result lacks a texture only when that one fails
// too.
PromoImage Flarimond::LoadImage(const CrossPromo& promo, Resolution resolution, int index) {
    auto& log = Instance().Logger();
    const auto& urls = ImagesOf(promo, resolution);
    if (urls.empty()) {
        log.Warn("imageUrls is empty! Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    const int count = static_cast<int>(urls.size());
    if (index < 0 || index >= count) {
        log.WarnFormat("imageUrls has less elements than {0}. Random index will be used instead.", index);
        // For example index 5 in a list of 3 is replaced by 0, 1 or 2.
        index = Engine::Random::Range(0, count);
    }
    const std::string& url = urls[static_cast<size_t>(index)];
    if (url.empty()) {
        log.WarnFormat("imageUrl is invalid for index {0}. Local image will be used instead.", index);
        return LoadLocalImage(promo);
    }
    const std::string* path = Instance()._index.images.Find(url);
    // No log here: an image that is still downloading, or whose download failed, has no entry.
    if (!path) return LoadLocalImage(promo);
    if (IsBlank(*path)) {
        log.Warn("imagePath is invalid. Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    if (!Engine::Files::Exists(*path)) {
        log.Warn("File on \"" + *path + "\" doesn't exist. Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    auto bytes = Engine::Files::ReadAllBytes(*path);
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    // A file that does not decode, or declares more pixels than a card shows, is as invalid as an
    // empty one; the size is refused from the header, before any pixel memory is taken.
    if (!bytes.Ok() || bytes.Value.empty() || !texture->LoadImage(bytes.Value, kMaxCreativePixels)) {
        log.Warn("File is invalid. Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    return {std::move(texture), false};
}

// The packaged image: "Resources/<localImagePath>.png", decoded once and shared.
PromoImage Flarimond::LoadLocalImage(const CrossPromo& promo) {
    if (promo.localImagePath.empty()) {
        Instance().Logger().Error("localImagePath is invalid");
        return {nullptr, false};
    }
    // The map holds weak references: cards showing the same image share one texture, and once the
    // last holder drops it the next request decodes the file again.
    static std::map<std::string, std::weak_ptr<Engine::Texture2D>> loaded;
    // The lookup adds an empty entry for a new path; its lock gives null and loading goes on.
    if (auto texture = loaded[promo.localImagePath].lock()) return {texture, true};
    if (!Engine::Resources::IsSafePath(promo.localImagePath)) {
        Instance().Logger().Error("localImagePath is not a resource path: " + promo.localImagePath);
        // The flag only says which source was tried; callers go by the null texture.
        return {nullptr, true};
    }
    const auto file = Engine::Resources::Root() / Engine::Resources::kResourcesFolder / (promo.localImagePath + ".png");
    auto bytes = Engine::Files::ReadAllBytes(file);
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    if (!bytes.Ok() || !texture->LoadImage(bytes.Value)) {
        Instance().Logger().Error("No packaged image at " + file.string() + (bytes.Ok() ? "" : ": " + bytes.Error));
        return {nullptr, true};
    }
    texture->path = promo.localImagePath;
    loaded[promo.localImagePath] = texture;
    return {std::move(texture), true};
}

bool Flarimond::IsVideoAvailable(const CrossPromo& promo) {
    // Quiet on a miss, so it can be asked at any time; an empty file counts as unavailable.
    return !IsBlank(promo.videoUrl) && IsDownloaded(Instance()._index.videos, promo.videoUrl);
}

// Each missing piece is logged as an error, so callers that merely want to know ask
// IsVideoAvailable first.
std::optional<std::string> Flarimond::GetVideoPath(const CrossPromo& promo) {
    auto& log = Instance().Logger();
    if (IsBlank(promo.videoUrl)) {
        log.Error("No video promotion available for " + promo.title);
        return std::nullopt;
    }
    const std::string* path = Instance()._index.videos.Find(promo.videoUrl);
    if (!path) {
        log.Error("Video path for " + promo.title + " is invalid.");
        return std::nullopt;
    }
    if (IsBlank(*path)) {
        log.Error("Video path for " + promo.title + " is invalid");
        return std::nullopt;
    }
    if (!Engine::Files::Exists(*path)) {
        log.Error("Video file for " + promo.title + " doesn't exist");
        return std::nullopt;
    }
    return *path;
}

std::optional<std::string> Flarimond::GetLocalVideoPath(const CrossPromo& promo) {
    if (IsBlank(promo.localVideoPath)) {
        Instance().Logger().Error("No local video promotion available for " + promo.title);
        return std::nullopt;
    }
    // Only joins folder and name; whether the file exists is not checked here.
    return Engine::Application::streamingAssetsPath + "/" + promo.localVideoPath;
}

// Null means there is nothing to wait for: either the promotion has no video address or its file
// is already on disk. Otherwise the caller gets a download it can await.
std::shared_ptr<FileDownload> Flarimond::DownloadVideo(const CrossPromo& promo) {
    Flarimond& self = Instance();
    if (IsBlank(promo.videoUrl)) {
        self.Logger().Error("No video promotion available for " + promo.title);
        return nullptr;
    }
    if (IsVideoAvailable(promo)) return nullptr;
    // Two cards asking for the same address share one download, so the file is fetched once.
    if (auto* running = self._videoDownloads.Find(promo.videoUrl)) return *running;
    auto weak = WeakModule();
    auto download = self.StartDownload(promo.videoUrl, promo.remoteVideoExtension, [weak](FileDownload& done) {
        auto module = weak.lock();
        if (!module) return;
        // Success or not, it is no longer running: a later request tries again.
        module->_videoDownloads.Remove(done.Url);
        if (!done.Succeeded()) return;
        Record(module->_index.videos, done);
        // Saved at once, because videos are requested at any time and Finish writes the index only
        // at the end of the start.
        module->SaveIndex();
    });
    // A download that ended inside StartDownload has already run its callback; stored now, it
    // would be handed out as running from then on.
    if (!download->isDone()) self._videoDownloads[promo.videoUrl] = download;
    return download;
}

void Flarimond::SendImpression(const CrossPromo& promo) {
    auto& log = Instance().Logger();
    const std::string url = promo.impressionUrl;
    if (IsBlank(url)) {
        log.Error("impressionUrl is invalid for " + promo.title);
        return;
    }
    log.Debug("Sending impression: " + url + ".");
    auto request = Platform::Net::WebRequest::Get(url);
    // The callback captures the address as a copy, since the promotion may be gone by the time the
    // request completes.
    auto weak = WeakModule();
    request->completed.Add([weak, url](Engine::AsyncOperation&) {
        if (auto self = weak.lock()) self->Logger().Debug("Sent impression: " + url);
    });
    request->SendWebRequest();
}

// On iPhone the advertising id is fetched first and the address opens from that callback; other
// platforms open it right away.
void Flarimond::Click(const CrossPromo& promo) {
    auto& log = Instance().Logger();
    log.Debug("Clicked cross promo link: " + promo.clickUrl + ".");
    if (Engine::Application::platform != Engine::RuntimePlatform::IPhonePlayer) {
        Platform::Os::UrlOpener::Open(promo.clickUrl);
        return;
    }
    const std::string clickUrl = promo.clickUrl;
    auto weak = WeakModule();
    Tinkwell::Utilities::AdIdUtility::FetchAndDo([weak, clickUrl](const std::string& id) {
        // With the address A and the id B this opens "A?idfa=B"; a blank id opens A unchanged.
        const std::string address = IsBlank(id) ? clickUrl : clickUrl + "?idfa=" + id;
        if (auto self = weak.lock()) self->Logger().Debug("Opening " + address + "...");
        // Opened even when the module is gone by now; only the log line needs it.
        Platform::Os::UrlOpener::Open(address);
    });
}

void FlarimondDebugger::InitializeOptionalParameters() {
    AddOptionalButton("Log JSON", [] {
        // Prints the data as it stands when pressed, so after Start the shipped creatives appear
        // with their packaged paths.
        if (auto config = Flarimond::Config())
            Flarimond::Instance().Logger().Debug(Engine::JsonDocument::ToJson(config->CrossPromoData));
    });
}

}  // namespace OrvendellGames::FlarimondModule
