#pragma once
// Convenience logging: pick a logger, pass the level gate through LogManager, then write.
//   Extensions::Warn(this, "text")             logger named after this type (or this object's name)
//   Extensions::Info(log, context, "text")     a given log, with an engine object as context
//   Extensions::Log(exception, "text")         Fatal, with the exception
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::Utilities {

class Extensions {
public:
#define PQ_EXTENSIONS_LEVEL(Name)                                                                   \
    /* on any object, or on an engine object (its name, and itself as context) */                  \
    template <class S>                                                                              \
    static void Name(const S& source, const LogText& message) {                                     \
        Run(LoggerOf(source).get(), LogLevel::Name, ContextOf(source), message);                    \
    }                                                                                               \
    /* on any object or engine object, with a context */                                           \
    template <class S>                                                                              \
    static void Name(const S& source, const Engine::Object* context, const LogText& message) {      \
        Run(LoggerOf(source).get(), LogLevel::Name, context, message, nullptr, true);               \
    }                                                                                               \
    /* on an ILog, with a context; no log does nothing */                                          \
    static void Name(ILog* log, const Engine::Object* context, const LogText& message) {            \
        Run(log, LogLevel::Name, context, message, nullptr, true);                                  \
    }                                                                                               \
    template <class L>                                                                              \
    static void Name(const std::shared_ptr<L>& log, const Engine::Object* context, const LogText& message) { \
        Run(log.get(), LogLevel::Name, context, message, nullptr, true);                            \
    }                                                                                               \
    template <class S, class... A>                                                                  \
    static void Name##Format(const S& source, std::string_view format, const A&... args) {          \
        RunFormat(LoggerOf(source).get(), LogLevel::Name, ContextOf(source), false, format,          \
                  CompositeFormat::Args(args...));                                                  \
    }                                                                                               \
    template <class S, class... A>                                                                  \
    static void Name##Format(const S& source, const Engine::Object* context, std::string_view format, \
                             const A&... args) {                                                    \
        RunFormat(LoggerOf(source).get(), LogLevel::Name, context, true, format, CompositeFormat::Args(args...)); \
    }                                                                                               \
    template <class... A>                                                                           \
    static void Name##Format(ILog* log, const Engine::Object* context, std::string_view format, const A&... args) { \
        RunFormat(log, LogLevel::Name, context, true, format, CompositeFormat::Args(args...));      \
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
    template <class S>
    static constexpr bool IsEngineObject =
        std::is_pointer_v<S> && std::is_base_of_v<Engine::Object, std::remove_cv_t<std::remove_pointer_t<S>>>;

    template <class S>
    static std::shared_ptr<Logger> LoggerOf(const S& source) {
        if constexpr (IsEngineObject<S>)
            return source ? LogManager::GetLogger(source->name) : nullptr;
        else if constexpr (std::is_pointer_v<S>)
            return LogManager::GetLogger(TypeName::Of<std::remove_cv_t<std::remove_pointer_t<S>>>());
        else
            return LogManager::GetLogger(TypeName::Of<S>());
    }
    template <class S>
    static const Engine::Object* ContextOf(const S& source) {
        if constexpr (IsEngineObject<S>)
            return source;
        else
            return nullptr;
    }

    static void Run(ILog* log, LogLevel level, const Engine::Object* context, const LogText& message,
                    std::exception_ptr exception = nullptr, bool withContext = false);
    static void RunFormat(ILog* log, LogLevel level, const Engine::Object* context, bool withContext,
                          std::string_view format, const FormatArgs& args);
};

}  // namespace OrvendellGames::Utilities
