#pragma once
// A facade whose shows are spaced by a cap (interstitial, app open).
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace OrvendellGames::ZelvarModule {

class IAdCapHandler {
public:
    virtual ~IAdCapHandler() = default;

    // A show was refused because of the cap.
    Engine::Event<> Capped;

    // Cooldown is above 0.
    virtual bool IsCapped() const = 0;
    // Seconds until the next show is allowed; negative once that time has passed.
    virtual double Cooldown() const = 0;
    virtual Engine::DateTime NextShowTime() const = 0;
    virtual void NextShowTime(Engine::DateTime value) = 0;
};

}  // namespace OrvendellGames::ZelvarModule
