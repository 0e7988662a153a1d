/*
 * Checks, with one locale name per case, that the language code is the lower-cased part before any
 * territory, codeset or modifier, and empty when no language is named.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"

namespace {

struct LocaleCase {
    std::string name;
    std::string localeName;
    std::string code;
};

class SystemLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLanguageTest, MapsLocaleNameToLanguageCode) {
    EXPECT_EQ(Engine::SystemInfo::LanguageCodeFromLocaleName(GetParam().localeName), GetParam().code);
}

// Two codes are translated as well as cut out: iw gives he and nb gives no. e1 yields nothing
// because of its digit. The name field becomes the test's suffix, so it must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Locales, SystemLanguageTest,
    ::testing::Values(LocaleCase{"Plain", "tr", "tr"}, LocaleCase{"TerritoryAndCodeset", "tr_TR.UTF-8", "tr"},
                      LocaleCase{"Modifier", "de_DE@euro", "de"}, LocaleCase{"UpperCase", "EN_US", "en"},
                      LocaleCase{"OldHebrewCode", "iw_IL", "he"}, LocaleCase{"Norwegian", "nb_NO.UTF-8", "no"},
                      LocaleCase{"CLocale", "C", ""}, LocaleCase{"CUtf8", "C.UTF-8", ""},
                      LocaleCase{"Posix", "POSIX", ""}, LocaleCase{"Empty", "", ""},
                      LocaleCase{"Digits", "e1_US", ""}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

}  // namespace
