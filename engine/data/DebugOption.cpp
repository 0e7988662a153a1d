/*
 * Builds debug options of several kinds on one type-erased getter and setter pair that exchange
 * DebugValue variants. The typed factories wrap their callbacks and pass through Make, so reading,
 * writing and text conversion need just the kind to pick the right alternative. Text input goes
 * through SetFromText, which parses it and hands the typed value to Set, where the kind is checked
 * before the setter runs. Buttons carry an action in place of the pair and run it through Press.
 */
#include "engine/data/DebugOption.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Engine {
namespace {

// Adapts typed callbacks to DebugValue. Without a setter the returned function stays empty, which
// is what makes the option read-only; without a getter the value reads as T{}, such as 0 or an
// empty string.
template <class T, class G, class S>
std::pair<std::function<DebugValue()>, std::function<bool(const DebugValue&)>> Wrap(G get, S set) {
    std::function<bool(const DebugValue&)> s;
    if (set)
        s = [set](const DebugValue& v) {
            set(std::get<T>(v));
            return true;
        };
    std::function<DebugValue()> g = [get] { return DebugValue(get ? static_cast<T>(get()) : T{}); };
    return {g, s};
}

template <class T>
std::string Shortest(T v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12" parses, while "12a", " 12" and an empty string do not.
    // A number too large for T, such as 2147483648 for int32_t, is refused through ec.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::shared_ptr<DebugOption> DebugOption::Make(DebugOptionKind kind, std::string name, std::string category,
                                               int sortPriority, Getter get, Setter set) {
    auto o = std::make_shared<DebugOption>();
    o->_kind = kind;
    o->_name = std::move(name);
    o->_category = std::move(category);
    o->_sortPriority = sortPriority;
    o->_get = std::move(get);
    o->_set = std::move(set);
    return o;
}

// Each expansion defines one typed factory. T must be the DebugValue alternative at the position
// of Kind, or Set would turn down values of the right type.
#define PQ_DEBUG_OPTION_FACTORY(Fn, Kind, T)                                                                  \
    std::shared_ptr<DebugOption> DebugOption::Fn(std::string name, std::string category, std::function<T()> get, \
                                                 std::function<void(T)> set, int sortPriority) {                \
        auto [g, s] = Wrap<T>(std::move(get), std::move(set));                                                   \
        return Make(DebugOptionKind::Kind, std::move(name), std::move(category), sortPriority, g, s);           \
    }
PQ_DEBUG_OPTION_FACTORY(Bool, Bool, bool)
PQ_DEBUG_OPTION_FACTORY(Int, Int, int32_t)
PQ_DEBUG_OPTION_FACTORY(Float, Float, float)
PQ_DEBUG_OPTION_FACTORY(Double, Double, double)
PQ_DEBUG_OPTION_FACTORY(Text, Text, std::string)
#undef PQ_DEBUG_OPTION_FACTORY

std::shared_ptr<DebugOption> DebugOption::Parsed(std::string name, std::string category,
                                                 std::function<std::string()> get,
                                                 std::function<bool(std::string_view)> parse, int sortPriority) {
    // Unlike the setters from Wrap, this one passes on the answer of parse, so Set can return
    // false for text that does not read.
    Setter s;
    if (parse) s = [parse](const DebugValue& v) { return parse(std::get<std::string>(v)); };
    Getter g = [get] { return DebugValue(get ? get() : std::string()); };
    return Make(DebugOptionKind::Text, std::move(name), std::move(category), sortPriority, std::move(g), std::move(s));
}

std::shared_ptr<DebugOption> DebugOption::Button(std::string name, std::string category, std::function<void()> action,
                                                 int sortPriority) {
    auto o = Make(DebugOptionKind::Button, std::move(name), std::move(category), sortPriority, {}, {});
    o->_action = std::move(action);
    return o;
}

const DebugOption::EnumNameList& DebugOption::EnumNames() const {
    static const EnumNameList none;
    return _enumNames ? *_enumNames : none;
}

DebugValue DebugOption::Value() const {
    // Buttons are made without a getter and have no value, hence the monostate.
    if (_kind == DebugOptionKind::Button || !_get) return std::monostate{};
    return _get();
}

std::string DebugOption::DisplayText() const {
    DebugValue v = Value();
    switch (_kind) {
        case DebugOptionKind::Bool:
            return std::get<bool>(v) ? "true" : "false";
        case DebugOptionKind::Int:
            return std::to_string(std::get<int32_t>(v));
        case DebugOptionKind::Float:
            return Shortest(std::get<float>(v));
        case DebugOptionKind::Double:
            return Shortest(std::get<double>(v));
        case DebugOptionKind::Enum:
            // An enum value with no listed name falls through to its number, which SetFromText
            // accepts back.
            for (auto& [n, value] : EnumNames())
                if (value == std::get<int64_t>(v)) return std::string(n);
            return std::to_string(std::get<int64_t>(v));
        case DebugOptionKind::Text:
            return std::get<std::string>(v);
        case DebugOptionKind::Button:
            break;
    }
    // Reached for buttons, which show their own name.
    return _name;
}

bool DebugOption::Set(const DebugValue& value) {
    // Works because the alternatives of DebugValue follow the order of DebugOptionKind: an int32_t
    // has index 1, equal to Int. There is no conversion, so a double given to a Float option is
    // refused.
    if (!_set || value.index() != static_cast<size_t>(_kind)) return false;
    return _set(value);
}

bool DebugOption::SetFromText(std::string_view text) {
    switch (_kind) {
        case DebugOptionKind::Bool:
            if (text == "true" || text == "false") return Set(text == "true");
            return false;
        case DebugOptionKind::Int: {
            int32_t v = 0;
            return ParseNumber(text, v) && Set(v);
        }
        case DebugOptionKind::Float: {
            float v = 0;
            // from_chars also reads "inf" and "nan", so isfinite is needed to keep them away from
            // the setter.
            return ParseNumber(text, v) && std::isfinite(v) && Set(v);
        }
        case DebugOptionKind::Double: {
            double v = 0;
            return ParseNumber(text, v) && std::isfinite(v) && Set(v);
        }
        case DebugOptionKind::Enum: {
            // Names are tried before numbers and must match exactly, case included. The numeric
            // path does not require the value to be one of the listed names.
            for (auto& [n, value] : EnumNames())
                if (n == text) return Set(value);
            int64_t v = 0;
            return ParseNumber(text, v) && Set(v);
        }
        case DebugOptionKind::Text:
            return Set(std::string(text));
        case DebugOptionKind::Button:
            break;
    }
    return false;
}

bool DebugOption::Press() {
    if (_kind != DebugOptionKind::Button || !_action) return false;
    _action();
    return true;
}

}  // namespace Engine
