/*
 * Writes messages through the log and level it carries. The plain forms use the ILog interface;
 * the context forms need overloads that Logger adds, so they cast to it first. A default LogMethod
 * has no log and writes nothing.
 */
#include "publisher/framework/LogMethod.h"

#include "publisher/framework/Logger.h"

namespace OrvendellGames::Utilities {

// Levels below Off (5) can be written: Fatal (4) passes, Off itself does not. The null check comes
// first, so the callers may use log freely afterwards.
bool LogMethod::Valid() const { return log && static_cast<uint8_t>(logType) < static_cast<uint8_t>(LogLevel::Off); }

void LogMethod::Call(const LogText& message) const {
    if (Valid()) log->Write(logType, message, nullptr);
}

void LogMethod::Call(const LogText& message, std::exception_ptr exception) const {
    if (Valid()) log->Write(logType, message, exception);
}

void LogMethod::CallFormat(std::string_view format, const FormatArgs& args) const {
    if (Valid()) log->WriteFormat(logType, format, args);
}

void LogMethod::Call(const Engine::Object* context, const LogText& message) const {
    Call(context, message, nullptr);
}

void LogMethod::Call(const Engine::Object* context, const LogText& message, std::exception_ptr exception) const {
    if (!Valid()) return;
    if (auto* logger = dynamic_cast<Logger*>(log)) logger->Write(logType, message, exception, context);
}

void LogMethod::CallFormat(const Engine::Object* context, std::string_view format, const FormatArgs& args) const {
    if (!Valid()) return;
    if (auto* logger = dynamic_cast<Logger*>(log)) logger->WriteFormat(logType, context, format, args);
}

}  // namespace OrvendellGames::Utilities
