#pragma once
// An HTTP client that downloads text and reports each download through one completion event,
// so a listener that unsubscribes no longer hears late answers. Main thread.
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace OrvendellGames::DataUsageConsent {

struct DownloadStringResult {
    bool Failed = false;
    std::string Error;   // when Failed
    std::string Result;  // the body as UTF-8 text
};

class StringDownloadClient {
public:
    StringDownloadClient();

    // Only UTF-8 is understood; another name is refused with std::invalid_argument.
    void Encoding(const std::string& name);
    Engine::Event<const DownloadStringResult&> DownloadStringCompleted;

    // Starts a GET on the current world's HTTP client; throws std::invalid_argument for an
    // address that is not http or https.
    void DownloadStringAsync(const std::string& url);

private:
    struct Alive {};
    std::shared_ptr<Alive> _alive = std::make_shared<Alive>();
};

}  // namespace OrvendellGames::DataUsageConsent
