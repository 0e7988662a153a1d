#pragma once
// A module's rows in the debug panel: a fixed required block (enabled, ready, state, failure
// reason, a start button when the module does not start itself, duration) and a collapsible
// optional block each module fills in InitializeOptionalParameters. Registration happens 5 s of
// real time after Initialize(), and only when the panel is up by then. Every row's category is
// the module's short type name. Main thread.
#include <charconv>
#include <climits>
#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/data/DebugPanel.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/LazyInstance.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::Tinkwell {

template <class TModuleDebugger, class TModule, class TModuleConfig>
class ModuleDebugger {
public:
    static constexpr double kRegistrationDelaySeconds = 5.0;
    static constexpr int kLowest = INT_MIN;

    ModuleDebugger() = default;
    virtual ~ModuleDebugger() = default;
    ModuleDebugger(const ModuleDebugger&) = delete;

    static TModuleDebugger& Instance() { return detail::LazyInstance<TModuleDebugger>::Get(); }

    // Schedules the registration; nothing while one is scheduled or once registered.
    void Initialize() {
        if (_initialized || _scheduled) return;
        _scheduled = true;
        Utilities::MainThreadDispatcher::Enqueue(Register(detail::LazyInstance<TModuleDebugger>::Weak()));
    }
    bool IsRegistered() const { return _initialized; }

    // The optional block: the "CollapseOptions" button first, then the module's views.
    std::shared_ptr<Engine::OptionContainer> OptionalContainer = std::make_shared<Engine::OptionContainer>();

    // Rebuilds the optional block; nothing before the rows are registered.
    void RefreshOptionalContainer() {
        if (!_initialized) return;
        size_t n = OptionalContainer->Count();
        for (size_t i = 1; i < n && OptionalContainer->Count() > 1; ++i)
            OptionalContainer->Remove(OptionalContainer->Entries()[1].Option);
        CollapseOptions();
        InitializeOptionalParameters();
    }

protected:
    static TModule& Module() { return TModule::Instance(); }
    static std::shared_ptr<TModuleConfig> ModuleConfig() { return TModule::Config(); }
    static std::string Category() { return OrvendellGames::Utilities::TypeName::Of<TModule>(); }

    virtual void InitializeRequiredParameters() {
        AddRequiredView(
            "Enabled",
            [] {
                auto config = ModuleConfig();
                return config && config->Enabled();
            },
            {}, kLowest);
        AddRequiredView("Ready", [] { return Module().Ready(); }, {}, kLowest + 1);
        AddRequiredView("State", [] { return Engine::EnumToString(Module().State().Value()); }, {}, kLowest + 2);
        AddRequiredView("FailureReason", [] { return Engine::EnumToString(Module().FailureReason()); }, {}, kLowest + 3);
        // Without a configuration the module does not start itself, so it gets the button (and
        // pressing it fails the start with InvalidConfig).
        auto config = ModuleConfig();
        if (!config || !config->AutoInitialize)
            AddRequiredButton("Initialize", [] { Module().Initialize(); }, kLowest + 4);
        AddRequiredView("InitializationDuration", [] { return Module().InitializationDuration(); }, {}, kLowest + 5);

        std::weak_ptr<TModuleDebugger> self = detail::LazyInstance<TModuleDebugger>::Weak();
        AddButton(_addOptionalContainer, "ExpandOptions", [self] {
            if (auto s = self.lock()) s->ExpandOptions();
        }, 0);
        AddButton(OptionalContainer, "CollapseOptions", [self] {
            if (auto s = self.lock()) s->CollapseOptions();
        }, 0);
        Panel().AddContainer(_addOptionalContainer);
    }
    virtual void InitializeOptionalParameters() = 0;

