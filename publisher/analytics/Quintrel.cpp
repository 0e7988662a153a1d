/*
 * Keeps the process-wide list of analytics services and runs the module's start. Services join the
 * list through RegisterService; Initialize waits for the consent gate, then StartServices starts a
 * snapshot of the list, and each answer arrives in OnServiceReady, which reports the module's
 * result once the last one is in. The registry is static and shared, while the answer bookkeeping
 * belongs to the module instance. A generation number ties the two halves of a lookup together: it
 * moves when the list changes, so a cached Service<T>() answer is searched for again.
 */
#include "publisher/analytics/Quintrel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <typeinfo>

#include "engine/core/Reflect.h"
#include "publisher/analytics/QuintrelLevelAnalytics.h"
#include "publisher/framework/Extensions.h"
#include "publisher/framework/LevelUtility.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::QuintrelModule {

namespace {
using Tinkwell::FailureReason;
using Tinkwell::InitializationResult;

// Never 0, so a lookup cached before any registration is stale.
std::atomic<uint64_t> gGeneration{1};

struct Registry {
    Quintrel::ServiceList services;
    Quintrel::ConsentGate gate;
    int initializedServiceCount = 0;
    bool servicesStarted = false;
};

// The first call also adds the reset hook. A reset puts an empty registry in place and moves the
// generation on, since lookups cached before it would otherwise still count as current.
Registry& Statics() {
    static Registry registry;
    static const bool registered = (Tinkwell::ResetRegistry::Add([] {
                                        registry = Registry{};
                                        ++gGeneration;
                                    }),
                                    true);
    (void)registered;
    return registry;
}

std::weak_ptr<Quintrel> WeakSelf() { return Tinkwell::detail::LazyInstance<Quintrel>::Weak(); }
}  // namespace

Quintrel::Quintrel() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) {}

// typeid on a reference to a polymorphic object gives its dynamic type, so the name is that of the
// concrete service and not of the interface.
std::string Quintrel::ServiceName(const IAnalyticsService& service) {
    return Utilities::TypeName::Of(typeid(service));
}

void Quintrel::RegisterService(std::shared_ptr<IAnalyticsService> service) {
    Quintrel& self = Instance();
    if (!service) {
        self.Logger().Error("A null service cannot be registered to Quintrel");
        return;
    }
    auto& services = Statics().services;
    // Compared by pointer: two instances of one class both get in, and a lookup finds the earlier
    // one. A duplicate leaves before the generation moves, so cached lookups stay valid.
    if (std::find(services.begin(), services.end(), service) != services.end()) {
        self.Logger().Warn(ServiceName(*service) + " is already added to Quintrel");
        return;
    }
    services.push_back(service);
    ++gGeneration;
    self.Logger().Debug(ServiceName(*service) + " is registered to Quintrel");
    if (Statics().servicesStarted)
        self.Logger().Warn(ServiceName(*service) +
                           " is registered after Quintrel started its services; it is not started by Quintrel");
}

const Quintrel::ServiceList& Quintrel::Services() { return Statics().services; }

uint64_t Quintrel::RegistrationGeneration() {
    // Called for its side effect: the reset hook must be in place before a caller caches anything
    // against this number.
    Statics();
    return gGeneration.load(std::memory_order_relaxed);
}

int Quintrel::InitializedServiceCount() { return Statics().initializedServiceCount; }

void Quintrel::SetConsentGate(ConsentGate gate) { Statics().gate = std::move(gate); }

void Quintrel::InjectRegistrations() {
    GameUtilities::Utilities::LevelUtility::SetAnalytics(std::make_shared<QuintrelLevelAnalytics>());
}

void Quintrel::Initialize(SetResult setResult) {
    // Stored before the wait, because an empty gate goes on at once and StartServices needs the
    // callback then.
    _setResultCallback = std::move(setResult);
    std::weak_ptr<Quintrel> weak = WeakSelf();
    Statics().gate.Await(Logger(), "Quintrel", [weak] {
        if (auto self = weak.lock()) self->StartServices();
    });
}

void Quintrel::StartServices() {
    // The list as it is now: a service registered during the start is not waited for.
    const ServiceList services = Services();
    if (services.empty()) {
        Logger().Error("There is no service registered!");
        SetFailureReason(FailureReason::NoService);
        if (_setResultCallback) _setResultCallback(InitializationResult::FailedToInitialize);
        return;
    }
    // From here on RegisterService warns about latecomers. The counters below are set before the
    // loop because a service may answer from within its WhenReady call.
    Statics().servicesStarted = true;
    _serviceCount = services.size();
    _answered.assign(services.size(), false);
    _answerCount = 0;
    std::weak_ptr<Quintrel> weak = WeakSelf();
    for (size_t i = 0; i < services.size(); ++i) {
        const auto& service = services[i];
        const std::string name = ServiceName(*service);
        Logger().Info("Initializing " + name);
        try {
            service->Initialize();
            service->WhenReady([weak, i, name](InitializationResult result) {
                if (auto self = weak.lock()) self->OnServiceReady(i, name, result);
            });
        } catch (...) {
            // A service that cannot start still counts as answered, as a failed one does.
            Utilities::Extensions::Log(std::current_exception(), name + " could not be started");
            // If the service had already answered before the throw, its slot is taken and this
            // call changes nothing.
            OnServiceReady(i, name, InitializationResult::FailedToInitialize);
        }
    }
}

void Quintrel::OnServiceReady(size_t index, const std::string& name, InitializationResult result) {
    // A service that answers twice counts once.
    if (index >= _answered.size() || _answered[index]) return;
    _answered[index] = true;
    ++_answerCount;
    // This total lives in the registry and serves the log and InitializedServiceCount; completion
    // is judged by the instance's own _answerCount. With two services, a failed first answer logs
    // 1 / 2, the second logs 2 / 2 and Initialized is reported.
    const int count = ++Statics().initializedServiceCount;
    Logger().InfoFormat("Service {0} / {1}: \"{2}\" initialization result: {3}", count, _serviceCount, name,
                        Engine::EnumToString(result));
    if (_answerCount == _serviceCount && _setResultCallback) _setResultCallback(InitializationResult::Initialized);
}

void QuintrelDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    for (const auto& service : Quintrel::Services()) {
        // Held weakly so that a debug row does not keep a service alive; a service that is gone
        // shows as not ready.
        std::weak_ptr<IAnalyticsService> weak = service;
        AddRequiredView(Quintrel::ServiceName(*service), [weak] {
            auto s = weak.lock();
            return s && s->Ready();
        }, {}, kLowest + 5);
    }
}

// The module has no optional rows.
void QuintrelDebugger::InitializeOptionalParameters() {}

}  // namespace OrvendellGames::QuintrelModule
