#pragma once
// The forced-update check: after remote configuration has reported, the installed version is
// compared with the remote minimumVersion. No update needed (or a version that does not parse):
// Initialized at once. Older: the update popup opens; an optional one reports Initialized when the
// player skips it, a forced one never reports, so start-up stays behind it. Main thread.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "publisher/forcedupdate/BrakkonConfig.h"
#include "publisher/forcedupdate/BrakkonDebugger.h"
#include "publisher/framework/IUserResponseHandler.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"

namespace OrvendellGames::BrakkonModule {

class Brakkon : public Tinkwell::Module<Brakkon, BrakkonConfig, BrakkonDebugger>, public Tinkwell::IUserResponseHandler {
public:
    static constexpr std::string_view kTypeName = "Brakkon";

    using Module::Initialize;
    Brakkon();
    Utilities::ILog& Logger() override { return *_logger; }

    // Seconds the optional popup stayed open.
    double UserResponseDuration() const override { return _userResponseDuration; }
    void UserResponseDuration(double seconds) { _userResponseDuration = seconds; }

    // Whether the minimum asks for an update of the installed version: both parse and the minimum
    // is greater.
    static bool IsUpdateRequired(std::string_view installed, std::string_view minimum);

protected:
    void Initialize(SetResult setResult) override;
    void InjectRegistrations() override;

private:
    void CheckVersion();
    void OnUpdateRequiredPopupClosed();
    void Report(Tinkwell::InitializationResult result);

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _setResult;
    Engine::DateTime _userResponseStart;
    Engine::EventToken _closedToken;
    double _userResponseDuration = 0;
};

}  // namespace OrvendellGames::BrakkonModule
