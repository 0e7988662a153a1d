#pragma once
// One HTTP request as an operation a Routine can co_await:
//     auto request = WebRequest::Get(url);
//     request->SetRequestHeader("referer", "http://com.example");
//     co_await request->SendWebRequest();
//     if (request->Result() == HttpResult::Success) use(request->Text());
// It completes on the main thread; when its world ends first it never completes.
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace Platform::Net {

class WebRequest : public Engine::AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    explicit WebRequest(HttpRequest request) : _request(std::move(request)) {}

    // Before sending; throws std::invalid_argument for a header that cannot be sent.
    void SetRequestHeader(const std::string& name, const std::string& value) { _request.SetHeader(name, value); }
    // Time-outs, redirect and body limits, before sending.
    HttpRequest& Request() { return _request; }

    // Starts the request on the current world's client (or the given one) and returns itself.
    // Sending twice is an error (logged); the first request goes on.
    std::shared_ptr<WebRequest> SendWebRequest();
    std::shared_ptr<WebRequest> SendWebRequest(HttpClient& client);
    bool IsSent() const { return _sent; }

    // Meaningful once isDone().
    const HttpResponse& Response() const { return _response; }
    HttpResult Result() const { return _response.Result; }
    long ResponseCode() const { return _response.StatusCode; }
    const std::string& Error() const { return _response.Error; }
    const std::vector<uint8_t>& Data() const { return _response.Body; }
    std::string Text() const { return _response.Text(); }
    std::string GetResponseHeader(const std::string& name) const { return _response.Header(name); }
    const std::string& ContentType() const { return _response.ContentType; }

private:
    HttpRequest _request;
    HttpResponse _response;
    bool _sent = false;
};

}  // namespace Platform::Net
