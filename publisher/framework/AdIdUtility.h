#pragma once
// The device's advertising identifier from the platform, fetched once on the main thread and
// cached; a failed fetch is not cached, so the next call tries again.
#include <functional>
#include <string>

namespace OrvendellGames::Tinkwell::Utilities {

class AdIdUtility {
public:
    AdIdUtility() = delete;

    // With a cached id: callback(id) at once. Otherwise the fetch is queued on the main-thread
    // dispatcher and the callback runs on the main thread with the id, or empty when there is none.
    static void FetchAndDo(std::function<void(const std::string&)> callback);
    static void ResetForTests();

private:
    static inline std::string _value;  // main thread only
};

}  // namespace OrvendellGames::Tinkwell::Utilities
