#pragma once
// One entry of the debug panel: a value of some kind read through a getter and, when a setter
// was given, writable; or a button with an action.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Reflect.h"

namespace Engine {

enum class DebugOptionKind { Bool, Int, Float, Double, Enum, Text, Button };

// Alternatives in the order of DebugOptionKind (enums as their integer).
using DebugValue = std::variant<bool, int32_t, float, double, int64_t, std::string, std::monostate>;

class DebugOption {
public:
    using EnumNameList = std::vector<std::pair<std::string_view, int64_t>>;

    static std::shared_ptr<DebugOption> Bool(std::string name, std::string category, std::function<bool()> get,
                                             std::function<void(bool)> set = {}, int sortPriority = 0);
    static std::shared_ptr<DebugOption> Int(std::string name, std::string category, std::function<int32_t()> get,
                                            std::function<void(int32_t)> set = {}, int sortPriority = 0);
    static std::shared_ptr<DebugOption> Float(std::string name, std::string category, std::function<float()> get,
                                              std::function<void(float)> set = {}, int sortPriority = 0);
    static std::shared_ptr<DebugOption> Double(std::string name, std::string category, std::function<double()> get,
                                               std::function<void(double)> set = {}, int sortPriority = 0);
    static std::shared_ptr<DebugOption> Text(std::string name, std::string category, std::function<std::string()> get,
                                             std::function<void(std::string)> set = {}, int sortPriority = 0);
    // A value of a type of its own, shown and entered as text: parse reads the entered text into
    // the value and answers false (nothing set) when it does not read. Read-only without parse.
    static std::shared_ptr<DebugOption> Parsed(std::string name, std::string category, std::function<std::string()> get,
                                               std::function<bool(std::string_view)> parse = {},
                                               int sortPriority = 0);
    template <class E>
        requires std::is_enum_v<E>
    static std::shared_ptr<DebugOption> Enum(std::string name, std::string category, std::function<E()> get,
                                             std::function<void(E)> set = {}, int sortPriority = 0) {
        Setter s;
        if (set)
            s = [set](const DebugValue& v) {
                set(static_cast<E>(std::get<int64_t>(v)));
                return true;
            };
        auto o = Make(DebugOptionKind::Enum, std::move(name), std::move(category), sortPriority,
                      [get] { return DebugValue(get ? static_cast<int64_t>(get()) : int64_t{0}); }, std::move(s));
        o->_enumNames = &::Engine::EnumNames<E>::Get();
        return o;
    }
    static std::shared_ptr<DebugOption> Button(std::string name, std::string category, std::function<void()> action,
                                               int sortPriority = 0);

    const std::string& Name() const { return _name; }
    const std::string& Category() const { return _category; }
    int SortPriority() const { return _sortPriority; }
    DebugOptionKind Kind() const { return _kind; }
    bool IsReadOnly() const { return !_set; }
    // Names of an enum option's values (empty for other kinds).
    const EnumNameList& EnumNames() const;

    // The current value through the getter (monostate for a button).
    DebugValue Value() const;
    // The current value as shown: true/false, decimal numbers, the enum's name, the text.
    std::string DisplayText() const;
    // False (nothing set) when read-only, a button, a value of another kind, or refused.
    bool Set(const DebugValue& value);
    // Parses text for the option's kind; false when it does not parse or the option is read-only.
    bool SetFromText(std::string_view text);
    // Runs a button's action; false for other kinds.
    bool Press();

private:
    using Getter = std::function<DebugValue()>;
    // False when the value was refused.
    using Setter = std::function<bool(const DebugValue&)>;
    static std::shared_ptr<DebugOption> Make(DebugOptionKind kind, std::string name, std::string category,
                                             int sortPriority, Getter get, Setter set);

    DebugOptionKind _kind = DebugOptionKind::Text;
    std::string _name;
    std::string _category;
    int _sortPriority = 0;
    Getter _get;
    Setter _set;
    std::function<void()> _action;
    const EnumNameList* _enumNames = nullptr;
};

}  // namespace Engine
