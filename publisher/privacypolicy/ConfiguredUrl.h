#pragma once
// A configured address with the outcome of its last check in the configuration tools. HtmlUrl
// (a web page) and MarkdownUrl (a text to fetch) differ only in the content type the address
// must answer with.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "platform/net/WebRequest.h"
#include "publisher/privacypolicy/UrlCheck.h"

namespace OrvendellGames::PrivacyPolicyPopup {

template <class Content>
class ConfiguredUrl {
public:
    static constexpr std::string_view kContentType = Content::kContentType;
    static constexpr std::string_view kWrongTypeMessage = Content::kWrongTypeMessage;
    static constexpr int kInformation = UrlCheck::kInformation;
    static constexpr int kError = UrlCheck::kError;

    ConfiguredUrl() = default;
    // A copy is a record of its own: a check under way writes only to the record it started on.
    ConfiguredUrl(const ConfiguredUrl& o) : valid(o.valid), message(o.message), type(o.type), url(o.url) {}
    ConfiguredUrl& operator=(const ConfiguredUrl& o) {
        valid = o.valid;
        message = o.message;
        type = o.type;
        url = o.url;
        return *this;
    }

    bool valid = false;
    std::string message = "Not Yet Validated!";
    int type = kError;  // the kind of message shown beside the field
    std::string url;

    operator const std::string&() const { return url; }
    explicit operator bool() const { return valid; }
    bool ShowErrorInfoBox() const { return !valid; }
    bool ShowSuccessInfoBox() const { return valid; }

    // The configuration tools' check: trims the address, then writes the outcome at once when the
    // address fails before any request, else when the HEAD request answers (a later frame); `done`
    // runs after the outcome is written. Main thread.
    void Validate(std::function<void()> done = {}) {
        Write({false, "Validating...", kInformation});
        url = UrlCheck::Trim(url);
        if (auto early = UrlCheck::BeforeRequest(url)) return Finish(*early, done);
        std::shared_ptr<Platform::Net::WebRequest> request;
        try {
            request = Platform::Net::WebRequest::Head(url);
            request->SetRequestHeader("Accept", std::string(kContentType));
        } catch (const std::exception& e) {
            return Finish({false, std::string("Invalid URL. Exception: ") + e.what(), kError}, done);
        }
        std::weak_ptr<char> alive = _alive;
        request->completed.Add([this, alive, done](Engine::AsyncOperation& operation) {
            if (alive.expired()) return;
            const auto& answer = static_cast<Platform::Net::WebRequest&>(operation).Response();
            Finish(UrlCheck::OfResponse(answer, kContentType, kWrongTypeMessage), done);
        });
        request->SendWebRequest();
    }

    void Reflect(Engine::Visitor& v) {
        v.Field("valid", valid);
        v.Field("message", message);
        v.Field("type", type);
        v.Field("url", url);
    }

private:
    void Write(const UrlCheck::Outcome& outcome) {
        valid = outcome.Valid;
        message = outcome.Message;
        type = outcome.Type;
    }
    void Finish(const UrlCheck::Outcome& outcome, const std::function<void()>& done) {
        Write(outcome);
        if (done) done();
    }

    std::shared_ptr<char> _alive = std::make_shared<char>();
};

struct HtmlContent {
    static constexpr std::string_view kContentType = "text/html";
    static constexpr std::string_view kWrongTypeMessage = "Invalid URL! URL must return a html file!";
};
struct MarkdownContent {
    static constexpr std::string_view kContentType = "text/markdown";
    static constexpr std::string_view kWrongTypeMessage = "Invalid URL! URL must return a markdown file!";
};

using HtmlUrl = ConfiguredUrl<HtmlContent>;
using MarkdownUrl = ConfiguredUrl<MarkdownContent>;

}  // namespace OrvendellGames::PrivacyPolicyPopup
