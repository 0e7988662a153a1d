#include "publisher/framework/DateTimeUtility.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/LoadHooks.h"
#include "engine/core/World.h"
#include "publisher/framework/BackgroundWork.h"
#include "publisher/framework/LogManager.h"

namespace OrvendellGames::Tinkwell::Utilities {

namespace {

std::mutex settingsMutex;
Platform::Net::SntpSettings settings;

// Real time since start-up; the engine clock is safe to read from any thread.
int64_t RealNanos() {
    Engine::World* world = Engine::World::Current();
    return world ? world->GetClock().RealNanos() : 0;
}

Engine::DateTime DeviceUtcNow() {
    Engine::World* world = Engine::World::Current();
    return world ? world->GetClock().UtcNow() : Engine::DateTime{Engine::DateTime::UnixEpochTicks, Engine::DateTimeKind::Utc};
}

}  // namespace

Engine::DateTime DateTimeUtility::UtcNow() {
    if (!Synced()) return DeviceUtcNow();
    const int64_t elapsedNanos = RealNanos() - _timeStampAtStartupNanos.load(std::memory_order_relaxed);
    return Engine::DateTime{_ntpTicks.load(std::memory_order_relaxed) + elapsedNanos / 100, Engine::DateTimeKind::Utc};
}

void DateTimeUtility::RegisterHooks() {
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeAnything, "DateTimeUtility.Start", [] { Start(); });
}

void DateTimeUtility::Start() {
    // Stamped before the server is contacted: the clock runs ahead by the lookup and exchange.
    _timeStampAtStartupNanos.store(RealNanos(), std::memory_order_relaxed);
    Platform::Net::SntpSettings server;
    {
        std::lock_guard lock(settingsMutex);
        server = settings;
    }
    const uint64_t generation = _generation.load();
    std::function<void(bool)> completed = SyncCompleted;
    // Taken here: a first lookup may read the logging configuration, which is main-thread work.
    auto logger = ::OrvendellGames::Utilities::LogManager::GetLogger("DateTimeUtility");
    // A joinable job: the world's end waits for it, so it never runs on into freed state.
    BackgroundWork::Run([server = std::move(server), generation, completed = std::move(completed),
                         logger = std::move(logger)] {
        const Platform::Net::SntpResult result = Platform::Net::SntpClient(server).Query();
        if (generation != _generation.load()) return;
        if (result.Success) {
            // The server's transmit time in whole milliseconds, as the stamp is read.
            const int64_t ticks = result.UtcTime.Ticks - result.UtcTime.Ticks % Engine::TimeSpan::TicksPerMillisecond;
            _ntpTicks.store(ticks, std::memory_order_relaxed);
            _synced.store(true, std::memory_order_release);
        } else {
            logger->Error("Failed to get NTP time.", std::make_exception_ptr(std::runtime_error(result.Error)));
        }
        if (completed) completed(Synced());
    });
}

void DateTimeUtility::SetServer(Platform::Net::SntpSettings value) {
    std::lock_guard lock(settingsMutex);
    settings = std::move(value);
}

void DateTimeUtility::ResetForTests() {
    ++_generation;
    _synced.store(false);
    _ntpTicks.store(0);
    _timeStampAtStartupNanos.store(0);
    SyncCompleted = nullptr;
    SetServer({});
}

}  // namespace OrvendellGames::Tinkwell::Utilities
