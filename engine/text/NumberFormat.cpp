/*
 * Formats integers and floating-point numbers by standard specifiers such as "N2" or by custom
 * patterns such as "#,##0.0#". Integral and FloatingPoint parse the specifier and bring most
 * values into the common Digits form, a digit string with a decimal scale. Rounding and layout
 * then work on those decimal digits, not on binary arithmetic. Standard specifiers go through
 * Standard, or General for the shortest form; custom ones go through Custom, which picks a
 * section, scans it, rounds, and then emits it. Rounding has to come before layout, because the
 * layout functions simply cut off or pad digits.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/text/FormatError.h"

namespace Engine {
namespace {

constexpr int kMaxPrecision = 999;
// Custom patterns see a floating-point value cut to this many significant digits first, which
// hides binary noise: 0.1 is shown as 0.1 however many places the pattern has.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;
constexpr size_t kDoubleGeneralDigits = 15;
constexpr size_t kFloatGeneralDigits = 7;
// Bounds the shift that percent signs and commas can add up to, so a very long pattern cannot
// overflow Scale.
constexpr int kMaxScaleAdjust = 1 << 16;
constexpr std::string_view kPerMille = "‰";

// A decimal number as significant digits: value = 0.D x 10^Scale.
struct Digits {
    // For example 1234.5 is "12345" with Scale 4, and 0.05 is "5" with Scale -1.
    std::string D;  // no leading or trailing zeros; empty for zero
    int Scale = 0;
    bool Negative = false;
    bool Zero() const { return D.empty(); }
};

// Scale counts from the front of the digits, so dropping trailing zeros leaves it unchanged. Zero
// gets Scale 0, which the layout functions rely on; the sign is kept.
void Trim(Digits& d) {
    while (!d.D.empty() && d.D.back() == '0') d.D.pop_back();
    if (d.D.empty()) d.Scale = 0;
}

// 1200 becomes "12" with Scale 4. Zero comes back without a sign.
Digits FromUnsigned(uint64_t magnitude, bool negative) {
    Digits d;
    if (magnitude == 0) return d;
    d.D = std::to_string(magnitude);
    d.Scale = static_cast<int>(d.D.size());
    d.Negative = negative;
    Trim(d);
    return d;
}

// Reads std::to_chars scientific output, "d[.ddd]e(+|-)xx".
Digits FromScientific(std::string_view text, bool negative) {
    Digits d;
    d.Negative = negative;
    // "1.2345e+03" gives the digits "12345" and exponent 3.
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.D.push_back(c);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    const bool negativeExponent = !exp.empty() && exp[0] == '-';
    // std::from_chars does not accept a leading '+', so the sign is taken off by hand.
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    if (d.D.find_first_not_of('0') == std::string::npos) {
        d.D.clear();
        return d;  // keeps the sign of a negative zero
    }
    // Moving the point from after the first digit to before it adds one to the exponent:
    // 1.2345e+03 gets Scale 4.
    d.Scale = (negativeExponent ? -exponent : exponent) + 1;
    Trim(d);
    return d;
}

// Every digit of the binary value (a double has at most 767 significant digits).
Digits ExactDigits(double v) {
    // Has room for the first digit, the point, 767 decimals and the exponent. The sign is read
    // separately with signbit, which also sees a negative zero.
    char buf[1024];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 767);
    return FromScientific({buf, static_cast<size_t>(r.ptr - buf)}, std::signbit(v));
}

// A template because the shortest digits depend on the type: 0.1f needs just "1" as a float but
// many more digits once widened to double.
template <class F>
Digits ShortestDigits(F v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return FromScientific({buf, static_cast<size_t>(r.ptr - buf)}, std::signbit(v));
}

// Keeps the first `keep` significant digits. Ties go to even only where the digits are the
// exact binary value; a cut digit buffer rounds half up.
void Round(Digits& d, int keep, bool tiesToEven) {
    if (keep >= static_cast<int>(d.D.size())) return;
    // The last kept place is more than one position above the first digit, so the value is under a
    // tenth of it and rounds to zero. A keep of 0 differs, as it can still round up: 0.6 to no
    // decimals becomes 1.
    if (keep < 0) {
        d.D.clear();
        d.Scale = 0;
        return;
    }
    const auto k = static_cast<size_t>(keep);
    const char next = d.D[k];
    // With trailing zeros trimmed, an exact half is precisely a single final '5'.
    const bool tie = next == '5' && d.D.size() == k + 1;
    bool up = next >= '5';
    // 2.5 becomes 2 and 3.5 becomes 4. With no digit kept, the digit before counts as an even 0,
    // so 0.5 becomes 0.
    if (tie && tiesToEven) up = k > 0 && (d.D[k - 1] - '0') % 2 == 1;
    d.D.resize(k);
    if (up) {
        // The carry runs left over the nines. 9.96 to one decimal keeps "99", both carry, and the
        // result is "1" with Scale raised from 1 to 2, which is 10.
        size_t i = k;
        while (i > 0 && d.D[i - 1] == '9') --i;
        if (i == 0) {
            d.D = "1";
            d.Scale += 1;
        } else {
            d.D[i - 1] = static_cast<char>(d.D[i - 1] + 1);
            // The nines passed over are now trailing zeros and are dropped.
            d.D.resize(i);
        }
    }
    Trim(d);
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Spec {
    char Letter = 0;  // 0 for a custom format
    // -1 means no precision was written, which leaves the default to each format.
    int Precision = -1;
};

// Sorts a specifier into standard or custom. Empty text counts as G, a single letter is standard,
// and a letter followed by nothing but digits is standard with a precision ("N2"). Anything else,
// such as "0.00" or "N2x", is a custom pattern.
Spec ParseSpec(std::string_view s) {
    if (s.empty()) return {'G', -1};
    if (!IsLetter(s[0])) return {};
    if (s.size() == 1) return {s[0], -1};
    if (!std::all_of(s.begin() + 1, s.end(), IsDigit)) return {};
    const std::string_view digits = s.substr(1);
    // Leading zeros do not count towards the length limit, so "F0005" is accepted as precision 5.
    // The limit of three further digits keeps the loop below from overflowing; the min covers a
    // precision made of zeros alone.
    const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - first > 3)
        throw FormatError("Format: precision must be 0 to 999 in \"" + std::string(s) + "\"");
    int precision = 0;
    for (char c : digits) precision = precision * 10 + (c - '0');
    if (precision > kMaxPrecision) throw FormatError("Format: precision must be 0 to 999");
    return {s[0], precision};
}

[[noreturn]] void BadSpecifier(std::string_view spec, std::string_view what) {
    throw FormatError("Format: specifier \"" + std::string(spec) + "\" is not valid for " +
                      std::string(what));
}

std::string Group(std::string_view digits, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: "1234567" is split with
        // 6 and with 3 left, giving 1,234,567 for a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

// "12" with Scale 4 gives "1200"; a value below one gives "0".
std::string IntegerPart(const Digits& d) {
    if (d.Scale <= 0) return "0";
    const auto scale = static_cast<size_t>(d.Scale);
    std::string s = d.D.substr(0, std::min(scale, d.D.size()));
    s.append(scale - s.size(), '0');
    return s;
}

// `count` digits after the decimal point.
std::string FractionPart(const Digits& d, int count) {
    std::string s;
    s.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Position in D of the k-th decimal. For 0.05 (Scale -1) the first index is -1 and yields
        // '0', the second is 0 and yields '5'. Positions past the digits are zeros too.
        const long idx = static_cast<long>(d.Scale) + k;
        s.push_back(idx >= 0 && idx < static_cast<long>(d.D.size()) ? d.D[static_cast<size_t>(idx)] : '0');
    }
    return s;
}

// Expects a number already rounded to `decimals`, since further digits are dropped, and leaves the
// sign to the caller.
std::string Fixed(const Digits& d, int decimals, bool grouped, const Culture& c) {
    std::string s = grouped ? Group(IntegerPart(d), c.GroupSeparator) : IntegerPart(d);
    if (decimals > 0) {
        s += c.DecimalSeparator;
        s += FractionPart(d, decimals);
    }
    return s;
}

// minDigits pads with zeros: 5 with a minimum of 3 and a plus sign gives "E+005". A negative
// exponent shows its sign whatever plusSign says.
std::string Exponent(int value, char letter, int minDigits, bool plusSign, const Culture& c) {
    std::string s(1, letter);
    if (value < 0)
        s += c.NegativeSign;
    else if (plusSign)
        s += '+';
    std::string digits = std::to_string(value < 0 ? -static_cast<long>(value) : value);
    if (static_cast<int>(digits.size()) < minDigits)
        s.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    return s + digits;
}

std::string Scientific(const Digits& d, int decimals, char letter, const Culture& c) {
    std::string s(1, d.Zero() ? '0' : d.D[0]);
    if (decimals > 0) {
        s += c.DecimalSeparator;
        for (int k = 1; k <= decimals; ++k)
            s.push_back(static_cast<size_t>(k) < d.D.size() ? d.D[static_cast<size_t>(k)] : '0');
    }
    // Scale is one more than the exponent of the d.ddd form. Zero is written with exponent 0, not
    // the -1 its Scale would give.
    return s + Exponent(d.Zero() ? 0 : d.Scale - 1, letter, 3, true, c);
}

// Plain digits while the exponent stays within maxDigits and >= -5, scientific beyond.
std::string General(const Digits& d, int maxDigits, char letter, const Culture& c) {
    int pos = d.Scale;
    // Scale is the exponent plus one, so 0.0001 (Scale -3) is still written plainly while 0.00001
    // (Scale -4) becomes 1E-05.
    const bool scientific = pos > maxDigits || pos < -3;
    if (scientific) pos = 1;
    std::string s;
    size_t i = 0;
    if (pos > 0) {
        // Writes the integer digits, filling up with zeros once D runs out: "12" with Scale 4
        // becomes 1200.
        for (int k = 0; k < pos; ++k) s.push_back(i < d.D.size() ? d.D[i++] : '0');
    } else {
        s.push_back('0');
    }
    // Digits still left form the fraction, so a whole number gets no decimal separator. A negative
    // pos is the count of zeros after the point: 0.05 has pos -1 and gets one.
    if (i < d.D.size()) {
        s += c.DecimalSeparator;
        for (; pos < 0; ++pos) s.push_back('0');
        s.append(d.D, i);
    }
    if (scientific) s += Exponent(d.Scale - 1, letter, 2, true, c);
    return s;
}

// Takes the number without its sign, because the culture's pattern decides where the minus and the
// percent symbol go.
std::string Percent(const std::string& number, bool negative, const Culture& c) {
    static constexpr std::array<std::string_view, 4> kPositive = {"n %", "n%", "%n", "% n"};
    static constexpr std::array<std::string_view, 12> kNegative = {
        "-n %", "-n%", "-%n", "%-n", "%n-", "n-%", "n%-", "-% n", "n %-", "% n-", "% -n", "n- %"};
    // A pattern index outside the table falls back to the first pattern.
    const auto pick = [](const auto& table, int index) {
        return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)]
                                                                       : table[0];
    };
    const std::string_view pattern =
        negative ? pick(kNegative, c.PercentNegativePattern) : pick(kPositive, c.PercentPositivePattern);
    std::string out;
    for (char ch : pattern) {
        if (ch == 'n')
            out += number;
        else if (ch == '%')
            out += c.PercentSymbol;
        else if (ch == '-')
            out += c.NegativeSign;
        else
            out.push_back(ch);
    }
    return out;
}

// F, N, E, P and G with a precision, shared by integers and floating point.
std::string Standard(Digits d, Spec spec, bool tiesToEven, const Culture& c) {
    // Taken before rounding, so a negative floating-point value that rounds to zero keeps its
    // sign: -0.001 as F2 gives -0.00.
    const std::string sign(d.Negative ? c.NegativeSign : "");
    switch (Upper(spec.Letter)) {
        case 'F':
        case 'N': {
            const int p = spec.Precision < 0 ? 2 : spec.Precision;
            // Scale integer digits plus p decimals are kept. For 1234.567 as F1 that is 5 digits,
            // "12346", hence 1234.6.
            Round(d, d.Scale + p, tiesToEven);
            return sign + Fixed(d, p, Upper(spec.Letter) == 'N', c);
        }
        case 'E': {
            const int p = spec.Precision < 0 ? 6 : spec.Precision;
            // One digit stands before the point, so p decimals need p + 1 significant digits.
            Round(d, p + 1, tiesToEven);
            return sign + Scientific(d, p, spec.Letter, c);
        }
        case 'P': {
            const int p = spec.Precision < 0 ? 2 : spec.Precision;
            // Multiplies by 100 by moving the point. This comes before rounding so that p counts
            // decimals of the percentage: 0.1234 as P1 has Scale 2, keeps 3 digits and shows 12.3.
            // Zero has to stay at Scale 0.
            if (!d.Zero()) d.Scale += 2;
            Round(d, d.Scale + p, tiesToEven);
            return Percent(Fixed(d, p, true, c), d.Negative, c);
        }
        case 'G': {
            // Precision is above zero here, as both callers handle G without a precision, or with
            // 0, themselves.
            Round(d, spec.Precision, tiesToEven);
            return sign + General(d, spec.Precision, spec.Letter == 'g' ? 'e' : 'E', c);
        }
        default:
            return {};
    }
}

// ---- custom formats ----

std::vector<std::string_view> SplitSections(std::string_view f) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < f.size() && sections.size() < 3; ++i) {
        const char c = f[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const size_t close = f.find(c, i + 1);
            i = close == std::string_view::npos ? f.size() : close;
        } else if (c == ';') {
            sections.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    if (sections.size() < 3) sections.push_back(f.substr(std::min(start, f.size())));
    return sections;
}

struct ExponentMarker {
    size_t Length = 0;  // 0 when the 'E' is a literal
    bool PlusSign = false;
    int MinDigits = 0;
};

// An 'E' starts an exponent only when at least one '0' follows, after an optional sign: "E+00" has
// length 4 and at least 2 digits, whereas the 'E' in "Ex" is literal text.
ExponentMarker ReadExponent(std::string_view s, size_t i) {
    ExponentMarker m;
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) m.PlusSign = s[j++] == '+';
    if (j >= s.size() || s[j] != '0') return {};
    while (j < s.size() && s[j] == '0') ++j, ++m.MinDigits;
    m.Length = j - i;
    return m;
}

// Positions count placeholders, not characters. "#,##0.0#" has DigitCount 6, DecimalPos 4,
// FirstZero 3 and LastZero 5, where LastZero is one past the last '0'. EmitSection turns these
// into one forced integer digit and one forced decimal.
struct SectionInfo {
    int DigitCount = 0;   // '0' and '#' placeholders
    int DecimalPos = -1;  // placeholders before the decimal point
    int FirstZero = INT_MAX;
    int LastZero = 0;
    int ScaleAdjust = 0;
    bool Groups = false;
    bool Scientific = false;
};

// Collects what must be known before rounding and output. It has to skip escapes, quotes and
// exponents exactly as EmitSection does, or the placeholder counts would not match what is
// emitted.
SectionInfo ScanSection(std::string_view s) {
    SectionInfo info;
    int thousandPos = -1;
    int thousandCount = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
            case '#':
                ++info.DigitCount;
                break;
            case '0':
                if (info.FirstZero == INT_MAX) info.FirstZero = info.DigitCount;
                info.LastZero = ++info.DigitCount;
                break;
            case '.':
                if (info.DecimalPos < 0) info.DecimalPos = info.DigitCount;
                break;
            case ',':
                // A comma before the first placeholder or after the point has no effect. Otherwise
                // its meaning depends on what follows, so its position is remembered: commas in a
                // row are counted, and a comma with more placeholders behind it means grouping.
                if (info.DigitCount > 0 && info.DecimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == info.DigitCount) {
                            ++thousandCount;
                            break;
                        }
                        info.Groups = true;
                    }
                    thousandPos = info.DigitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                // Each percent sign multiplies by 100, and each per mille sign below by 1000.
                info.ScaleAdjust += 2;
                break;
            case '\\':
                ++i;
                break;
            case '\'':
            case '"': {
                const size_t close = s.find(c, i + 1);
                i = close == std::string_view::npos ? s.size() : close;
                break;
            }
            case 'E':
            case 'e':
                if (const ExponentMarker m = ReadExponent(s, i); m.Length > 0) {
                    info.Scientific = true;
                    // One less than the length, because the loop's own increment covers the last
                    // character.
                    i += m.Length - 1;
                }
                break;
            default:
                // The per mille sign takes several bytes in UTF-8, so it is compared as a
                // substring and not as a case label.
                if (s.substr(i, kPerMille.size()) == kPerMille) {
                    info.ScaleAdjust += 3;
                    i += kPerMille.size() - 1;
                }
                break;
        }
        info.ScaleAdjust = std::clamp(info.ScaleAdjust, -kMaxScaleAdjust, kMaxScaleAdjust);
    }
    // Without a point, all placeholders belong to the integer part.
    if (info.DecimalPos < 0) info.DecimalPos = info.DigitCount;
    if (thousandPos >= 0) {
        // Commas directly before the point, or at the end of the placeholders, divide by 1000
        // each. "0,," takes 6 off the Scale, so 1234567 shows as 1.
        if (thousandPos == info.DecimalPos)
            info.ScaleAdjust =
                std::max(info.ScaleAdjust - 3 * std::min(thousandCount, kMaxScaleAdjust), -kMaxScaleAdjust);
        else
            info.Groups = true;
    }
    return info;
}

// Writes one section for an already rounded number; digitsOut tells whether any digit was written.
std::string EmitSection(std::string_view s, const SectionInfo& info, const Digits& d, const Culture& c,
                        bool& digitsOut) {
    const int intPlaces = info.DecimalPos;
    const auto fracPlaces = static_cast<size_t>(info.DigitCount - info.DecimalPos);
    // Places from the first '0' up to the point must show a digit; forcedFrac is the same from the
    // point to the last '0'.
    const size_t forcedInt = info.FirstZero < intPlaces ? static_cast<size_t>(intPlaces - info.FirstZero) : 0;
    const size_t forcedFrac = info.LastZero > intPlaces ? static_cast<size_t>(info.LastZero - intPlaces) : 0;

    std::string intDigits;
    std::string fracDigits;
    int exponent = 0;
    if (info.Scientific) {
        // Puts as many digits before the point as there are integer placeholders and adjusts the
        // exponent. 1234 under "00.0E+0" has been rounded to "123" with Scale 4, so it splits into
        // "12" and "3" with exponent 4 - 2, giving 12.3E+2.
        if (!d.Zero()) {
            const auto places = static_cast<size_t>(intPlaces);
            intDigits = d.D.substr(0, std::min(places, d.D.size()));
            intDigits.append(places - intDigits.size(), '0');
            if (d.D.size() > places) fracDigits = d.D.substr(places);
            exponent = d.Scale - intPlaces;
        }
    } else {
        // A value below one gets no integer digits, so "#.0" shows 0.5 as .5; a '0' placeholder
        // brings the zero back through forcedInt.
        if (d.Scale > 0) intDigits = IntegerPart(d);
        for (size_t k = 0; k < fracPlaces; ++k) {
            const long idx = static_cast<long>(d.Scale) + static_cast<long>(k);
            if (idx >= static_cast<long>(d.D.size())) break;
            fracDigits.push_back(idx < 0 ? '0' : d.D[static_cast<size_t>(idx)]);
        }
    }
    if (intDigits.size() < forcedInt) intDigits.insert(0, forcedInt - intDigits.size(), '0');
    if (fracDigits.size() > fracPlaces) fracDigits.resize(fracPlaces);
    while (fracDigits.size() > forcedFrac && fracDigits.back() == '0') fracDigits.pop_back();
    // Decimals up to the last '0' placeholder are filled in: 2 under "0.00#" shows 2.00.
    if (fracDigits.size() < forcedFrac) fracDigits.append(forcedFrac - fracDigits.size(), '0');

    std::string out;
    // place counts from the right with the units as 1, so a separator follows the digits at places
    // 4, 7 and so on.
    const auto emitInteger = [&](size_t place) {
        out.push_back(intDigits[intDigits.size() - place]);
        digitsOut = true;
        if (info.Groups && !info.Scientific && place > 1 && (place - 1) % 3 == 0) out += c.GroupSeparator;
    };
    // Integer digits beyond the placeholders go where the first placeholder (or the point) is.
    bool leadingDone = false;
    const auto emitLeading = [&] {
        // Runs once, at the first placeholder or the point. 123 under "0" writes places 3 and 2
        // here, and the placeholder then writes place 1.
        if (leadingDone) return;
        leadingDone = true;
        for (size_t place = intDigits.size(); place > static_cast<size_t>(intPlaces); --place)
            emitInteger(place);
    };
    int placeholder = 0;
    bool pointSeen = false;
    size_t fracIndex = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        switch (ch) {
            case '#':
            case '0':
                if (!pointSeen) {
                    emitLeading();
                    // '0' and '#' are treated alike because the forced zeros are already in
                    // intDigits; a placeholder with no digit for its place writes nothing.
                    const int place = intPlaces - placeholder++;
                    if (place >= 1 && static_cast<size_t>(place) <= intDigits.size())
                        emitInteger(static_cast<size_t>(place));
                } else {
                    if (fracIndex < fracDigits.size()) {
                        out.push_back(fracDigits[fracIndex]);
                        digitsOut = true;
                    }
                    ++fracIndex;
                }
                break;
            case '.':
                if (!pointSeen) {
                    emitLeading();
                    pointSeen = true;
                    // The separator depends on there being decimals to show, so 5 under "0.#" is 5
                    // with no point.
                    if (!fracDigits.empty()) out += c.DecimalSeparator;
                }
                break;
            // Commas have already taken effect through Groups and ScaleAdjust.
            case ',':
                break;
            case '%':
                out += c.PercentSymbol;
                break;
            case '\\':
                if (i + 1 < s.size()) out.push_back(s[++i]);
                break;
            case '\'':
            case '"': {
                const size_t close = s.find(ch, i + 1);
                // An unclosed quote runs to the end of the section.
                const size_t end = close == std::string_view::npos ? s.size() : close;
                out.append(s.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            case 'E':
            case 'e':
                if (const ExponentMarker m = ReadExponent(s, i); m.Length > 0) {
                    out += Exponent(exponent, ch, m.MinDigits, m.PlusSign, c);
                    i += m.Length - 1;
                } else {
                    out.push_back(ch);
                }
                break;
            default:
                if (s.substr(i, kPerMille.size()) == kPerMille) {
                    out += c.PerMilleSymbol;
                    i += kPerMille.size() - 1;
                } else {
                    out.push_back(ch);
                }
                break;
        }
    }
    return out;
}

// Formats a number with a custom pattern. floating tells whether a result of zero may keep its
// minus sign.
std::string Custom(Digits d, bool floating, std::string_view format, const Culture& c) {
    const std::vector<std::string_view> sections = SplitSections(format);
    // A missing or empty section falls back to the first.
    const auto usable = [&](size_t i) { return i < sections.size() && !sections[i].empty() ? i : 0; };
    size_t section = usable(d.Zero() ? 2 : d.Negative ? 1 : 0);
    SectionInfo info;
    // A second pass happens when rounding turns the value into zero and a zero section exists:
    // 0.001 under "0.00;;none" rounds to nothing and is written as "none". That pass skips scaling
    // and rounding, as the number is zero by then.
    while (true) {
        info = ScanSection(sections[section]);
        if (!d.Zero()) {
            d.Scale += info.ScaleAdjust;
            // Scientific patterns keep one digit per placeholder; others keep the integer digits
            // plus the decimal places. Halves round up here, since the digits may already have
            // been rounded and no longer be the exact value.
            Round(d, info.Scientific ? info.DigitCount : d.Scale + info.DigitCount - info.DecimalPos, false);
            if (d.Zero()) {
                const size_t zero = usable(2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        }
        break;
    }
    // An integer that scales down to zero loses its sign, a floating-point one does not: under
    // "0," the integer -4 shows 0 and the double -4.0 shows -0.
    if (d.Zero() && !floating) d.Negative = false;
    bool digitsOut = false;
    std::string body = EmitSection(sections[section], info, d, c, digitsOut);
    // Only the first section gets an automatic sign, and only when it shows a digit.
    if (d.Negative && section == 0 && digitsOut) body.insert(0, c.NegativeSign);
    return body;
}

template <class F>
std::string FloatingPoint(F value, std::string_view format, const Culture& c, int customDigits,
                          size_t generalDigits) {
    const Spec spec = ParseSpec(format);
    const char letter = Upper(spec.Letter);
    // Checked before NaN and infinity, so a specifier that does not fit throws whatever the value
    // is.
    if (spec.Letter != 0 && letter != 'F' && letter != 'N' && letter != 'E' && letter != 'P' &&
        letter != 'G' && letter != 'R')
        BadSpecifier(format, "a floating-point number");
    if (std::isnan(value)) return std::string(c.NaNSymbol);
    if (std::isinf(value))
        return std::string(value < 0 ? c.NegativeInfinitySymbol : c.PositiveInfinitySymbol);
    if (spec.Letter == 0) {
        // Widening a float to double is exact, so the digits are those of the float itself.
        Digits d = ExactDigits(static_cast<double>(value));
        Round(d, customDigits, true);
        return Custom(std::move(d), true, format, c);
    }
    // R, and G without a precision or with 0, use the fewest digits that read back as the same
    // value; R ignores its precision.
    if (letter == 'R' || (letter == 'G' && spec.Precision <= 0)) {
        const Digits d = ShortestDigits(value);
        const std::string sign(d.Negative ? c.NegativeSign : "");
        // Large values stay plain up to generalDigits even when they have few digits: the double
        // 1e14 is written out in full, while 1e15 has Scale 16 and becomes 1E+15.
        const int maxDigits = static_cast<int>(std::max(d.D.size(), generalDigits));
        return sign + General(d, maxDigits, spec.Letter == 'g' || spec.Letter == 'r' ? 'e' : 'E', c);
    }
    // Rounding uses the exact binary value, so only a true half is a tie: 0.125 as F2 goes to the
    // even 0.12.
    return Standard(ExactDigits(static_cast<double>(value)), spec, true, c);
}

// Takes the value twice: sign and magnitude for the decimal formats, and bitsValue, the two's
// complement pattern, for X and B.
std::string Integral(bool negative, uint64_t magnitude, uint64_t bitsValue, std::string_view format,
                     const Culture& c) {
    const Spec spec = ParseSpec(format);
    if (spec.Letter == 0) return Custom(FromUnsigned(magnitude, negative), false, format, c);
    const std::string sign(negative ? c.NegativeSign : "");
    // The precision is a minimum digit count and excludes the sign: -42 as D5 is -00042.
    const auto padded = [&](std::string digits) {
        if (spec.Precision > 0 && digits.size() < static_cast<size_t>(spec.Precision))
            digits.insert(0, static_cast<size_t>(spec.Precision) - digits.size(), '0');
        return digits;
    };
    switch (Upper(spec.Letter)) {
        case 'G':
            if (spec.Precision <= 0) return sign + std::to_string(magnitude);
            // With a precision the number may turn scientific: 12345 as G3 keeps "123" and shows
            // 1.23E+04.
            return Standard(FromUnsigned(magnitude, negative), spec, false, c);
        case 'D':
            return sign + padded(std::to_string(magnitude));
        case 'X': {
            const char* hex = spec.Letter == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
            std::string s;
            // The test is at the end so that zero still yields one digit.
            do {
                s.insert(s.begin(), hex[bitsValue & 0xF]);
                bitsValue >>= 4;
            } while (bitsValue != 0);
            return padded(s);
        }
        case 'B': {
            std::string s;
            do {
                s.insert(s.begin(), static_cast<char>('0' + (bitsValue & 1)));
                bitsValue >>= 1;
            } while (bitsValue != 0);
            return padded(s);
        }
        case 'F':
        case 'N':
        case 'E':
        case 'P':
            // Integers round halves away from zero: 125 as E1 gives 1.3E+002.
            return Standard(FromUnsigned(magnitude, negative), spec, false, c);
        default:
            BadSpecifier(format, "an integer");
    }
}

}  // namespace

std::string NumberFormat::FormatInteger(int64_t value, std::string_view spec, const Culture& culture,
                                        int bits) {
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does
    // not fit the signed type.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Keeps the argument's own low bits, removing the sign extension. 64 is handled apart because
    // shifting a 64-bit value by 64 is undefined.
    const uint64_t mask = bits >= 64 || bits <= 0 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    return Integral(value < 0, magnitude, static_cast<uint64_t>(value) & mask, spec, culture);
}

std::string NumberFormat::FormatUnsigned(uint64_t value, std::string_view spec, const Culture& culture) {
    // Needs no mask, as an unsigned value has no sign extension to remove.
    return Integral(false, value, value, spec, culture);
}

std::string NumberFormat::FormatDouble(double value, std::string_view spec, const Culture& culture) {
    return FloatingPoint(value, spec, culture, kDoubleCustomDigits, kDoubleGeneralDigits);
}

std::string NumberFormat::FormatFloat(float value, std::string_view spec, const Culture& culture) {
    return FloatingPoint(value, spec, culture, kFloatCustomDigits, kFloatGeneralDigits);
}

}  // namespace Engine
