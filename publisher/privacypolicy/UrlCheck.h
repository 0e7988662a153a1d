#pragma once
// The configuration tools' check of a configured address, first failure winning: not empty, https,
// answering a HEAD request with the expected content type and a success status.
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HttpResponse.h"

namespace OrvendellGames::PrivacyPolicyPopup {

class UrlCheck {
public:
    static constexpr int kInformation = 1;
    static constexpr int kError = 3;

    struct Outcome {
        bool Valid = false;
        std::string Message;
        int Type = kError;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    static std::string Trim(std::string_view text);
    // The outcome for an address that fails before any request is sent, or nothing.
    static std::optional<Outcome> BeforeRequest(const std::string& trimmedUrl);
    // The outcome of the HEAD request's answer.
    static Outcome OfResponse(const Platform::Net::HttpResponse& response, std::string_view contentType,
                              std::string_view wrongTypeMessage);
    // The status code by name ("NotFound"), or its number when it has none here.
    static std::string StatusName(long statusCode);
};

}  // namespace OrvendellGames::PrivacyPolicyPopup
