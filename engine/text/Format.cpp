/*
 * Expands composite format strings in one left-to-right pass over the text. The two public
 * functions build a short-lived Composite that differs only in its lenient flag and call Run once.
 * Run copies literal text and doubled braces into _out and hands each item to Item, which
 * delegates to WriteItem and decides what a FormatError means in the current mode. Each step
 * returns the position where scanning resumes, so the position lives in return values while _out
 * is the one piece of state that changes.
 */
#include "engine/text/Format.h"

#include <optional>

#include "engine/text/Utf8.h"

namespace Engine {
namespace {

// Both limits are tested after each digit, so the largest intermediate value is 999999 * 10 + 9,
// which fits an int however long the digit run is.
constexpr int kIndexLimit = 1'000'000;
constexpr int kWidthLimit = 1'000'000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class Composite {
public:
    Composite(const Culture& culture, std::string_view format, std::span<const FormatArg> args, bool lenient)
        : _culture(culture), _format(format), _args(args), _lenient(lenient) {}

    // Moves _out into the result, so a Composite is good for one call.
    std::string Run() {
        size_t i = 0;
        while (i < _format.size()) {
            const char c = _format[i];
            // The doubled braces have to be tested before the single ones, otherwise "{{" would be
            // read as an item that lacks an index.
            if (c == '{' && Peek(i + 1) == '{') {
                _out.push_back('{');
                i += 2;
            } else if (c == '}' && Peek(i + 1) == '}') {
                _out.push_back('}');
                i += 2;
            } else if (c == '{') {
                i = Item(i);
            } else if (c == '}') {
                if (!_lenient) Fail(i, "a '}' without its '{' (write \"}}\" for a brace)");
                _out.push_back('}');
                ++i;
            } else {
                // Takes the whole run up to the next brace in one append.
                const size_t next = _format.find_first_of("{}", i);
                const size_t end = next == std::string_view::npos ? _format.size() : next;
                _out.append(_format.substr(i, end - i));
                i = end;
            }
        }
        return std::move(_out);
    }

private:
    const Culture& _culture;
    std::string_view _format;
    std::span<const FormatArg> _args;
    bool _lenient;
    std::string _out;

    // Yields '\0' past the end, which matches no digit, space or punctuation test, so the parser
    // can look ahead without a bounds check.
    char Peek(size_t i) const { return i < _format.size() ? _format[i] : '\0'; }

    [[noreturn]] void Fail(size_t pos, const std::string& what) const {
        throw FormatError("Format: " + what + " at " + std::to_string(pos) + " in \"" + std::string(_format) +
                          "\"");
    }

    // Parses the item at _format[start] == '{' and returns the position after it. A
    // malformed item throws, or in lenient mode is copied as text.
    size_t Item(size_t start) {
        // The catch also covers a FormatError raised by the argument's own conversion. WriteItem
        // appends to _out only after everything that can raise one has succeeded, so the fallback
        // below never follows half an item.
        try {
            return WriteItem(start);
        } catch (const FormatError&) {
            if (!_lenient) throw;
        }
        // Stops before a '{' so that a later item is still expanded: in "{0:{1}" the text "{0:" is
        // copied and {1} is then parsed on its own. A '}' belongs to the bad item and is copied
        // with it.
        size_t end = _format.find_first_of("{}", start + 1);
        if (end == std::string_view::npos)
            end = _format.size();
        else if (_format[end] == '}')
            ++end;
        _out.append(_format.substr(start, end - start));
        return end;
    }

    size_t WriteItem(size_t start) {
        size_t i = start + 1;
        if (!IsDigit(Peek(i))) Fail(i, "an argument index expected");
        int index = 0;
        while (IsDigit(Peek(i))) {
            index = index * 10 + (_format[i++] - '0');
            if (index >= kIndexLimit) Fail(start, "an argument index too large");
        }
        while (Peek(i) == ' ') ++i;
        int width = 0;
        bool left = false;
        if (Peek(i) == ',') {
            ++i;
            while (Peek(i) == ' ') ++i;
            // Spaces are accepted before the '-' but not between it and the digits.
            if (Peek(i) == '-') {
                left = true;
                ++i;
            }
            if (!IsDigit(Peek(i))) Fail(i, "an alignment expected");
            while (IsDigit(Peek(i))) {
                width = width * 10 + (_format[i++] - '0');
                if (width >= kWidthLimit) Fail(start, "an alignment too large");
            }
            while (Peek(i) == ' ') ++i;
        }
        std::string_view spec;
        if (Peek(i) == ':') {
            // The specifier runs to the first '}', even one inside quotes, and is passed on
            // uninterpreted.
            const size_t specStart = ++i;
            while (i < _format.size() && _format[i] != '}') {
                if (_format[i] == '{') Fail(i, "a '{' inside a format specifier");
                ++i;
            }
            spec = _format.substr(specStart, i - specStart);
        }
        // Must come before the next test, which indexes _format[i].
        if (i >= _format.size()) Fail(start, "an unclosed '{'");
        if (_format[i] != '}') Fail(i, "a '}' expected");
        if (static_cast<size_t>(index) >= _args.size())
            Fail(start,
                 "argument " + std::to_string(index) + " requested of " + std::to_string(_args.size()));
        const std::string text = _args[static_cast<size_t>(index)].ToString(spec, _culture);
        const size_t length = Utf8::Length(text);
        // Compares before subtracting because the sizes are unsigned: text longer than the width
        // gets no padding and is not cut. Width 6 with a text of 5 code points gives one space.
        const size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
        if (!left) _out.append(pad, ' ');
        _out += text;
        if (left) _out.append(pad, ' ');
        return i + 1;
    }
};

}  // namespace

std::string FormatWith(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    return Composite(culture, format, args, false).Run();
}

std::string FormatLenientWith(const Culture& culture, std::string_view format,
                              std::span<const FormatArg> args) {
    return Composite(culture, format, args, true).Run();
}

}  // namespace Engine
