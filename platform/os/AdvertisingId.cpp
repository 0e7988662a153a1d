#include "platform/os/AdvertisingId.h"

#include <chrono>
#include <future>

#include "engine/core/MainThreadQueue.h"

namespace Platform::Os {

AdvertisingId& AdvertisingId::Instance() {
    static AdvertisingId instance;
    return instance;
}

AdvertisingId::AdvertisingId() : StandIn("AdvertisingId") {}

void AdvertisingId::Fetch(std::function<void(const AdIdResult&)> callback) {
    Record("GetAdvertisingId");
    auto shared = std::make_shared<std::function<void(const AdIdResult&)>>(std::move(callback));
    Answer(
        "GetAdvertisingId",
        [this, shared] {
            // The id is read when the answer runs, so a SetId made after the request still counts.
            if (*shared) (*shared)({true, Id(), {}});
        },
        [shared](const Failure& f) {
            if (*shared) (*shared)({false, {}, f.Message.empty() ? f.Error : f.Error + ": " + f.Message});
        });
}

AdIdResult AdvertisingId::FetchBlocking(double maxWaitSeconds) {
    if (Engine::MainThreadQueue::IsMainThread())
        return {false, {}, "FetchBlocking must not run on the main thread"};
    // The negated test turns NaN as well as negative waits into 0.
    if (!(maxWaitSeconds >= 0)) maxWaitSeconds = 0;
    // Shared with the callback, so an answer arriving after the timeout still finds a live
    // promise.
    auto promise = std::make_shared<std::promise<AdIdResult>>();
    auto answered = promise->get_future();
    Fetch([promise](const AdIdResult& r) { promise->set_value(r); });
    if (answered.wait_for(std::chrono::duration<double>(maxWaitSeconds)) != std::future_status::ready)
        return {false, {}, "No advertising id answer within " + std::to_string(maxWaitSeconds) + " s"};
    return answered.get();
}

void AdvertisingId::SetId(std::string id) {
    std::lock_guard lock(_mutex);
    _id = std::move(id);
}

std::string AdvertisingId::Id() const {
    std::lock_guard lock(_mutex);
    return _id;
}

void AdvertisingId::OnReset() { SetId({}); }

}  // namespace Platform::Os
