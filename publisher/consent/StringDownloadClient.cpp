/*
 * Checks an address, sends the request and turns the response into a result raised on the shared
 * completion event, for failures as well as successes.
 */
#include "publisher/consent/StringDownloadClient.h"

#include <stdexcept>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

namespace OrvendellGames::DataUsageConsent {

StringDownloadClient::StringDownloadClient() = default;

void StringDownloadClient::Encoding(const std::string& name) {
    if (name != "UTF-8" && name != "utf-8") throw std::invalid_argument("unsupported text encoding " + name);
}

void StringDownloadClient::DownloadStringAsync(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        throw std::invalid_argument("not a web address: " + url);
    Platform::Net::HttpRequest request;
    request.Url = url;
    // The callback holds the client's life token weakly: once the client is destroyed the lock
    // fails, and the callback returns before it touches this.
    std::weak_ptr<Alive> alive = _alive;
    Platform::Net::HttpClient::Default().Send(std::move(request), [this, alive](Platform::Net::HttpResponse response) {
        if (!alive.lock()) return;
        DownloadStringResult result;
        result.Failed = !response.Ok();
        result.Error = response.Error;
        // On failure Result stays empty, so listeners must look at Failed first.
        if (!result.Failed) result.Result = response.Text();
        DownloadStringCompleted.Raise(result);
    });
}

}  // namespace OrvendellGames::DataUsageConsent
