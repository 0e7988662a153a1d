#pragma once
// The result of a passed level gate: one log and the level to write at.
#include <exception>
#include <string_view>

#include "engine/core/Object.h"
#include "publisher/framework/ILog.h"

namespace OrvendellGames::Utilities {

struct LogMethod {
    ILog* log = nullptr;
    LogLevel logType = LogLevel::Off;

    void Call(const LogText& message) const;
    void Call(const LogText& message, std::exception_ptr exception) const;
    void CallFormat(std::string_view format, const FormatArgs& args) const;
    // The context forms act only on a Logger; for any other ILog they do nothing.
    void Call(const Engine::Object* context, const LogText& message) const;
    void Call(const Engine::Object* context, const LogText& message, std::exception_ptr exception) const;
    void CallFormat(const Engine::Object* context, std::string_view format, const FormatArgs& args) const;

    template <class... A>
    void CallFormat(std::string_view format, const A&... args) const {
        if (Valid()) CallFormat(format, CompositeFormat::Args(args...));
    }

private:
    bool Valid() const;
};

}  // namespace OrvendellGames::Utilities
