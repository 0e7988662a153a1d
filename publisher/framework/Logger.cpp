/*
 * Turns a level, a message and an optional exception into engine log lines. The writes without a
 * context forward to those with one, which check IsEnabled before any formatting and then share
 * Emit. A logger's own level comes from LevelSource, asked at each check, so a logger that follows
 * the global level notices later changes. The application identifier is read once and cached for
 * all loggers under a mutex.
 */
#include "publisher/framework/Logger.h"

#include <mutex>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "publisher/framework/LogManager.h"

namespace OrvendellGames::Utilities {
namespace {

std::mutex gIdentifierMutex;
std::optional<std::string> gIdentifier;

Engine::LogType SeverityOf(LogLevel level) {
    switch (level) {
        case LogLevel::Warn: return Engine::LogType::Warning;
        case LogLevel::Error:
        case LogLevel::Fatal: return Engine::LogType::Error;
        default: return Engine::LogType::Log;
    }
}

bool Writable(LogLevel level) { return static_cast<uint8_t>(level) < static_cast<uint8_t>(LogLevel::Off); }

}  // namespace

Logger::Logger(std::string name, LevelFunc levelFunc)
    : Name(std::move(name)), LevelSource(levelFunc ? std::move(levelFunc) : LevelFunc([] { return LogManager::GlobalLevel(); })) {}

Logger::Logger(std::string name, LogLevel level) : Name(std::move(name)), LevelSource([level] { return level; }) {}

std::string Logger::ApplicationIdentifier() {
    std::lock_guard lock(gIdentifierMutex);
    if (!gIdentifier) gIdentifier = Engine::Application::identifier;
    return *gIdentifier;
}

void Logger::ResetForTests() {
    std::lock_guard lock(gIdentifierMutex);
    gIdentifier.reset();
}

LogLevel Logger::Level() const { return LevelSource(); }

bool Logger::IsEnabled(LogLevel level) const {
    // Off (5) would otherwise pass the comparison below, as no threshold is higher.
    if (!Writable(level)) return false;
    // Both thresholds must admit the level: with the global level at Warn (2) and this logger at
    // Debug (0), Info (1) is refused and Error (3) passes.
    return LogManager::GlobalLevel() <= level && Level() <= level;
}

void Logger::Write(LogLevel level, const LogText& message, std::exception_ptr exception) {
    Write(level, message, exception, nullptr);
}

void Logger::WriteFormat(LogLevel level, std::string_view format, const FormatArgs& args) {
    WriteFormat(level, nullptr, format, args);
}

void Logger::Write(LogLevel level, const LogText& message, std::exception_ptr exception, const Engine::Object* context) {
    if (!IsEnabled(level)) return;
    Emit(level, message.Text(), false, exception, context);
}

void Logger::WriteFormat(LogLevel level, const Engine::Object* context, std::string_view format, const FormatArgs& args) {
    if (!IsEnabled(level)) return;
    Emit(level, CompositeFormat::Format(format, args), true, nullptr, context);
}

void Logger::Emit(LogLevel level, const std::string& text, bool formatted, std::exception_ptr exception,
                  const Engine::Object* context) {
    std::string line;
    // Fatal and Error reach the engine with the same severity, so this prefix is what tells them
    // apart.
    if (level == LogLevel::Fatal) line += "[!] ";
    line += text;
    line += "\n[" + ApplicationIdentifier() + "]";
    if (formatted) line += ' ';
    Engine::Log::Write(SeverityOf(level), Name, line, context);
    // The exception goes out as a second entry, as an Error whatever the message's level, and
    // without the context object.
    if (exception) Engine::Log::Write(Engine::LogType::Error, Name, CompositeFormat::ExceptionText(exception));
}

}  // namespace OrvendellGames::Utilities
