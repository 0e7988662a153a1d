#pragma once
// The device's advertising identifier. The control side sets the id (empty by default, as on a
// device without one) and picks through the kit's plan for "GetAdvertisingId" whether it is
// answered, when, on which thread, or fails.
#include <functional>
#include <mutex>
#include <string>

#include "platform/sdk/kit/StandIn.h"

namespace Platform::Os {

struct AdIdResult {
    bool Success = false;
    std::string Id;  // may be empty on success: the device has none
    std::string Error;
};

class AdvertisingId : public Sdk::StandIn {
public:
    static AdvertisingId& Instance();
    AdvertisingId();

    // The callback runs later, where the plan says (main thread by default).
    void Fetch(std::function<void(const AdIdResult&)> callback);
    // For worker threads: waits for the answer up to maxWaitSeconds of real time. On the main
    // thread it fails at once, since a main-thread answer would need the frame it blocks.
    AdIdResult FetchBlocking(double maxWaitSeconds = 5);

    // Control side.
    void SetId(std::string id);
    std::string Id() const;

protected:
    void OnReset() override;

private:
    mutable std::mutex _mutex;
    std::string _id;
};

}  // namespace Platform::Os
