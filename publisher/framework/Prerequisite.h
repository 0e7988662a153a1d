#pragma once
// A start that waits for another part to report first, whatever it reports: a module behind
// remote configuration, the consent module behind the privacy policy, the bridges behind consent.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "publisher/framework/ILog.h"
#include "publisher/framework/InitializationResult.h"

namespace OrvendellGames::Tinkwell {

// Asks for one call back once the prerequisite has reported.
using WhenReported = std::function<void(std::function<void()>)>;

// Runs `then` once: now when `whenReported` is empty, else when it calls back (a second call back
// does nothing). While the prerequisite is not ready it first warns "<prerequisite> is required for
// <module>. Will continue after <prerequisite> initialization". `then` must hold its module weakly:
// the prerequisite may report after the module is gone.
void AwaitPrerequisite(::OrvendellGames::Utilities::ILog& log, std::string_view prerequisite, std::string_view module,
                       bool ready, const WhenReported& whenReported, std::function<void()> then);

// The same for a module or service of the framework (its kTypeName, Ready and WhenReady).
template <class T>
void AwaitPrerequisite(::OrvendellGames::Utilities::ILog& log, std::string_view module, T& prerequisite,
                       std::function<void()> then) {
    AwaitPrerequisite(
        log, T::kTypeName, module, prerequisite.Ready(),
        [&prerequisite](std::function<void()> resume) {
            prerequisite.WhenReady([resume = std::move(resume)](InitializationResult) { resume(); });
        },
        std::move(then));
}

// The data-usage consent as the prerequisite of a module that does not link the consent module
// (it may bind remote values itself); the boot fills it. Left empty, the start goes on at once.
struct ConsentGate {
    std::function<bool()> Ready;
    WhenReported WhenReady;  // calls back once, whatever the result

    void Await(::OrvendellGames::Utilities::ILog& log, std::string_view module, std::function<void()> start) const {
        AwaitPrerequisite(log, "DataUsageConsentManager", module, Ready && Ready(), WhenReady, std::move(start));
    }
};

}  // namespace OrvendellGames::Tinkwell
