/*
 * Hands out review infos and lets each be launched once, reporting results through operations that
 * the caller holds. RequestReviewFlow issues a numbered info on success, and LaunchReviewFlow
 * consumes it. Both go through Run, which turns the planned answer into a result and completes the
 * operation on the main thread. The mutex guards the next number and the set of unused infos.
 */
#include "platform/os/ReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace Platform::Os {
namespace {

constexpr std::pair<ReviewErrorCode, std::string_view> kNames[] = {
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::ApiNotAvailable, "ApiNotAvailable"},
    {ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::NetworkError, "NetworkError"},
    {ReviewErrorCode::InternalError, "InternalError"},
};

// Operations complete on the main thread, also when the plan answers on a worker.
void OnMainThread(std::function<void()> fn) {
    if (Engine::MainThreadQueue::IsMainThread())
        fn();
    else
        Engine::MainThreadQueue::Post(std::move(fn));
}

}  // namespace

std::string_view ToString(ReviewErrorCode code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "Unknown";
}

std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name) {
    for (const auto& [c, n] : kNames)
        if (n == name) return c;
    return std::nullopt;
}

ReviewManager& ReviewManager::Instance() {
    static ReviewManager instance;
    return instance;
}

ReviewManager::ReviewManager() : StandIn("ReviewManager") {}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    Record("RequestReviewFlow");
    auto op = std::make_shared<ReviewOperation>();
    // The number is taken only when the request succeeds, so a failed request uses none up. The
    // info is stored before Run completes the operation.
    Run("RequestReviewFlow", op, [this](ReviewOperation& done) {
        std::lock_guard lock(_mutex);
        done._info = ReviewInfo{_nextInfo};
        _unused.insert(_nextInfo++);
    });
    return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    Record("LaunchReviewFlow", {{"info", std::to_string(info.Id)}});
    auto op = std::make_shared<ReviewOperation>();
    bool known;
    {
        std::lock_guard lock(_mutex);
        // Erasing is both the test and the consumption. The info is spent even if the launch then
        // fails, and a second launch with it gives InvalidRequest.
        known = _unused.erase(info.Id) > 0;
    }
    if (!known) {
        // Posted even when already on the main thread, so the refusal goes through the queue like
        // an answer that arrives later.
        Engine::MainThreadQueue::Post([op] {
            op->_error = ReviewErrorCode::InvalidRequest;
            op->Complete();
        });
        return op;
    }
    Run("LaunchReviewFlow", op, {});
    return op;
}

void ReviewManager::Run(const char* call, const std::shared_ptr<ReviewOperation>& op,
                        std::function<void(ReviewOperation&)> onSuccess) {
    // The failure callback keeps its own copy of the text and does not depend on how long the
    // caller's pointer lives.
    std::string name = call;
    Answer(
        call,
        [op, onSuccess] {
            OnMainThread([op, onSuccess] {
                if (onSuccess) onSuccess(*op);
                op->Complete();
            });
        },
        [op, name](const Failure& f) {
            auto code = ParseReviewErrorCode(f.Error);
            // A plan that fails with "NoError" or an unknown name would otherwise leave a failure
            // without a usable code.
            if (!code || *code == ReviewErrorCode::NoError) {
                Engine::Log::Warning("ReviewManager stand-in: \"" + f.Error + "\" is no failure code for " + name +
                                     "; answering InternalError");
                code = ReviewErrorCode::InternalError;
            }
            OnMainThread([op, code] {
                op->_error = *code;
                op->Complete();
            });
        });
}

void ReviewManager::OnReset() {
    std::lock_guard lock(_mutex);
    // Numbering restarts at 1, and infos issued earlier are unknown until their number is issued
    // again.
    _nextInfo = 1;
    _unused.clear();
}

}  // namespace Platform::Os
