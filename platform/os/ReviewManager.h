#pragma once
// The store's in-app review flow: RequestReviewFlow() and then LaunchReviewFlow(info), each an
// operation that completes on a later frame, on the main thread, with an error code. The control
// side picks the answers through the kit's plans for "RequestReviewFlow" and "LaunchReviewFlow";
// a Fail plan's error names a ReviewErrorCode (an unknown name counts as InternalError).
// A review info serves one launch; launching with another is InvalidRequest.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Os {

enum class ReviewErrorCode { NoError, ApiNotAvailable, PlayStoreNotFound, InvalidRequest, NetworkError, InternalError };

std::string_view ToString(ReviewErrorCode code);
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name);

struct ReviewInfo {
    int64_t Id = 0;
};

class ReviewOperation : public Engine::AsyncOperation {
public:
    ReviewErrorCode Error() const { return _error; }
    // Set on a successful RequestReviewFlow.
    const std::optional<ReviewInfo>& Info() const { return _info; }

private:
    friend class ReviewManager;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> _info;
};

class ReviewManager : public Sdk::StandIn {
public:
    static ReviewManager& Instance();
    ReviewManager();

    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

protected:
    void OnReset() override;

private:
    void Run(const char* call, const std::shared_ptr<ReviewOperation>& op, std::function<void(ReviewOperation&)> onSuccess);

    std::mutex _mutex;
    int64_t _nextInfo = 1;
    std::set<int64_t> _unused;
};

}  // namespace Platform::Os
