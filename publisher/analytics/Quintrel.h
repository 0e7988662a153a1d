#pragma once
// The analytics module: a registry of analytics services, not a dispatcher. Each back end
// registers itself at load time; once the consent gate has reported, the start starts every
// registered service in registration order and reports Initialized when every one has answered,
// whatever the answers. A caller picks one service with Service<T>() and calls it directly.
// Main thread.
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/analytics/IAnalyticsService.h"
#include "publisher/analytics/QuintrelConfig.h"
#include "publisher/analytics/QuintrelDebugger.h"
#include "publisher/framework/Prerequisite.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"

namespace OrvendellGames::QuintrelModule {

class Quintrel : public Tinkwell::Module<Quintrel, QuintrelConfig, QuintrelDebugger> {
public:
    static constexpr std::string_view kTypeName = "Quintrel";

    using ServiceList = std::vector<std::shared_ptr<IAnalyticsService>>;
    // What the start waits for first (the data-usage consent); the boot fills it. Left empty, the
    // start goes on at once.
    using ConsentGate = Tinkwell::ConsentGate;

    using Module::Initialize;
    Quintrel();
    Utilities::ILog& Logger() override { return *_logger; }

    // Appends the service unless that instance is already registered; null is refused.
    static void RegisterService(std::shared_ptr<IAnalyticsService> service);
    // The first registered service, in registration order, that is a T; null when none is (no log).
    // Callers test for null before sending.
    // Callers look a service up for every event and a cast through the contracts' virtual bases is
    // dear, so the answer is kept per T until the registrations change.
    template <class T>
    static std::shared_ptr<T> Service() {
        struct Cached {
            uint64_t Generation = 0;
            std::weak_ptr<T> Match;
        };
        static Cached cached;
        const uint64_t now = RegistrationGeneration();
        if (cached.Generation != now) cached = {now, Find<T>()};
        return cached.Match.lock();
    }
    template <class T>
    std::shared_ptr<T> GetService() const {
        return Service<T>();
    }
    // In registration order; never shrinks.
    static const ServiceList& Services();
    // Changes whenever a service registers or the registrations are reset (never 0).
    static uint64_t RegistrationGeneration();
    // Services that have answered the start; never reset.
    static int InitializedServiceCount();
    static void SetConsentGate(ConsentGate gate);

    // The short type name of a registered service, for logs and the debug rows.
    static std::string ServiceName(const IAnalyticsService& service);

protected:
    void Initialize(SetResult setResult) override;
    // Fills the framework's level-analytics seam.
    void InjectRegistrations() override;

private:
    template <class T>
    static std::shared_ptr<T> Find() {
        for (const auto& service : Services())
            if (auto match = std::dynamic_pointer_cast<T>(service)) return match;
        return nullptr;
    }
    void StartServices();
    void OnServiceReady(size_t index, const std::string& name, Tinkwell::InitializationResult result);

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _setResultCallback;
    size_t _serviceCount = 0;
    std::vector<bool> _answered;
    size_t _answerCount = 0;
};

}  // namespace OrvendellGames::QuintrelModule
