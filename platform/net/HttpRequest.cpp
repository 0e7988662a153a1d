/*
 * Checks header names and values byte by byte, so that neither can end its own line and add
 * another to the request; SetHeader applies the check first and leaves the list unchanged when it
 * throws.
 */
#include "platform/net/HttpRequest.h"

#include <stdexcept>

namespace Platform::Net {

std::string HttpRequest::CheckHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return "Header name is empty";
    for (unsigned char c : name) {
        // A header name is an HTTP token: printable, no separators, no white space.
        if (c <= 0x20 || c >= 0x7f) return "Header name \"" + name + "\" holds a control or space character";
        if (std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string_view::npos)
            return "Header name \"" + name + "\" holds the separator '" + static_cast<char>(c) + "'";
    }
    // Values may hold spaces, tabs and bytes above 0x7f; only what could end the line or the C
    // string is refused.
    for (unsigned char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return "Header value of \"" + name + "\" holds a line break or NUL";
    return {};
}

HttpRequest& HttpRequest::SetHeader(const std::string& name, const std::string& value) {
    std::string error = CheckHeader(name, value);
    if (!error.empty()) throw std::invalid_argument(error);
    Headers.emplace_back(name, value);
    return *this;
}

}  // namespace Platform::Net
