/*
 * Feeds raw header lines to HttpHeaderParser one at a time, without a network. The first test
 * takes a good sequence and compares the parsed headers; the others check that malformed or
 * oversized input makes Feed return false and leaves an error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/HttpResponse.h"

using Platform::Net::HttpHeaderParser;

namespace {

TEST(HttpHeaderParser, KeepsTheFinalBlockInOrder) {
    HttpHeaderParser p;
    // The second status line starts a new block, so Location from the redirect is dropped. Values
    // lose their outer blanks, and the line that begins with a tab continues X-Long, joined by one
    // space.
    for (const char* line : {"HTTP/1.1 302 Found\r\n", "Location: /ok\r\n", "\r\n", "HTTP/1.1 200 OK\r\n",
                             "Content-Type:  text/plain \r\n", "X-Long: first\r\n", "\tsecond\r\n", "X-Empty:\r\n", "\r\n"})
        ASSERT_TRUE(p.Feed(line)) << line << p.Error();
    auto headers = p.Take();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Content-Type", "text/plain"}, {"X-Long", "first second"}, {"X-Empty", ""}};
    EXPECT_EQ(headers, expected);
}

TEST(HttpHeaderParser, GarbageIsAReportedError) {
    // In each list the last line is the faulty one. The oversized row passes the line limit by
    // five bytes: "X: " in front and the line ending behind.
    const std::vector<std::vector<std::string>> garbage = {
        {"Content-Type: text/plain\r\n"},  // before any status line
        {"HTTP/1.1 200 OK\r\n", "no colon here\r\n"},
        {"HTTP/1.1 200 OK\r\n", ": no name\r\n"},
        {"HTTP/1.1 200 OK\r\n", "Bad Name: x\r\n"},
        {"HTTP/1.1 200 OK\r\n", std::string("X: a\0b\r\n", 8)},
        {"HTTP/1.1 200 OK\r\n", "X: a\rb\r\n"},
        {"HTTP/1.1 200 OK\r\n", " folded without a header\r\n"},
        {"HTTP/1.1 200 OK\r\n", "X: a\r\n", std::string(" b\0c\r\n", 7)},
        {"HTTP/1.1 200 OK\r\n", "X: a\r\n", " b\rc\r\n"},
        {"HTTP/1.1 200 OK\r\n", "X: " + std::string(HttpHeaderParser::kMaxLineBytes, 'a') + "\r\n"},
        {"\xff\xfe\x01\x02\r\n"},
    };
    for (const auto& lines : garbage) {
        SCOPED_TRACE(lines.back().substr(0, 40));
        HttpHeaderParser p;
        bool ok = true;
        // Feed stands before && so that it still runs once ok is false; the other way round, later
        // lines would be skipped.
        for (const auto& line : lines) ok = p.Feed(line) && ok;
        EXPECT_FALSE(ok);
        EXPECT_FALSE(p.Error().empty());
        EXPECT_FALSE(p.Feed("X: after\r\n")) << "stays failed";
    }
}

TEST(HttpHeaderParser, HeaderCountIsBounded) {
    HttpHeaderParser p;
    ASSERT_TRUE(p.Feed("HTTP/1.1 200 OK\r\n"));
    bool ok = true;
    // The <= offers one header more than the limit, and the loop stops at the first refusal.
    for (size_t i = 0; i <= HttpHeaderParser::kMaxHeaders && ok; ++i) ok = p.Feed("X-" + std::to_string(i) + ": v\r\n");
    EXPECT_FALSE(ok);
    EXPECT_NE(p.Error().find("More than"), std::string::npos);
}

TEST(HttpHeaderParser, FoldedValueIsBounded) {
    HttpHeaderParser p;
    ASSERT_TRUE(p.Feed("HTTP/1.1 200 OK\r\n"));
    ASSERT_TRUE(p.Feed("X: v\r\n"));
    const std::string piece = " " + std::string(1000, 'a') + "\r\n";
    bool ok = true;
    // Each continuation adds 1000 characters, and the count is rounded up past the limit: if that
    // were 8000, nine pieces would offer 9000. Without a check on the joined value, short lines
    // could grow it without end.
    for (size_t i = 0; i <= HttpHeaderParser::kMaxLineBytes / 1000 && ok; ++i) ok = p.Feed(piece);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(p.Error().empty());
}

}  // namespace
