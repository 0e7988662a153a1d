#pragma once
// What to fetch and how long to wait for it.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Net {

enum class HttpMethod { Get, Head };

struct HttpRequest {
    std::string Url;
    HttpMethod Method = HttpMethod::Get;
    // Sent in order; checked again before sending (see CheckHeader).
    std::vector<std::pair<std::string, std::string>> Headers;
    double ConnectTimeoutSeconds = 10;
    // Whole transfer, redirects included; 0 means no limit beyond the connect time-out.
    double TimeoutSeconds = 30;
    int MaxRedirects = 8;
    // A body larger than this fails the request instead of growing without bound.
    size_t MaxBodyBytes = 32u << 20;

    // Empty when the header can be sent; else why not (empty name, a separator, CR or LF in the
    // name, CR or LF in the value).
    static std::string CheckHeader(const std::string& name, const std::string& value);
    // Adds the header, or throws std::invalid_argument with CheckHeader's text.
    HttpRequest& SetHeader(const std::string& name, const std::string& value);
};

}  // namespace Platform::Net
