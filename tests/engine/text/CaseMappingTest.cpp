/*
 * Checks upper-casing of UTF-8 text against a table of texts, cultures and exact results, and
 * checks that a NUL does not end the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/CaseMapping.h"

namespace Engine {
namespace {

TEST(CaseMapping, UpperCasesByUnicodeRules) {
    // The result can be longer than the input: ß becomes SS. Culture matters too: "i" becomes İ
    // for tr and az, and Greek loses its accents only under "el". An unknown culture name behaves
    // like the empty one, and an invalid byte becomes U+FFFD.
    const struct {
        const char* Text;
        const char* CultureName;
        const char* Expected;
    } rows[] = {
        {"level 12", "", "LEVEL 12"},
        {"straße", "", "STRASSE"},
        {"ﬁnal ŉ", "", "FINAL ʼN"},
        {"istanbul ılık", "", "ISTANBUL ILIK"},
        {"istanbul ılık", "tr", "İSTANBUL ILIK"},
        {"istanbul", "tr-TR", "İSTANBUL"},
        {"istanbul", "tr_TR", "İSTANBUL"},
        {"istanbul", "az", "İSTANBUL"},
        {"istanbul", "en-US", "ISTANBUL"},
        {"όροι χρήσης", "", "ΌΡΟΙ ΧΡΉΣΗΣ"},
        {"όροι χρήσης", "el", "ΟΡΟΙ ΧΡΗΣΗΣ"},
        {"привет, мир", "", "ПРИВЕТ, МИР"},
        {"مرحبا بالعالم", "", "مرحبا بالعالم"},
        {"שלום", "", "שלום"},
        {"日本語 ok", "", "日本語 OK"},
        {"", "tr", ""},
        {"istanbul", "no such culture!", "ISTANBUL"},
        {"bad \xFF byte", "", "BAD \uFFFD BYTE"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Text) + " [" + row.CultureName + "]");
        EXPECT_EQ(CaseMapping::ToUpper(row.Text, row.CultureName), row.Expected);
    }
}

TEST(CaseMapping, KeepsEmbeddedNulBytes) {
    // The explicit length keeps the part after the NUL in the string.
    const std::string text("a\0b", 3);
    EXPECT_EQ(CaseMapping::ToUpper(text), std::string("A\0B", 3));
}

}  // namespace
}  // namespace Engine
