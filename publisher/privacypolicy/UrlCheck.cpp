/*
 * Judges a configured address in two stages around a request that the caller sends. BeforeRequest
 * rejects what needs no network, and OfResponse turns the answer into a verdict with a message and
 * a severity. Both expect the caller to have prepared their input: a trimmed address first, then
 * the response with the content type wanted.
 */
#include "publisher/privacypolicy/UrlCheck.h"

#include <cctype>
#include <map>

namespace OrvendellGames::PrivacyPolicyPopup {

std::string UrlCheck::Trim(std::string_view text) {
    // The cast matters: isspace is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::optional<UrlCheck::Outcome> UrlCheck::BeforeRequest(const std::string& trimmedUrl) {
    if (trimmedUrl.empty()) return Outcome{false, "Invalid URL! URL cannot be empty!", kError};
    if (!trimmedUrl.starts_with("https://")) return Outcome{false, "Invalid URL! URL must start with 'https://'", kError};
    return std::nullopt;
}

UrlCheck::Outcome UrlCheck::OfResponse(const Platform::Net::HttpResponse& response, std::string_view contentType,
                                       std::string_view wrongTypeMessage) {
    using Platform::Net::HttpResult;
    // No answer to judge: the request itself failed.
    if (response.Result != HttpResult::Success && response.Result != HttpResult::ProtocolError)
        return {false, "Invalid URL. Exception: " + response.Error, kError};
    // An exact comparison, made before the status check: a 404 page of another type is reported as
    // the wrong type, not as "NotFound".
    if (response.ContentType != contentType) return {false, std::string(wrongTypeMessage), kError};
    // 200 to 299 pass; 300 and up fail, so a redirect status that reaches this point counts as
    // invalid.
    if (response.StatusCode < 200 || response.StatusCode > 299)
        return {false, "Invalid URL. Request responded with status code: " + StatusName(response.StatusCode), kError};
    return {true, "Valid URL!", kInformation};
}

std::string UrlCheck::StatusName(long statusCode) {
    static const std::map<long, const char*> names = {
        {100, "Continue"},          {101, "SwitchingProtocols"},   {200, "OK"},
        {201, "Created"},           {202, "Accepted"},             {204, "NoContent"},
        {206, "PartialContent"},    {301, "MovedPermanently"},     {302, "Found"},
        {303, "SeeOther"},          {304, "NotModified"},          {307, "TemporaryRedirect"},
        {308, "PermanentRedirect"}, {400, "BadRequest"},           {401, "Unauthorized"},
        {403, "Forbidden"},         {404, "NotFound"},             {405, "MethodNotAllowed"},
        {406, "NotAcceptable"},     {408, "RequestTimeout"},       {409, "Conflict"},
        {410, "Gone"},              {415, "UnsupportedMediaType"}, {429, "TooManyRequests"},
        {500, "InternalServerError"}, {501, "NotImplemented"},     {502, "BadGateway"},
        {503, "ServiceUnavailable"}, {504, "GatewayTimeout"}};
    auto it = names.find(statusCode);
    // For example 404 gives "NotFound", while 418 is not in the table and gives "418".
    return it != names.end() ? it->second : std::to_string(statusCode);
}

}  // namespace OrvendellGames::PrivacyPolicyPopup
