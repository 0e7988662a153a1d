#include "app/boot/StartupTrace.h"

#include "engine/core/Reflect.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/startup/Vigrel.h"

namespace App {

std::string StartupTrace::Text() {
    using OrvendellGames::Tinkwell::InitializationResult;
    using OrvendellGames::Utilities::CompositeFormat;
    using OrvendellGames::VigrelModule::Vigrel;
    std::string text = "packages:\n";
    for (const Vigrel::Package& package : Vigrel::InstalledPackages()) {
        text += "  " + package.Name + ": ";
        auto handler = package.Handler.lock();
        // A package whose handler is gone, or was never set, reads as not started.
        const InitializationResult state = handler ? handler->State().Value() : InitializationResult::NotInitialized;
        if (state == InitializationResult::NotInitialized) {
            text += "not started\n";
        } else if (state == InitializationResult::Initializing) {
            text += "still initializing\n";
        } else {
            // The handler is not null here, since a null one was given NotInitialized above; the
            // dereferences below rely on that.
            text += std::string(Engine::EnumToString(state));
            if (state == InitializationResult::FailedToInitialize)
                text += " (" + std::string(Engine::EnumToString(handler->FailureReason())) + ")";
            text += " in " + CompositeFormat::ToText(handler->InitializationDuration()) + " s\n";
        }
    }
    text += "start-up events:\n";
    // Keeps recorded lines holding the marker anywhere in them, in recorded order; other events
    // are left out.
    for (const std::string& line : Platform::Sdk::FirebaseAnalytics::Instance().TraceLines())
        if (line.find("OVSDK_") != std::string::npos) text += "  " + line + "\n";
    return text;
}

}  // namespace App
