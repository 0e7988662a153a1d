/*
 * Holds a fixed set of culture tables, built at compile time, and finds them by name. The lookups
 * differ in what an unknown name gives: Find answers null, Get builds on it and throws, and
 * ForLanguage falls back to the invariant culture. Results refer to constants that last as long as
 * the program, so callers may keep them and compare their addresses.
 */
#include "engine/text/Culture.h"

#include <stdexcept>
#include <string>

namespace Engine {
namespace {

// Index 0 is January, so a month number from 1 to 12 needs 1 taken off. The month arrays of the
// other cultures keep the same order.
constexpr std::array<std::string_view, 12> kEnglishMonths = {"January",   "February", "March",    "April",
                                                             "May",       "June",     "July",     "August",
                                                             "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 12> kEnglishMonthsShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Index 0 is Sunday in every culture here, also where the week customarily starts on Monday.
constexpr std::array<std::string_view, 7> kEnglishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                          "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kEnglishDaysShort = {"Sun", "Mon", "Tue", "Wed",
                                                               "Thu", "Fri", "Sat"};

// The fallback of ForLanguage and the answer to an empty name. Designated initializers must follow
// the order in which the struct declares its fields, and one left out would be filled with its
// default without an error, so a new field needs a value in each table.
constexpr Culture kInvariant{
    .Name = "",
    .DecimalSeparator = ".",
    .GroupSeparator = ",",
    .NegativeSign = "-",
    .PercentSymbol = "%",
    .PerMilleSymbol = "‰",
    .NaNSymbol = "NaN",
    .PositiveInfinitySymbol = "Infinity",
    .NegativeInfinitySymbol = "-Infinity",
    .PercentPositivePattern = 0,
    .PercentNegativePattern = 0,
    .ShortDatePattern = "MM/dd/yyyy",
    .LongDatePattern = "dddd, dd MMMM yyyy",
    .ShortTimePattern = "HH:mm",
    .LongTimePattern = "HH:mm:ss",
    .MonthDayPattern = "MMMM dd",
    .YearMonthPattern = "yyyy MMMM",
    .DateSeparator = "/",
    .TimeSeparator = ":",
    .AmDesignator = "AM",
    .PmDesignator = "PM",
    .EraName = "A.D.",
    .MonthNames = kEnglishMonths,
    .AbbreviatedMonthNames = kEnglishMonthsShort,
    .DayNames = kEnglishDays,
    .AbbreviatedDayNames = kEnglishDaysShort,
};

// Shares the English names with the invariant culture but puts the month first, uses a 12-hour
// clock with a designator and writes infinity as a symbol.
constexpr Culture kEnglishUs{
    .Name = "en-US",
    .DecimalSeparator = ".",
    .GroupSeparator = ",",
    .NegativeSign = "-",
    .PercentSymbol = "%",
    .PerMilleSymbol = "‰",
    .NaNSymbol = "NaN",
    .PositiveInfinitySymbol = "∞",
    .NegativeInfinitySymbol = "-∞",
    .PercentPositivePattern = 1,
    .PercentNegativePattern = 1,
    .ShortDatePattern = "M/d/yyyy",
    .LongDatePattern = "dddd, MMMM d, yyyy",
    .ShortTimePattern = "h:mm tt",
    .LongTimePattern = "h:mm:ss tt",
    .MonthDayPattern = "MMMM d",
    .YearMonthPattern = "MMMM yyyy",
    .DateSeparator = "/",
    .TimeSeparator = ":",
    .AmDesignator = "AM",
    .PmDesignator = "PM",
    .EraName = "A.D.",
    .MonthNames = kEnglishMonths,
    .AbbreviatedMonthNames = kEnglishMonthsShort,
    .DayNames = kEnglishDays,
    .AbbreviatedDayNames = kEnglishDaysShort,
};

// Point and comma trade places compared with English, so 1234.5 with grouping reads "1.234,5". The
// short month names differ in length and not all end in a dot ("März", "Sept."), so nothing may
// assume three letters.
constexpr Culture kGerman{
    .Name = "de-DE",
    .DecimalSeparator = ",",
    .GroupSeparator = ".",
    .NegativeSign = "-",
    .PercentSymbol = "%",
    .PerMilleSymbol = "‰",
    .NaNSymbol = "NaN",
    .PositiveInfinitySymbol = "∞",
    .NegativeInfinitySymbol = "-∞",
    .PercentPositivePattern = 0,
    .PercentNegativePattern = 0,
    .ShortDatePattern = "dd.MM.yyyy",
    .LongDatePattern = "dddd, d. MMMM yyyy",
    .ShortTimePattern = "HH:mm",
    .LongTimePattern = "HH:mm:ss",
    .MonthDayPattern = "d. MMMM",
    .YearMonthPattern = "MMMM yyyy",
    .DateSeparator = ".",
    .TimeSeparator = ":",
    .AmDesignator = "AM",
    .PmDesignator = "PM",
    .EraName = "n. Chr.",
    .MonthNames = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                   "Oktober", "November", "Dezember"},
    .AbbreviatedMonthNames = {"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.",
                              "Nov.", "Dez."},
    .DayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
    .AbbreviatedDayNames = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."},
};

// The group separator is a narrow no-break space, three bytes in UTF-8, so it has to be handled as
// a string and not as a single char. Month and day names are in lower case, as French writes them
// inside a sentence.
constexpr Culture kFrench{
    .Name = "fr-FR",
    .DecimalSeparator = ",",
    .GroupSeparator = "\u202F",
    .NegativeSign = "-",
    .PercentSymbol = "%",
    .PerMilleSymbol = "‰",
    .NaNSymbol = "NaN",
    .PositiveInfinitySymbol = "∞",
    .NegativeInfinitySymbol = "-∞",
    .PercentPositivePattern = 0,
    .PercentNegativePattern = 0,
    .ShortDatePattern = "dd/MM/yyyy",
    .LongDatePattern = "dddd d MMMM yyyy",
    .ShortTimePattern = "HH:mm",
    .LongTimePattern = "HH:mm:ss",
    .MonthDayPattern = "d MMMM",
    .YearMonthPattern = "MMMM yyyy",
    .DateSeparator = "/",
    .TimeSeparator = ":",
    .AmDesignator = "AM",
    .PmDesignator = "PM",
    .EraName = "ap. J.-C.",
    .MonthNames = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
                   "octobre", "novembre", "décembre"},
    .AbbreviatedMonthNames = {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.",
                              "oct.", "nov.", "déc."},
    .DayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
    .AbbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."},
};

