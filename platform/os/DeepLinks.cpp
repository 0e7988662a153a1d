/*
 * Feeds links to the application, either at once as the launch link or later through timers on the
 * current world. One process-wide state holds the cancellation source shared by the timers and the
 * count of those outstanding. Simulation text is parsed and checked completely into local
 * variables first, then applied through the same two functions that direct callers use.
 */
#include "platform/os/DeepLinks.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "platform/sdk/kit/StandInRegistry.h"

namespace Platform::Os {
namespace {

// Reset replaces both members, so timers from before a reset and those after it share nothing.
struct State {
    std::shared_ptr<Engine::CancellationTokenSource> Timers = Engine::MakeCancellationSource();
    std::shared_ptr<int> Pending = std::make_shared<int>(0);
};

State& TheState() {
    static State state;
    return state;
}

void Error(const std::string& what) {
    Engine::Log::Error(std::string(DeepLinks::kClientName) + " stand-in: " + what);
}

}  // namespace

void DeepLinks::SetLaunchUrl(std::string url) {
    Engine::Application::absoluteURL = std::move(url);
}

bool DeepLinks::ActivateAfter(std::string url, double seconds) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        Error("an activation needs a world; \"" + url + "\" is dropped");
        return false;
    }
    // Written as a negated comparison so that a NaN delay is refused too.
    if (url.empty() || !(seconds >= 0)) {
        Error("an activation needs a link and a delay of 0 or more seconds");
        return false;
    }
    // The callback holds this counter itself instead of looking it up: one that runs after Reset
    // lowers the old counter and cannot push the new one below zero.
    std::shared_ptr<int> pending = TheState().Pending;
    ++*pending;
    world->AddTimer(seconds, Engine::DelayClock::Unscaled, TheState().Timers->Token(),
                    [pending, url = std::move(url)](bool cancelled) {
                        // Lowered on cancellation too, and before the link opens, so code reacting
                        // to the link no longer sees it as pending.
                        --*pending;
                        if (!cancelled) Engine::Application::ActivateDeepLink(url);
                    });
    return true;
}

int DeepLinks::Pending() {
    return *TheState().Pending;
}

void DeepLinks::Reset() {
    TheState().Timers->Cancel();
    // A fresh source is needed because a cancelled one stays cancelled and would stop later
    // activations.
    TheState().Timers = Engine::MakeCancellationSource();
    TheState().Pending = std::make_shared<int>(0);
    Engine::Application::absoluteURL.clear();
}

bool DeepLinks::LoadSimulationText(const std::string& text, std::string& error) {
    // With exceptions turned off, bad syntax yields a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    std::optional<std::string> launch;
    std::vector<std::pair<std::string, double>> activations;
    for (const auto& [key, value] : doc.items()) {
        if (key == "launchUrl") {
            if (!value.is_string()) {
                error = "\"launchUrl\" must be a string";
                return false;
            }
            launch = value.get<std::string>();
        } else if (key == "activations") {
            if (!value.is_array()) {
                error = "\"activations\" must be an array";
                return false;
            }
            for (const auto& entry : value) {
                // Exactly two members, both named, rules out extra ones. The contains tests must
                // come first, since indexing a missing key of a const object is undefined.
                const bool ok = entry.is_object() && entry.size() == 2 && entry.contains("url") &&
                                entry["url"].is_string() && !entry["url"].get<std::string>().empty() &&
                                entry.contains("seconds") && entry["seconds"].is_number() &&
                                entry["seconds"].get<double>() >= 0;
                if (!ok) {
                    error =
                        "each activation must be {\"url\": <non-empty string>, \"seconds\": <number >= 0>}";
                    return false;
                }
                activations.emplace_back(entry["url"].get<std::string>(), entry["seconds"].get<double>());
            }
        } else {
            error = "unknown member \"" + key + "\"";
            return false;
        }
    }
    // Tested before anything is applied; otherwise the launch link could change although the
    // activations are refused.
    if (!activations.empty() && !Engine::World::Current()) {
        error = "activations need a world";
        return false;
    }
    // Checked in full; applied only now.
    if (launch) SetLaunchUrl(*launch);
    for (auto& [url, seconds] : activations) ActivateAfter(std::move(url), seconds);
    return true;
}

bool DeepLinks::LoadSimulation(const std::string& folder) {
    const std::filesystem::path path = std::filesystem::path(folder) / (std::string(kClientName) + ".json");
    std::error_code ec;
    // The simulation file is optional, so its absence counts as success.
    if (!std::filesystem::exists(path, ec)) return true;
    std::string error;
    constexpr std::uintmax_t kMaxBytes = 1 << 16;
    std::ifstream in(path, std::ios::binary);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The limit is 65536 bytes, and a file of exactly that size is still read.
    if (!in || ec || size > kMaxBytes) {
        error = "cannot read the file or it is larger than " + std::to_string(kMaxBytes) + " bytes";
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        LoadSimulationText(text.str(), error);
    }
    // The error text decides the outcome for both the read and the parse, which is why the
    // latter's return value is not used.
    if (error.empty()) return true;
    Error(path.string() + ": " + error + "; keeping the current links");
    return false;
}

void DeepLinks::Register() {
    // A static initializer runs once, so repeated calls add a single registry entry.
    static const bool joined = [] {
        Sdk::StandInRegistry::Add({kClientName, &DeepLinks::Reset, &DeepLinks::LoadSimulation, {}});
        return true;
    }();
    (void)joined;
}

}  // namespace Platform::Os
