#pragma once
// The logging contract every module, service and bridge exposes as its Logger.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/LogLevel.h"

namespace OrvendellGames::Utilities {

// A message's text: strings as they are, an absent C string as no text, other values by their
// text form.
class LogText {
public:
    LogText() = default;
    LogText(const char* text) : _text(text ? text : "") {}
    LogText(std::string_view text) : _text(text) {}
    LogText(const std::string& text) : _text(text) {}
    template <class T>
        requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
    LogText(T value) : _text(CompositeFormat::ToText(value)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

class ILog {
public:
    virtual ~ILog() = default;

    virtual LogLevel Level() const = 0;
    // Whether a message of this level passes both gates now.
    virtual bool IsEnabled(LogLevel level) const = 0;
    // One message; an exception, when given, is written right after it.
    virtual void Write(LogLevel level, const LogText& message, std::exception_ptr exception) = 0;
    // The format filled with its arguments, built only when the level is enabled.
    virtual void WriteFormat(LogLevel level, std::string_view format, const FormatArgs& args) = 0;

    bool IsDebugEnabled() const { return IsEnabled(LogLevel::Debug); }
    bool IsInfoEnabled() const { return IsEnabled(LogLevel::Info); }
    bool IsWarnEnabled() const { return IsEnabled(LogLevel::Warn); }
    bool IsErrorEnabled() const { return IsEnabled(LogLevel::Error); }
    bool IsFatalEnabled() const { return IsEnabled(LogLevel::Fatal); }

#define PQ_ILOG_LEVEL(Name)                                                                         \
    void Name(const LogText& message) { Write(LogLevel::Name, message, nullptr); }                  \
    void Name(const LogText& message, std::exception_ptr exception) {                               \
        Write(LogLevel::Name, message, exception);                                                  \
    }                                                                                               \
    void Name##Format(std::string_view format, const FormatArgs& args) {                            \
        WriteFormat(LogLevel::Name, format, args);                                                  \
    }                                                                                               \
    template <class... A>                                                                           \
    void Name##Format(std::string_view format, const A&... args) {                                  \
        if (IsEnabled(LogLevel::Name)) WriteFormat(LogLevel::Name, format, CompositeFormat::Args(args...)); \
    }
    PQ_ILOG_LEVEL(Debug)
    PQ_ILOG_LEVEL(Info)
    PQ_ILOG_LEVEL(Warn)
    PQ_ILOG_LEVEL(Error)
    PQ_ILOG_LEVEL(Fatal)
#undef PQ_ILOG_LEVEL
};

}  // namespace OrvendellGames::Utilities