// The long date ends with the weekday instead of starting with it. Several names hold letters of
// two bytes: "Şub" is three letters but four bytes, so cutting or padding by size would go wrong.
constexpr Culture kTurkish{
    .Name = "tr-TR",
    .DecimalSeparator = ",",
    .GroupSeparator = ".",
    .NegativeSign = "-",
    .PercentSymbol = "%",
    .PerMilleSymbol = "‰",
    .NaNSymbol = "NaN",
    .PositiveInfinitySymbol = "∞",
    .NegativeInfinitySymbol = "-∞",
    .PercentPositivePattern = 2,
    .PercentNegativePattern = 2,
    .ShortDatePattern = "d.MM.yyyy",
    .LongDatePattern = "d MMMM yyyy dddd",
    .ShortTimePattern = "HH:mm",
    .LongTimePattern = "HH:mm:ss",
    .MonthDayPattern = "d MMMM",
    .YearMonthPattern = "MMMM yyyy",
    .DateSeparator = ".",
    .TimeSeparator = ":",
    .AmDesignator = "ÖÖ",
    .PmDesignator = "ÖS",
    .EraName = "MS",
    .MonthNames = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim",
                   "Kasım", "Aralık"},
    .AbbreviatedMonthNames = {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas",
                              "Ara"},
    .DayNames = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"},
    .AbbreviatedDayNames = {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"},
};

// Compares names without regard to ASCII case and takes '_' for '-', so "TR_tr" equals "tr-TR".
// Folding by hand keeps the result independent of the process locale.
bool SameName(std::string_view a, std::string_view b) {
    // Folding maps one char to one char, so names of different length cannot match; this also
    // keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) {
            if (c == '_') return '-';
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

const Culture& Culture::Invariant() {
    return kInvariant;
}

const Culture* Culture::Find(std::string_view name) {
    if (name.empty() || SameName(name, "invariant")) return &kInvariant;
    // Only a full name matches: "de" and "de-AT" both end in null although a German table exists.
    // A new culture has to be added to this list and to the one in ForLanguage.
    for (const Culture* c : {&kEnglishUs, &kGerman, &kFrench, &kTurkish})
        if (SameName(name, c->Name)) return c;
    return nullptr;
}

// For callers that cannot go on without the named culture; an empty name still gives the invariant
// one.
const Culture& Culture::Get(std::string_view name) {
    if (const Culture* c = Find(name)) return *c;
    throw std::invalid_argument("Culture: unknown culture \"" + std::string(name) + "\"");
}

const Culture& Culture::ForLanguage(std::string_view languageCode) {
    // Without a separator the search answers npos and substr keeps the whole code. "de-AT" becomes
    // "de" and gets the German table, while "pt-BR" becomes "pt" and gets the invariant one.
    const std::string_view language = languageCode.substr(0, languageCode.find_first_of("-_"));
    // Relies on each listed name starting with a two-letter language code; a longer code such as
    // "deu" does not match. Should two cultures share a language, the earlier in the list would
    // win.
    for (const Culture* c : {&kEnglishUs, &kGerman, &kFrench, &kTurkish})
        if (SameName(language, c->Name.substr(0, 2))) return *c;
    return kInvariant;
}

}  // namespace Engine
