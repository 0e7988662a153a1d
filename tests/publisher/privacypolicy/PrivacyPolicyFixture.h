/*
 * Prepares what the privacy-policy tests share: registered component types, a reset screen and a
 * fresh local server. A test points the configuration at that server with FetchFrom, starts the
 * module through Module and steps frames until Final holds. The configuration and the module are
 * reached through static accessors, so changes have to be made before the start or the popup that
 * should see them.
 */
#pragma once
// The privacy-policy module on the shipped configuration and popup templates, with the UI, media
// and popup types known, a loopback server for the fetches and the screen back to portrait.
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackHttpServer.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"
#include "tests/publisher/ModuleFixture.h"
#include "tests/publisher/PopupTypes.h"

namespace PrivacyPolicyTesting {

using OrvendellGames::PrivacyPolicyPopup::PrivacyPolicy;
using OrvendellGames::PrivacyPolicyPopup::PrivacyPolicyConfig;
using OrvendellGames::PrivacyPolicyPopup::PrivacyPolicyView;
using OrvendellGames::PrivacyPolicyPopup::RedirectMode;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;

class PrivacyPolicyFixture : public ModuleTesting::ModuleFixture {
protected:
    using ModuleFixture::ModuleFixture;

    void SetUp() override {
        ModuleFixture::SetUp();
        ModuleTesting::RegisterPopupTypes();
        Engine::ComponentRegistry::Register<PrivacyPolicyView>();
        Engine::Screen::Reset();
        // A new server for each test, so its request counts begin at zero and no path is answered
        // from an earlier test.
        server = std::make_unique<Platform::Net::LoopbackHttpServer>();
    }
    void TearDown() override {
        Engine::Screen::Reset();
        ModuleFixture::TearDown();
        // Released last, so the server still exists while the base class takes the module down.
        server.reset();
    }

    static PrivacyPolicy& Module() { return PrivacyPolicy::Instance(); }
    static InitializationResult State() { return Module().State().Value(); }
    // Meant as the condition for FramesUntil. Any state besides these two counts as not finished,
    // also that of a module that was never started.
    static bool Final() {
        auto s = State();
        return s == InitializationResult::Initialized || s == InitializationResult::FailedToInitialize;
    }
    // The shipped configuration, read once per test.
    static PrivacyPolicyConfig& Config() { return *PrivacyPolicy::Config(); }
    void FetchFrom(const std::string& privacyPath, const std::string& termsPath) {
        // An empty path stays an empty address, which means no fetch for that text; it must not
        // become the bare server address.
        Config().privacyPolicyTextFetchURL.url = privacyPath.empty() ? "" : server->Url(privacyPath);
        Config().termsAndConditionsTextFetchURL.url = termsPath.empty() ? "" : server->Url(termsPath);
    }

    std::unique_ptr<Platform::Net::LoopbackHttpServer> server;
};

}  // namespace PrivacyPolicyTesting
