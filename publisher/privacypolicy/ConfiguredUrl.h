#pragma once
// A configured address with the outcome of its last check in the configuration tools. HtmlUrl
// (a web page) and MarkdownUrl (a text to fetch) differ only in the content type the address
// must answer with.
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace OrvendellGames::PrivacyPolicyPopup {

template <class Content>
class ConfiguredUrl {
public:
    static constexpr std::string_view kContentType = Content::kContentType;
    static constexpr std::string_view kWrongTypeMessage = Content::kWrongTypeMessage;
    static constexpr int kInformation = 1;
    static constexpr int kError = 3;

    bool valid = false;
    std::string message = "Not Yet Validated!";
    int type = kError;  // the kind of message shown beside the field
    std::string url;

    operator const std::string&() const { return url; }
    explicit operator bool() const { return valid; }
    bool ShowErrorInfoBox() const { return !valid; }
    bool ShowSuccessInfoBox() const { return valid; }

    void Reflect(Engine::Visitor& v) {
        v.Field("valid", valid);
        v.Field("message", message);
        v.Field("type", type);
        v.Field("url", url);
    }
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
