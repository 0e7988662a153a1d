/*
 * Decides at start whether the installed version is below the configured minimum and, if so, puts
 * up the update popup. Initialize stores the result callback and waits on Solvane before
 * CheckVersion reads the configuration. Every path that shows no popup reports Initialized at
 * once, so a bad configuration does not block the start. An optional update reports when the popup
 * closes; a forced one is never reported here.
 */
#include "publisher/forcedupdate/Brakkon.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/os/UrlOpener.h"
#include "publisher/forcedupdate/UpdateRequiredPopup.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/VersionNumber.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/framework/Prerequisite.h"

namespace OrvendellGames::BrakkonModule {

namespace {
using GameUtilities::VersionNumber;
using SolvaneModule::Solvane;
using Tinkwell::InitializationResult;
using Tinkwell::Utilities::DateTimeUtility;
}  // namespace

Brakkon::Brakkon() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) {}

void Brakkon::InjectRegistrations() {
    if (auto config = Config()) Solvane::RegisterConfig(config);
}

void Brakkon::Initialize(SetResult setResult) {
    _setResult = std::move(setResult);
    // A weak pointer, so the waiting callback does not keep the module alive and does nothing once
    // it is gone.
    std::weak_ptr<Brakkon> weak = Tinkwell::detail::LazyInstance<Brakkon>::Weak();
    Tinkwell::AwaitPrerequisite(Logger(), kTypeName, Solvane::Instance(), [weak] {
        if (auto self = weak.lock()) self->CheckVersion();
    });
}

// Both texts must parse, and the minimum must be strictly higher: equal versions need no update,
// and a version that cannot be parsed never triggers the popup.
bool Brakkon::IsUpdateRequired(std::string_view installed, std::string_view minimum) {
    auto current = VersionNumber::TryParse(installed);
    auto lowest = VersionNumber::TryParse(minimum);
    return current && lowest && *lowest > *current;
}

void Brakkon::CheckVersion() {
    auto config = Config();
    const std::string& installed = Engine::Application::version;
    // The null check comes first because the second operand reads through config. Past this block
    // config is known to be set.
    if (!config || !IsUpdateRequired(installed, config->minimumVersion)) {
        Logger().Info("Version " + installed + " needs no update (minimum version \"" +
                      (config ? config->minimumVersion : std::string()) + "\")");
        return Report(InitializationResult::Initialized);
    }
    const auto& prefab = config->brakkonPopupTemplate;
    if (!prefab || !prefab->Root()) {
        Logger().Error("The brakkonPopupTemplate of BrakkonConfig is missing; no update popup is shown");
        return Report(InitializationResult::Initialized);
    }
    // Listening before the popup exists, so no skip can come before the subscription.
    if (!config->forceUpdate) {
        // Taken before the popup is created, so the measured response time includes creating it.
        _userResponseStart = DateTimeUtility::UtcNow();
        std::weak_ptr<Brakkon> weak = Tinkwell::detail::LazyInstance<Brakkon>::Weak();
        // Drops the subscription of an earlier check before its token is overwritten; otherwise
        // that handler could no longer be removed and would run as well.
        UpdateRequiredPopup::Closed.Remove(_closedToken);
        _closedToken = UpdateRequiredPopup::Closed.Add([weak] {
            if (auto self = weak.lock()) self->OnUpdateRequiredPopupClosed();
        });
    }
    Engine::GameObject* popup = prefab->Instantiate();
    if (!popup || !popup->GetComponent<UpdateRequiredPopup>()) {
        Logger().Error("The brakkonPopupTemplate of BrakkonConfig holds no UpdateRequiredPopup; no update popup is shown");
        // Undo both steps: the object without the needed component is destroyed, and the listener
        // is removed so that a later Closed event cannot report a second time.
        if (popup) Engine::Destroy(popup);
        UpdateRequiredPopup::Closed.Remove(_closedToken);
        _closedToken = {};
        return Report(InitializationResult::Initialized);
    }
    // No result is reported at this point. With forceUpdate set there is no Closed listener
    // either, so closing the popup would not complete the start.
    Logger().Info(std::string(config->forceUpdate ? "Forced" : "Optional") + " update from " + installed + " to " +
                  config->minimumVersion);
}

void Brakkon::OnUpdateRequiredPopupClosed() {
    // The subscription serves one close only; removing it first keeps a further Closed event from
    // recording another duration and reporting again.
    UpdateRequiredPopup::Closed.Remove(_closedToken);
    _closedToken = {};
    UserResponseDuration((DateTimeUtility::UtcNow() - _userResponseStart).TotalSeconds());
    Report(InitializationResult::Initialized);
}

void Brakkon::Report(InitializationResult result) {
    // Calls a copy, so the running function stays alive even if the callback leads to _setResult
    // being replaced. An empty callback is skipped.
    if (SetResult report = _setResult) report(result);
}

void BrakkonDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    // The lambdas here and below fetch the configuration each time they run instead of capturing
    // it, so they see current values and cope with a missing one.
    AddRequiredView("forceUpdate", [] {
        auto config = ModuleConfig();
        return config && config->forceUpdate;
    });
    AddRequiredView("minimumVersion", [] {
        auto config = ModuleConfig();
        return config ? config->minimumVersion : std::string();
    });
}

void BrakkonDebugger::InitializeOptionalParameters() {
    AddRequiredButton("Open AppStore", [] {
        if (auto config = ModuleConfig()) Platform::Os::UrlOpener::Open(config->appStoreLink);
    });
    AddRequiredButton("Open PlayStore", [] {
        if (auto config = ModuleConfig()) Platform::Os::UrlOpener::Open(config->playStoreLink);
    });
}

}  // namespace OrvendellGames::BrakkonModule