    // Value rows straight on the panel; an empty setter makes them read-only.
    template <class G, class T = std::decay_t<std::invoke_result_t<G&>>>
    void AddRequiredView(const std::string& name, G getter, std::type_identity_t<std::function<void(T)>> setter = {}, int sortPriority = 0) {
        Panel().AddOption(MakeView<T>(name, std::function<T()>(std::move(getter)), std::move(setter), sortPriority));
    }
    void AddRequiredButton(const std::string& name, std::function<void()> callback, int sortPriority = 0) {
        Panel().AddOption(Engine::DebugOption::Button(name, Category(), std::move(callback), sortPriority));
    }
    // Value rows in the optional block.
    template <class G, class T = std::decay_t<std::invoke_result_t<G&>>>
    void AddOptionalView(const std::string& name, G getter, std::type_identity_t<std::function<void(T)>> setter = {}, int sortPriority = 0) {
        OptionalContainer->Add(MakeView<T>(name, std::function<T()>(std::move(getter)), std::move(setter), sortPriority));
    }
    void AddOptionalButton(const std::string& name, std::function<void()> callback, int sortPriority = 0) {
        AddButton(OptionalContainer, name, std::move(callback), sortPriority);
    }
    void AddButton(const std::shared_ptr<Engine::OptionContainer>& container, const std::string& name,
                   std::function<void()> callback, int sortPriority = 0) {
        if (container) container->Add(Engine::DebugOption::Button(name, Category(), std::move(callback), sortPriority));
    }

    void ExpandOptions() {
        Panel().AddContainer(OptionalContainer);
        Panel().RemoveContainer(_addOptionalContainer);
    }
    void CollapseOptions() {
        Panel().RemoveContainer(OptionalContainer);
        Panel().AddContainer(_addOptionalContainer);
    }

private:
    static Engine::DebugPanel& Panel() { return Engine::DebugPanel::Instance(); }

    template <class T>
    static std::shared_ptr<Engine::DebugOption> MakeView(const std::string& name, std::function<T()> getter,
                                                         std::function<void(T)> setter, int sortPriority) {
        const std::string category = Category();
        if constexpr (std::is_same_v<T, bool>)
            return Engine::DebugOption::Bool(name, category, std::move(getter), std::move(setter), sortPriority);
        else if constexpr (std::is_enum_v<T>)
            return Engine::DebugOption::Enum<T>(name, category, std::move(getter), std::move(setter), sortPriority);
        else if constexpr (std::is_same_v<T, int32_t>)
            return Engine::DebugOption::Int(name, category, std::move(getter), std::move(setter), sortPriority);
        else if constexpr (std::is_same_v<T, float>)
            return Engine::DebugOption::Float(name, category, std::move(getter), std::move(setter), sortPriority);
        else if constexpr (std::is_same_v<T, double>)
            return Engine::DebugOption::Double(name, category, std::move(getter), std::move(setter), sortPriority);
        else if constexpr (std::is_same_v<T, std::string>)
            return Engine::DebugOption::Text(name, category, std::move(getter), std::move(setter), sortPriority);
        else {  // any other type is shown by its text form and, with a setter, read back from text
            std::function<bool(std::string_view)> parse;
            if (setter)
                parse = [setter](std::string_view text) {
                    T value{};
                    if (!ParseText(text, value)) return false;
                    setter(std::move(value));
                    return true;
                };
            return Engine::DebugOption::Parsed(
                name, category,
                [getter] { return getter ? OrvendellGames::Utilities::CompositeFormat::ToText(getter()) : std::string(); },
                std::move(parse), sortPriority);
        }
    }

    // Numbers in decimal (the whole text, in range); other types through their own TryParse.
    template <class T>
    static bool ParseText(std::string_view text, T& out) {
        if constexpr (std::is_arithmetic_v<T>) {
            T value{};
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size()) return false;
            if constexpr (std::is_floating_point_v<T>)
                if (!std::isfinite(value)) return false;
            out = value;
            return true;
        } else {
            static_assert(requires { { T::TryParse(text, out) } -> std::convertible_to<bool>; },
                          "a debug view of this type needs a static bool TryParse(std::string_view, T&)");
            return T::TryParse(text, out);
        }
    }

    static Engine::Routine Register(std::weak_ptr<TModuleDebugger> weak) {
        co_await Engine::WaitForSecondsRealtime(kRegistrationDelaySeconds);
        auto owner = weak.lock();
        if (!owner) co_return;
        ModuleDebugger* self = owner.get();
        self->_scheduled = false;
        if (!Engine::World::Current() || !Panel().IsInitialized()) co_return;
        self->InitializeRequiredParameters();
        self->InitializeOptionalParameters();
        self->_initialized = true;
    }

    std::shared_ptr<Engine::OptionContainer> _addOptionalContainer = std::make_shared<Engine::OptionContainer>();
    bool _initialized = false;
    bool _scheduled = false;
};

}  // namespace OrvendellGames::Tinkwell
