/*
 * Runs an endless routine that waits, sends one request, waits for its answer or a deadline, and
 * stores the outcome. Requests in one loop never overlap in waiting, because the next round begins
 * after the current one is judged. The address is shared by all checkers and is read anew for each
 * request.
 */
#include "game/Scripts/Utilities/InternetConnectionChecker.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/net/WebRequest.h"
#include "publisher/framework/ResetRegistry.h"

namespace PelliquinStudio::Scripts {

namespace {

std::string& HeldProbeUrl() {
    static std::string url;
    static const bool registered =
        (OrvendellGames::Tinkwell::ResetRegistry::Add([] { InternetConnectionChecker::ResetForTests(); }), true);
    (void)registered;
    return url;
}

}  // namespace

const std::string& InternetConnectionChecker::ProbeUrl() { return HeldProbeUrl(); }
void InternetConnectionChecker::SetProbeUrl(std::string url) { HeldProbeUrl() = std::move(url); }
void InternetConnectionChecker::ResetForTests() { HeldProbeUrl().clear(); }

void InternetConnectionChecker::Start() {
    if (_probeOnStart) CheckInternetConnectionSuccess();
}

void InternetConnectionChecker::CheckInternetConnectionSuccess() {
    if (ProbeUrl().empty()) {
        Engine::Log::Error("InternetConnectionChecker: there is no probe address; the connection is not checked", this);
        return;
    }
    Engine::StartRoutine(this, ProbeLoop());
}

Engine::Routine InternetConnectionChecker::ProbeLoop() {
    for (;;) {
        // The pause comes first: a loop started at 0 sends at 2. If that request stalls with a
        // timeout of 5, it is given up at 7 and the next goes out at 9.
        co_await Engine::WaitForSeconds(kProbeInterval);
        Engine::Log::Info(std::string("Internet Reachability ") + (InternetReachability ? "True" : "False"));
        auto request = Platform::Net::WebRequest::Get(ProbeUrl());
        request->Request().ConnectTimeoutSeconds = _probeTimeout;
        request->Request().TimeoutSeconds = _probeTimeout;
        request->SendWebRequest();
        const double deadline = Engine::Time::time + _probeTimeout;
        // The closure holds its own copy of the request pointer and the deadline, so both stay
        // valid while the routine is suspended.
        auto answeredOrLate = [request, deadline] { return request->isDone() || Engine::Time::time >= deadline; };
        co_await Engine::WaitUntil(answeredOrLate);
        // The wait may have ended by the deadline, so completion is tested again before the result
        // is read.
        const bool success = request->isDone() && request->Result() == Platform::Net::HttpResult::Success;
        Engine::Log::Info(success ? "Success" : "Error");
        InternetReachability = success;
    }
}

}  // namespace PelliquinStudio::Scripts
