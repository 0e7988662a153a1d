/*
 * Parses response headers line by line and looks them up without regard to case. Feed works as a
 * small state machine: a status line clears the set, a header line adds a pair, a folded line
 * extends the last pair, and an empty line changes nothing. The first error sticks, and later
 * calls return false.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace Platform::Net {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char above 0x7f can have,
               // hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string_view ToString(HttpResult result) {
    switch (result) {
        case HttpResult::Success: return "Success";
        case HttpResult::ConnectionError: return "ConnectionError";
        case HttpResult::ProtocolError: return "ProtocolError";
        case HttpResult::DataProcessingError: return "DataProcessingError";
        case HttpResult::InvalidRequest: return "InvalidRequest";
    }
    return "Unknown";
}

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [k, v] : Headers)
        if (EqualsIgnoreCase(k, name)) return v;
    return {};
}

bool HttpHeaderParser::Feed(std::string_view line) {
    if (!_error.empty()) return false;
    // Measured before the line end is removed, so CR LF counts towards the limit.
    if (line.size() > kMaxLineBytes) {
        _error = "Response header line longer than " + std::to_string(kMaxLineBytes) + " bytes";
        return false;
    }
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    else if (line.ends_with("\n"))
        line.remove_suffix(1);
    // _sawStatus stays set, so trailer lines after the body still join the current set.
    if (line.empty()) return true;  // end of a header block
    if (line.starts_with("HTTP/")) {
        _headers.clear();
        _sawStatus = true;
        return true;
    }
    if (!_sawStatus) {
        _error = "Response header before the status line";
        return false;
    }
    for (unsigned char c : line)
        if (c == '\0' || c == '\r' || c == '\n') {
            _error = "Control character in a response header";
            return false;
        }
    if (line.front() == ' ' || line.front() == '\t') {
        // Obsolete folding: continues the previous value, which stays within one line's limit.
        if (_headers.empty()) {
            _error = "Response header continuation without a header";
            return false;
        }
        // The joining space needs no extra room, because Trim removes at least the leading blank.
        // A value of 16380 bytes plus a raw line of 5 makes 16385 and is refused.
        if (_headers.back().second.size() + line.size() > kMaxLineBytes) {
            _error = "Folded response header longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return false;
        }
        _headers.back().second += " ";
        _headers.back().second += Trim(line);
        return true;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        _error = "Malformed response header line";
        return false;
    }
    std::string_view name = line.substr(0, colon);
    // This also refuses a blank before the colon, as in "Name : x".
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7f) {
            _error = "Malformed response header name";
            return false;
        }
    if (_headers.size() >= kMaxHeaders) {
        _error = "More than " + std::to_string(kMaxHeaders) + " response headers";
        return false;
    }
    // Only the first colon splits the line: "A: b:c" gives the name "A" and the value "b:c".
    _headers.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
    return true;
}

}  // namespace Platform::Net
