/*
 * Wraps an HttpRequest as an awaitable operation that hands itself to a client once and completes
 * when the client calls back with the response.
 */
#include "platform/net/WebRequest.h"

#include "engine/core/Log.h"

namespace Platform::Net {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    HttpRequest r;
    r.Url = std::move(url);
    return std::make_shared<WebRequest>(std::move(r));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    HttpRequest r;
    r.Url = std::move(url);
    r.Method = HttpMethod::Head;
    return std::make_shared<WebRequest>(std::move(r));
}

std::shared_ptr<WebRequest> WebRequest::SendWebRequest() { return SendWebRequest(HttpClient::Default()); }

// The object must already be owned by a shared_ptr, or shared_from_this throws.
std::shared_ptr<WebRequest> WebRequest::SendWebRequest(HttpClient& client) {
    auto self = shared_from_this();
    if (_sent) {
        Engine::Log::Error("WebRequest: " + _request.Url + " was already sent");
        return self;
    }
    _sent = true;
    // The captured self keeps the operation alive while the client holds the callback.
    client.Send(_request, [self](HttpResponse response) {
        // Stored before Complete, so whoever that wakes can read the response.
        self->_response = std::move(response);
        self->Complete();
    });
    return self;
}

}  // namespace Platform::Net
