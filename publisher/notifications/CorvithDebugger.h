#pragma once
// The notification module's rows in the debug panel: the common ones and three buttons that log
// the stored list, check each stored id on the device, and cancel everything scheduled.
#include "publisher/framework/ModuleDebugger.h"
#include "publisher/notifications/CorvithConfig.h"

namespace OrvendellGames::CorvithModule {

class Corvith;

class CorvithDebugger : public Tinkwell::ModuleDebugger<CorvithDebugger, Corvith, CorvithConfig> {
public:
    // What the buttons do.
    static void LogScheduledNotifications();
    static void ValidateNotifications();

protected:
    void InitializeOptionalParameters() override;
};

}  // namespace OrvendellGames::CorvithModule
