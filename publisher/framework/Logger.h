#pragma once
// A named logger: the name is the tag of every line it writes to the engine log. A line is written
// when the global level and the logger's own level both admit it.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "publisher/framework/ILog.h"

namespace OrvendellGames::Utilities {

class Logger : public ILog {
public:
    using LevelFunc = std::function<LogLevel()>;

    // Without a level source the logger follows LogManager's global level.
    explicit Logger(std::string name, LevelFunc levelFunc = nullptr);
    Logger(std::string name, LogLevel level);

    const std::string Name;
    const LevelFunc LevelSource;

    // The application's bundle identifier, read from the engine on first use.
    static std::string ApplicationIdentifier();
    static void ResetForTests();

    LogLevel Level() const override;
    bool IsEnabled(LogLevel level) const override;
    void Write(LogLevel level, const LogText& message, std::exception_ptr exception) override;
    void WriteFormat(LogLevel level, std::string_view format, const FormatArgs& args) override;

    // With an engine object as context for the engine log.
    void Write(LogLevel level, const LogText& message, std::exception_ptr exception, const Engine::Object* context);
    void WriteFormat(LogLevel level, const Engine::Object* context, std::string_view format, const FormatArgs& args);

    using ILog::Debug;
    using ILog::DebugFormat;
    using ILog::Error;
    using ILog::ErrorFormat;
    using ILog::Fatal;
    using ILog::FatalFormat;
    using ILog::Info;
    using ILog::InfoFormat;
    using ILog::Warn;
    using ILog::WarnFormat;

#define PQ_LOGGER_CONTEXT_LEVEL(Name)                                                               \
    void Name(const LogText& message, const Engine::Object* context) {                              \
        Write(LogLevel::Name, message, nullptr, context);                                           \
    }                                                                                               \
    void Name(const LogText& message, std::exception_ptr exception, const Engine::Object* context) { \
        Write(LogLevel::Name, message, exception, context);                                         \
    }                                                                                               \
    void Name##Format(const Engine::Object* context, std::string_view format, const FormatArgs& values) { \
        WriteFormat(LogLevel::Name, context, format, values);                                       \
    }                                                                                               \
    template <class... A>                                                                           \
    void Name##Format(const Engine::Object* context, std::string_view format, const A&... values) { \
        if (IsEnabled(LogLevel::Name))                                                              \
            WriteFormat(LogLevel::Name, context, format, CompositeFormat::Args(values...));         \
    }
    PQ_LOGGER_CONTEXT_LEVEL(Debug)
    PQ_LOGGER_CONTEXT_LEVEL(Info)
    PQ_LOGGER_CONTEXT_LEVEL(Warn)
    PQ_LOGGER_CONTEXT_LEVEL(Error)
    PQ_LOGGER_CONTEXT_LEVEL(Fatal)
#undef PQ_LOGGER_CONTEXT_LEVEL

private:
    void Emit(LogLevel level, const std::string& text, bool formatted, std::exception_ptr exception,
              const Engine::Object* context);
};

}  // namespace OrvendellGames::Utilities
