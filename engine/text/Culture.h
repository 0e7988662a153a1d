#pragma once
// The culture data that formatting reads. Kept small on purpose: the invariant culture and
// four named ones, with the values .NET on ICU uses for them (number separators, percent
// placement, infinity symbol, the standard date and time patterns, month and day names,
// AM/PM designators). Currency is not covered.
//
//                  decimal group  percent   date "d"     time "t"
//   invariant ("")    .      ,    12.5 %    MM/dd/yyyy   HH:mm
//   en-US             .      ,    12.5%     M/d/yyyy     h:mm tt
//   de-DE             ,      .    12,5 %    dd.MM.yyyy   HH:mm
//   fr-FR             ,   U+202F  12,5 %    dd/MM/yyyy   HH:mm
//   tr-TR             ,      .    %12,5     d.MM.yyyy    HH:mm
#include <array>
#include <string_view>

namespace Engine {

struct Culture {
    std::string_view Name;  // "" for the invariant culture

    std::string_view DecimalSeparator;
    std::string_view GroupSeparator;
    std::string_view NegativeSign;
    std::string_view PercentSymbol;
    std::string_view PerMilleSymbol;
    std::string_view NaNSymbol;
    std::string_view PositiveInfinitySymbol;
    std::string_view NegativeInfinitySymbol;
    int PercentPositivePattern;  // 0 "n %", 1 "n%", 2 "%n", 3 "% n"
    int PercentNegativePattern;  // 0 "-n %", 1 "-n%", 2 "-%n", 3 "%-n", 4 "%n-", 5 "n-%", 6 "n%-", 7 "-% n"

    std::string_view ShortDatePattern;
    std::string_view LongDatePattern;
    std::string_view ShortTimePattern;
    std::string_view LongTimePattern;
    std::string_view MonthDayPattern;
    std::string_view YearMonthPattern;
    std::string_view DateSeparator;
    std::string_view TimeSeparator;
    std::string_view AmDesignator;
    std::string_view PmDesignator;
    std::string_view EraName;
    std::array<std::string_view, 12> MonthNames;
    std::array<std::string_view, 12> AbbreviatedMonthNames;
    std::array<std::string_view, 7> DayNames;  // Sunday first
    std::array<std::string_view, 7> AbbreviatedDayNames;

    static const Culture& Invariant();
    // By name, case-insensitive, '_' accepted for '-': "", "invariant", "en-US", "de-DE",
    // "fr-FR", "tr-TR". Null for any other name.
    static const Culture* Find(std::string_view name);
    // Like Find; throws std::invalid_argument for an unknown name.
    static const Culture& Get(std::string_view name);
    // The culture a device set to this language writes its dates in: "en" en-US, "de" de-DE,
    // "fr" fr-FR, "tr" tr-TR (a region suffix, "tr-TR" or "tr_TR", is allowed); the invariant
    // culture for every other language, which this table does not hold.
    static const Culture& ForLanguage(std::string_view languageCode);
};

}  // namespace Engine
