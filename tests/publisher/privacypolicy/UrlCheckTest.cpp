/*
 * Checks how a configured web address is judged, from the raw text to the server's answer. The
 * first group feeds hand-made responses to UrlCheck::OfResponse and needs no network. The others
 * call Validate on a record, which trims the address, rejects a bad one at once or else sends a
 * request and fills in the result on a later frame. Validate writes into the record itself, so the
 * last test makes sure that a record destroyed in the meantime is not touched.
 */
#include <gtest/gtest.h>

#include <string>

#include "publisher/privacypolicy/ConfiguredUrl.h"
#include "tests/publisher/privacypolicy/PrivacyPolicyFixture.h"

namespace {

using namespace PrivacyPolicyTesting;
using OrvendellGames::PrivacyPolicyPopup::HtmlUrl;
using OrvendellGames::PrivacyPolicyPopup::MarkdownUrl;
using OrvendellGames::PrivacyPolicyPopup::UrlCheck;
using Platform::Net::HttpResponse;
using Platform::Net::HttpResult;
using Outcome = UrlCheck::Outcome;

// The answer to the HEAD request, judged for a page (text/html).
struct AnswerCase {
    std::string name;
    HttpResponse response;
    // Holds validity, message and type in this order. The type is 1 for the accepted answer and 3
    // for the rejected ones.
    Outcome expected;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
class HeadAnswer : public ::testing::TestWithParam<AnswerCase> {};

// A missing answer is judged first, then the content type, then the status. A 500 with text/plain
// is thus reported as a wrong type, and an answer that never came reports its error although its
// type is empty as well.
TEST_P(HeadAnswer, IsJudgedFirstFailureWinning) {
    EXPECT_EQ(UrlCheck::OfResponse(GetParam().response, HtmlUrl::kContentType, HtmlUrl::kWrongTypeMessage),
              GetParam().expected);
}

HttpResponse Answer(HttpResult result, long status, std::string contentType, std::string error = {}) {
    HttpResponse r;
    r.Result = result;
    r.StatusCode = status;
    r.ContentType = std::move(contentType);
    r.Error = std::move(error);
    return r;
}

// A status of 304 is rejected even though the transfer itself succeeded, so the status is judged
// apart from the result. A status without a name, such as 599, appears as its number. The type has
// to match as a whole: an added charset is enough to fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadAnswer,
    ::testing::Values(
        AnswerCase{"PageFound", Answer(HttpResult::Success, 200, "text/html"), {true, "Valid URL!", 1}},
        AnswerCase{"PageNotFound", Answer(HttpResult::ProtocolError, 404, "text/html"),
                   {false, "Invalid URL. Request responded with status code: NotFound", 3}},
        AnswerCase{"WrongTypeBeforeStatus", Answer(HttpResult::ProtocolError, 500, "text/plain"),
                   {false, "Invalid URL! URL must return a html file!", 3}},
        AnswerCase{"TypeMustMatchExactly", Answer(HttpResult::Success, 200, "text/html; charset=utf-8"),
                   {false, "Invalid URL! URL must return a html file!", 3}},
        AnswerCase{"RedirectIsNoSuccess", Answer(HttpResult::Success, 304, "text/html"),
                   {false, "Invalid URL. Request responded with status code: NotModified", 3}},
        AnswerCase{"UnnamedStatusByNumber", Answer(HttpResult::ProtocolError, 599, "text/html"),
                   {false, "Invalid URL. Request responded with status code: 599", 3}},
        AnswerCase{"NoAnswer", Answer(HttpResult::ConnectionError, 0, "", "Couldn't connect to server"),
                   {false, "Invalid URL. Exception: Couldn't connect to server", 3}}),
    [](const auto& info) { return info.param.name; });

// Addresses that fail before a request: written at once.
struct AddressCase {
    std::string name;
    std::string url;
    std::string trimmed;
    std::string message;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
class EarlyAddress : public PrivacyPolicyFixture, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(EarlyAddress, FailsAtOnceWithItsMessage) {
    MarkdownUrl record;
    record.url = GetParam().url;
    bool done = false;
    record.Validate([&done] { done = true; });
    // The callback has run before Validate returns, without a frame; callers must be ready for
    // that.
    EXPECT_TRUE(done);
    // The trimmed address is written back into the record, so the user's spaces are gone even when
    // the check fails.
    EXPECT_EQ(record.url, GetParam().trimmed);
    EXPECT_EQ(record.message, GetParam().message);
    EXPECT_FALSE(record.valid);
    EXPECT_EQ(record.type, 3);
    EXPECT_TRUE(record.ShowErrorInfoBox());
}

// Trimming comes first: three spaces become an empty address, and the leading space of the second
// one is not what makes it fail the prefix check.
INSTANTIATE_TEST_SUITE_P(
    Cases, EarlyAddress,
    ::testing::Values(AddressCase{"Blank", "   ", "", "Invalid URL! URL cannot be empty!"},
                      AddressCase{"PlainHttp", " http://example.com/pp.md ", "http://example.com/pp.md",
                                  "Invalid URL! URL must start with 'https://'"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PrivacyPolicyFixture, ValidationThatGetsNoAnswerReportsTheRequestsError) {
    // The loopback server speaks no TLS, so the https handshake fails.
    HtmlUrl record;
    // The address passes the early checks, so a request is really sent and the failure comes from
    // the connection.
    record.url = "https://127.0.0.1:" + std::to_string(server->Port()) + "/page.html";
    bool done = false;
    record.Validate([&done] { done = true; });
    // Until the answer is in, the record shows this interim message with type 1.
    EXPECT_EQ(record.message, "Validating...");
    EXPECT_EQ(record.type, 1);
    ASSERT_TRUE(FramesUntil([&done] { return done; }));
    // The rest of the message is the network library's own wording, so just the fixed beginning is
    // compared.
    EXPECT_TRUE(record.message.starts_with("Invalid URL. Exception: ")) << record.message;
    EXPECT_FALSE(record.valid);
    EXPECT_EQ(record.type, 3);
}

TEST_F(PrivacyPolicyFixture, ARecordGoneBeforeTheAnswerIsLeftAlone) {
    bool done = false;
    {
        HtmlUrl record;
        record.url = "https://127.0.0.1:" + std::to_string(server->Port()) + "/page.html";
        // The flag lives outside the block because the callback refers to it and could run after
        // the record is gone.
        record.Validate([&done] { done = true; });
    }
    ASSERT_TRUE(FramesUntil([] { return Platform::Net::HttpClient::Default().InFlight() == 0; }));
    world->Advance(0.2, 0.1);
    // The callback is dropped together with the record, so it must not be relied on for clean-up.
    EXPECT_FALSE(done);
}

}  // namespace
