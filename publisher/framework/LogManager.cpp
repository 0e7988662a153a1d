/*
 * Hands out one shared logger per name from a map guarded by a mutex, and keeps the global level
 * in an atomic that is read without the lock. GetLogger and CreateLogger both run StartLocked
 * before they look at the map, so configured names normally get their fixed level before a caller
 * can claim them.
 */
#include "publisher/framework/LogManager.h"

#include <atomic>
#include <map>
#include <mutex>

#include "publisher/framework/LoggerConfig.h"

namespace OrvendellGames::Utilities {
namespace {

struct Registry {
    // Recursive: loading the configuration may itself ask for a logger.
    std::recursive_mutex mutex;
    bool started = false;
    std::map<std::string, std::shared_ptr<Logger>> loggers;
};

Registry& State() {
    static Registry r;
    return r;
}

std::atomic<uint8_t> gGlobalLevel{static_cast<uint8_t>(LogLevel::Debug)};

void StartLocked(Registry& r) {
    if (r.started) return;
    // Set before loading: a logger request made by Load on this thread re-enters through the
    // recursive mutex and must return above instead of loading again.
    r.started = true;
    auto config = LoggerConfig::Load();
    if (!config) return;
    // A name registered during Load keeps its logger, since that one may already have been handed
    // out.
    for (auto& [name, level] : config->Loggers)
        if (!r.loggers.count(name)) r.loggers.emplace(name, std::make_shared<Logger>(name, level));
}

}  // namespace

std::shared_ptr<Logger> LogManager::GetLogger(const std::string& name, Logger::LevelFunc levelFunc) {
    auto& r = State();
    std::lock_guard lock(r.mutex);
    StartLocked(r);
    auto it = r.loggers.find(name);
    if (it != r.loggers.end()) return it->second;
    auto logger = std::make_shared<Logger>(name, std::move(levelFunc));
    r.loggers.emplace(name, logger);
    return logger;
}

void LogManager::CreateLogger(const std::string& name, LogLevel level) {
    auto& r = State();
    std::lock_guard lock(r.mutex);
    StartLocked(r);
    if (!r.loggers.count(name)) r.loggers.emplace(name, std::make_shared<Logger>(name, level));
}

LogLevel LogManager::GlobalLevel() { return static_cast<LogLevel>(gGlobalLevel.load()); }

void LogManager::SetGlobalLevel(LogLevel level) { gGlobalLevel.store(static_cast<uint8_t>(level)); }

std::optional<LogMethod> LogManager::For(ILog* log, LogLevel level) {
    if (!log || !log->IsEnabled(level)) return std::nullopt;
    return LogMethod{log, level};
}

void LogManager::ResetForTests() {
    auto& r = State();
    std::lock_guard lock(r.mutex);
    // Loggers still held by callers live on through their shared pointers, but a later GetLogger
    // for the same name creates a new one.
    r.started = false;
    r.loggers.clear();
    gGlobalLevel.store(static_cast<uint8_t>(LogLevel::Debug));
    Logger::ResetForTests();
}

}  // namespace OrvendellGames::Utilities
