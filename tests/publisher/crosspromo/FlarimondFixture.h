/*
 * Gives the cross-promotion tests a server, a streaming folder and registered components, and
 * helpers to describe promotions, start the module and inspect what it stored. A test normally
 * calls SetPromos with the results of Promo, then StartModule, then reads the state, the saved
 * index or the written files. Promo needs the running server because it turns short paths into
 * that server's addresses. The configuration and the module are reached through static accessors,
 * so they are shared with the code under test.
 */
#pragma once
// The cross-promotion module on the shipped configuration with promotions pointed at a loopback
// server, remote configuration started (it fails at once without providers, and the module goes
// on whatever it reports), and a packaged streaming-files folder inside the test's folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/media/MediaRegistration.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiComponents.h"
#include "platform/net/LoopbackHttpServer.h"
#include "publisher/crosspromo/CrossPromoCard.h"
#include "publisher/crosspromo/Flarimond.h"
#include "publisher/crosspromo/FlarimondUtility.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/publisher/ModuleFixture.h"

namespace FlarimondTesting {

using namespace OrvendellGames::FlarimondModule;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;
using Platform::Net::LoopbackAnswer;

// A 2 x 2 PNG.
inline const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00"
    "\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x38\x21\x27\xf7\x1f\x84\x19\x60\x0c\x00\x47\x34"
    "\x08\x0d\x66\xc8\x0e\xa9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    69);

class FlarimondFixture : public ModuleTesting::ModuleFixture {
protected:
    // The base runs first because the streaming folder is created inside the folder it provides.
    // The four images have the same bytes, so tests tell downloads apart by address and not by
    // content.
    void SetUp() override {
        ModuleFixture::SetUp();
        Engine::RegisterUiComponents();
        Engine::RegisterMediaComponents();
        Engine::ComponentRegistry::Register<CrossPromoImageView>();
        Engine::ComponentRegistry::Register<CrossPromoVideoView>();
        Engine::ComponentRegistry::Register<CrossPromoCard>();
        streaming = folder / "streaming";
        std::filesystem::create_directories(streaming);
        Engine::Application::streamingAssetsPath = streaming.string();
        server = std::make_unique<Platform::Net::LoopbackHttpServer>();
        for (const char* path : {"/a.png", "/b.png", "/c.png", "/d.png"}) server->On(path, Png());
        server->On("/impression", LoopbackAnswer::Content("ok"));
    }
    // The server outlives the base's teardown, so a request still running at that point does not
    // lose its server object. The streaming path is static and is cleared so that the next test
    // does not inherit it.
    void TearDown() override {
        ModuleFixture::TearDown();
        server.reset();
        Engine::Application::streamingAssetsPath.clear();
    }

    // kPng is built with an explicit length because it contains zero bytes, at which a plain C
    // string would end.
    static LoopbackAnswer Png() { return LoopbackAnswer::Content(kPng, "image/png"); }
    static Flarimond& Module() { return Flarimond::Instance(); }
    static InitializationResult State() { return Module().State().Value(); }
    // Final means that a result was reported, not that it can no longer change: a start that timed
    // out may still become Initialized later.
    static bool Final() {
        auto s = State();
        return s == InitializationResult::Initialized || s == InitializationResult::FailedToInitialize;
    }
    static FlarimondConfig& Config() { return *Flarimond::Config(); }

    CrossPromo Promo(const std::string& title, std::vector<std::string> hr, std::vector<std::string> mr = {},
                     std::vector<std::string> lr = {}) {
        CrossPromo p;
        p.title = title;
        p.clickUrl = "https://store.example/" + title;
        p.impressionUrl = server->Url("/impression");
        auto urls = [this](std::vector<std::string> paths) {
            for (auto& path : paths)
                if (!path.empty()) path = server->Url(path);
            return paths;
        };
        p.hrImages = urls(std::move(hr));
        p.mrImages = urls(std::move(mr));
        p.lrImages = urls(std::move(lr));
        return p;
    }
    // Replaces the whole set, and without a second argument also removes an earlier pin. If an id
    // occurs twice, the later promotion wins.
    void SetPromos(std::vector<std::pair<std::string, CrossPromo>> promos, std::string pinned = {}) {
        Config().CrossPromoData.PinnedPromoId = std::move(pinned);
        Config().CrossPromoData.Promos.Clear();
        for (auto& [id, promo] : promos) Config().CrossPromoData.Promos[id] = promo;
    }
    // Starts remote configuration and the module and runs frames until the module reports.
    bool StartModule() {
        // The module waits for remote configuration, so without this call no result would be
        // reported. A true return also covers a failed start, which is why tests check State() as
        // well.
        OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
        Module().Initialize();
        return FramesUntil(Final);
    }
    // Files the module wrote into the persistent folder (the settings store's are not its).
    std::vector<std::filesystem::path> WrittenFiles() const {
        // The iterator does not descend, so files in the streaming folder or other subfolders are
        // not counted.
        std::vector<std::filesystem::path> out;
        for (auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("playerprefs"))
                out.push_back(entry.path());
        return out;
    }
    // Parses the text in the settings store instead of asking the module, so it shows what the
    // next start would read.
    static ModuleData SavedIndex() {
        ModuleData data;
        FlarimondUtility::ModuleDataFromJson(Engine::PlayerPrefs::GetString(Flarimond::kPersistentDataKey), data);
        return data;
    }

    std::filesystem::path streaming;
    std::unique_ptr<Platform::Net::LoopbackHttpServer> server;
};

}  // namespace FlarimondTesting
