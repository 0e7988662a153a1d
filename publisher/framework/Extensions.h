#pragma once
// Convenience logging: pick a logger, pass the level gate through LogManager, then write.
//   Extensions::Warn(this, "text")             logger named after this object's run-time type (or its name)
//   Extensions::Info(log, context, "text")     a given log, with an engine object as context
//   Extensions::Log(exception, "text")         Fatal, with the exception
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::Utilities {

class Extensions {
public:
    // The source may be a log (reference, pointer or shared pointer; an absent one writes nothing),
    // an engine object (the logger of its name, itself as context when none is given) or any other
    // object (the logger of its short type name).
#define PQ_EXTENSIONS_LEVEL(Name)                                                                   \
    template <class S>                                                                              \
    static void Name(S&& source, const LogText& message) {                                          \
        Target t = TargetOf(source);                                                                \
        Run(t.log, LogLevel::Name, t.context, message);                                             \
    }                                                                                               \
    template <class S>                                                                              \
    static void Name(S&& source, const Engine::Object* context, const LogText& message) {           \
        Target t = TargetOf(source);                                                                \
        Run(t.log, LogLevel::Name, context, message, nullptr, true);                                \
    }                                                                                               \
    template <class S, class... A>                                                                  \
    static void Name##Format(S&& source, std::string_view format, const A&... args) {               \
        Target t = TargetOf(source);                                                                \
        RunFormat(t.log, LogLevel::Name, t.context, false, format, CompositeFormat::Args(args...)); \
    }                                                                                               \
    template <class S, class... A>                                                                  \
    static void Name##Format(S&& source, const Engine::Object* context, std::string_view format,    \
                             const A&... args) {                                                    \
        Target t = TargetOf(source);                                                                \
        RunFormat(t.log, LogLevel::Name, context, true, format, CompositeFormat::Args(args...));    \
    }
    PQ_EXTENSIONS_LEVEL(Debug)
    PQ_EXTENSIONS_LEVEL(Info)
    PQ_EXTENSIONS_LEVEL(Warn)
    PQ_EXTENSIONS_LEVEL(Error)
    PQ_EXTENSIONS_LEVEL(Fatal)
#undef PQ_EXTENSIONS_LEVEL

    // Fatal with the exception, on the logger named after the exception's type (a C++ exception
    // carries no source; "Exception" for a non-standard one). No exception does nothing.
    static void Log(std::exception_ptr exception, const LogText& message);
    // Fatal with the exception, on the logger named after the context object.
    static void Log(std::exception_ptr exception, const LogText& message, const Engine::Object* context);

private:
    struct Target {
        std::shared_ptr<Logger> keep;  // holds a logger found by name for the call
        ILog* log = nullptr;
        const Engine::Object* context = nullptr;  // the source itself when it is an engine object
    };

    template <class P>
    static Target TargetOfPointer(P* source) {
        using U = std::remove_cv_t<P>;
        Target t;
        if constexpr (std::is_base_of_v<ILog, U>) {
            t.log = source;
        } else if constexpr (std::is_base_of_v<Engine::Object, U>) {
            if (!source) return t;
            t.keep = LogManager::GetLogger(source->name);
            t.log = t.keep.get();
            t.context = source;
        } else {
            t.keep = LogManager::GetLogger(RuntimeTypeName(source));
            t.log = t.keep.get();
        }
        return t;
    }
    // The short name of what the source is at run time: a derived object passed as its base is
    // named after the derived type; the static type's own name when they are the same.
    template <class U>
    static std::string RuntimeTypeName(U* source) {
        if constexpr (std::is_polymorphic_v<U>)
            if (source && typeid(*source) != typeid(U)) return TypeName::Of(typeid(*source));
        return TypeName::Of<U>();
    }
    template <class S>
    static Target TargetOf(S& source) {
        using U = std::remove_cv_t<S>;
        if constexpr (std::is_null_pointer_v<U>)
            return {};
        else if constexpr (std::is_pointer_v<U>)
            return TargetOfPointer(source);
        else if constexpr (requires { typename U::element_type; source.get(); })
            return TargetOfPointer(source.get());
        else
            return TargetOfPointer(&source);
    }

    static void Run(ILog* log, LogLevel level, const Engine::Object* context, const LogText& message,
                    std::exception_ptr exception = nullptr, bool withContext = false);
    static void RunFormat(ILog* log, LogLevel level, const Engine::Object* context, bool withContext,
                          std::string_view format, const FormatArgs& args);
};

}  // namespace OrvendellGames::Utilities
