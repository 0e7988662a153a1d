#include "publisher/framework/AdIdUtility.h"

#include <stdexcept>

#include "platform/os/AdvertisingId.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::Tinkwell::Utilities {

namespace {

// A fetched id is cached for the process; each test starts without one.
const bool kRegistered = (ResetRegistry::Add([] { AdIdUtility::ResetForTests(); }), true);

void Deliver(const Platform::Os::AdIdResult& result, const std::function<void(const std::string&)>& callback,
             std::string& value) {
    if (result.Success) {
        value = result.Id;
    } else {
        value.clear();
        ::OrvendellGames::Utilities::LogManager::GetLogger("AdIdUtility")
            ->Error("Error while fetching Ad ID", std::make_exception_ptr(std::runtime_error(result.Error)));
    }
    if (callback) callback(value);
}

}  // namespace

void AdIdUtility::FetchAndDo(std::function<void(const std::string&)> callback) {
    (void)kRegistered;
    if (!_value.empty()) {
        if (callback) callback(_value);
        return;
    }
    MainThreadDispatcher::Enqueue([callback = std::move(callback)] {
        Platform::Os::AdvertisingId::Instance().Fetch([callback](const Platform::Os::AdIdResult& result) {
            // The platform may answer on a worker; the cache and the callback stay on the main thread.
            MainThreadDispatcher::RunOnMainThread([result, callback] { Deliver(result, callback, _value); });
        });
    });
}

void AdIdUtility::ResetForTests() { _value.clear(); }

}  // namespace OrvendellGames::Tinkwell::Utilities
