#include "publisher/notifications/CorvithRegistration.h"

#include "publisher/analytics/IDeviceTokenSource.h"
#include "publisher/notifications/Corvith.h"

namespace OrvendellGames::CorvithModule {

namespace {

// The attribution service reads the push token through this, after the module's start.
class CorvithDeviceTokenSource final : public QuintrelModule::IDeviceTokenSource {
public:
    void WhenInitialized(std::function<void()> callback) override {
        Corvith::Instance().WhenInitialized(std::move(callback));
    }
    std::string DeviceToken() const override { return Corvith::DeviceToken(); }
};

}  // namespace

void RegisterCorvith() {
    QuintrelModule::DeviceTokenSource::Set(std::make_shared<CorvithDeviceTokenSource>());
    Corvith::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::CorvithModule
