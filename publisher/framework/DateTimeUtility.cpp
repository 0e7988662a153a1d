#include "publisher/framework/DateTimeUtility.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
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

// The query threads of one world (or of the process, when none exists): their owner's end asks
// them to stop, which cuts a pending query short, and joins them.
class SyncQueries final : public Engine::WorldService {
public:
    SyncQueries() = default;
    explicit SyncQueries(Engine::World&) {}
    ~SyncQueries() override {
        std::lock_guard lock(_mutex);
        for (auto& thread : _threads) thread.request_stop();
        _threads.clear();  // joins
    }

    static void Run(std::function<void(std::stop_token)> job) {
        if (Engine::World* world = Engine::World::Current()) {
            world->Service<SyncQueries>().Start(std::move(job));
            return;
        }
        static SyncQueries processQueries;
        processQueries.Start(std::move(job));
    }

private:
    void Start(std::function<void(std::stop_token)> job) {
        std::lock_guard lock(_mutex);
        _threads.emplace_back([job = std::move(job)](std::stop_token stop) {
            try {
                job(stop);
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("DateTimeUtility: the sync threw: ") + e.what());
            }
        });
    }

    std::mutex _mutex;
    std::vector<std::jthread> _threads;
};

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
    // Made here, so that a capped time-out is warned about on the main thread.
    Platform::Net::SntpClient client(std::move(server));
    const uint64_t generation = _generation.load();
    // Taken here: a first lookup may read the logging configuration, which is main-thread work.
    auto logger = ::OrvendellGames::Utilities::LogManager::GetLogger("DateTimeUtility");
    SyncQueries::Run([client = std::move(client), generation, logger = std::move(logger)](std::stop_token stop) {
        const Platform::Net::SntpResult result = client.Query(stop);
        if (result.Cancelled || generation != _generation.load()) return;
        if (result.Success) {
            // The server's transmit time in whole milliseconds, as the stamp is read.
            const int64_t ticks = result.UtcTime.Ticks - result.UtcTime.Ticks % Engine::TimeSpan::TicksPerMillisecond;
            _ntpTicks.store(ticks, std::memory_order_relaxed);
            _synced.store(true, std::memory_order_release);
        } else {
            logger->Error("Failed to get NTP time.", std::make_exception_ptr(std::runtime_error(result.Error)));
        }
        SyncCompleted(Synced());
    });
}

DateTimeUtility::Callback& DateTimeUtility::Callback::operator=(std::function<void(bool)> fn) {
    std::lock_guard lock(_mutex);
    _fn = std::move(fn);
    return *this;
}

DateTimeUtility::Callback::operator bool() const {
    std::lock_guard lock(_mutex);
    return static_cast<bool>(_fn);
}

void DateTimeUtility::Callback::operator()(bool value) const {
    std::function<void(bool)> fn;
    {
        std::lock_guard lock(_mutex);
        fn = _fn;
    }
    if (fn) fn(value);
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
