#pragma once
// Numbers to text the way .NET's ToString(format, culture) writes them.
//
// Standard specifiers (a letter and an optional precision 0..999; lower case gives a lower-case
// exponent or hex):
//   D[n]  integers only: at least n digits                    -42 "D5"  -> -00042
//   X[n]  integers only: hex of the two's complement in the value's own width (int -1 -> FFFFFFFF)
//   B[n]  integers only: binary
//   F[n]  fixed, n decimals (default 2)                      1234.5 "F1" -> 1234.5
//   N[n]  fixed with group separators (default 2)            1234.5 "N2" -> 1,234.50
//   E[n]  scientific, n decimals (default 6), 3-digit exponent  1234.5 "E2" -> 1.23E+003
//   G[n]  general: n significant digits, scientific when shorter; G or G0 on a double is the
//         shortest text that reads back to the same value
//   P[n]  percent: value x 100, n decimals (default 2), the culture's placement   0.5 -> 50.00 %
//   R     doubles and floats only: the shortest round-trip text (same as G)
// Anything else that is not a letter plus digits is a custom format: 0 # . , % ‰ E+0 E-0 e+0
// 'literal' "literal" \c and up to three ';'-separated sections (positive; negative; zero),
// as in "#,##0.00;(#,##0.00);zero". Commas right before the point (or the end) divide by 1000.
//
// Rounding follows .NET Core 3.0 and later: doubles and floats are rounded from their exact
// binary value, ties to even, for the standard specifiers; custom formats first cut a double to
// 15 significant digits (a float to 7) and then round half away from zero, as .NET does;
// integers round half away from zero. A negative double that rounds to zero keeps its sign
// ("-0.00"), integers never do.
//
// Default double text (empty specifier, "G", "R") is the shortest round-trip form: 0.1 -> "0.1",
// 2.0 -> "2" (an integral double has no fraction part), 1e21 -> "1E+21", 1e-5 -> "1E-05",
// -0.0 -> "-0"; scientific once the exponent reaches 15 digits (7 for floats) or falls below -5.
// NaN and the infinities print the culture's symbols ("NaN", "Infinity", "-Infinity" invariant).
// Currency ("C") is not supported and, like an unknown letter, throws FormatError.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace Engine {

class NumberFormat {
public:
    // bits: the width of the value's type (8, 16, 32 or 64), used by X and B for negatives.
    static std::string FormatInteger(int64_t value, std::string_view spec,
                                     const Culture& culture = Culture::Invariant(), int bits = 64);
    static std::string FormatUnsigned(uint64_t value, std::string_view spec,
                                      const Culture& culture = Culture::Invariant());
    static std::string FormatDouble(double value, std::string_view spec,
                                    const Culture& culture = Culture::Invariant());
    static std::string FormatFloat(float value, std::string_view spec,
                                   const Culture& culture = Culture::Invariant());

    // Shortest round-trip invariant text, like .NET's double.ToString(CultureInfo.InvariantCulture).
    static std::string ToInvariantString(double value) { return FormatDouble(value, {}); }
    static std::string ToInvariantString(float value) { return FormatFloat(value, {}); }
};

}  // namespace Engine
