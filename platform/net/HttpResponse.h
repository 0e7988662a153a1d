#pragma once
// The outcome of one HTTP request.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Net {

enum class HttpResult {
    Success,              // a 1xx-3xx final status
    ConnectionError,      // no answer: refused, name lookup, TLS, time-out, too many redirects, a redirect
                          // to a scheme other than http or https (RedirectRefused)
    ProtocolError,        // the server answered with status 400 or above
    DataProcessingError,  // the answer could not be taken: not HTTP, body over the limit, malformed headers
    InvalidRequest,       // nothing was sent: bad URL or request header
};

std::string_view ToString(HttpResult result);

struct HttpResponse {
    HttpResult Result = HttpResult::ConnectionError;
    long StatusCode = 0;
    std::string Error;  // empty on success
    bool TimedOut = false;
    // A redirect pointed at another scheme and was not followed; FinalUrl is the redirect's address.
    bool RedirectRefused = false;
    std::vector<uint8_t> Body;
    // Headers of the final answer, in order, names as received.
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string ContentType;
    std::string FinalUrl;

    bool Ok() const { return Result == HttpResult::Success; }
    std::string Text() const { return std::string(Body.begin(), Body.end()); }
    // The first header of that name (case-insensitive); empty when absent.
    std::string Header(std::string_view name) const;
};

// Collects response header lines as they arrive. A new status line (after a redirect or a
// 100 Continue) starts the set again, so what is left belongs to the final answer.
class HttpHeaderParser {
public:
    static constexpr size_t kMaxLineBytes = 16 * 1024;
    static constexpr size_t kMaxHeaders = 200;

    // One raw line with or without its CR LF. False once the input is malformed; Error() says why.
    bool Feed(std::string_view line);
    const std::string& Error() const { return _error; }
    std::vector<std::pair<std::string, std::string>> Take() { return std::move(_headers); }

private:
    std::vector<std::pair<std::string, std::string>> _headers;
    std::string _error;
    bool _sawStatus = false;
};

}  // namespace Platform::Net
