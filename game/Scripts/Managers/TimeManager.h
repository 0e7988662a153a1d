#pragma once
// Play time and the time since the first launch, both kept in the player's settings
// (PlayTimeSecond, InitialDate). Once the hub has initialized it, the manager counts every frame
// of the scene into the play time itself and, on the first launch, records its start, so nothing
// else calls CurrentPlayTime (each call adds a frame). Main thread.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class TimeManager : public CustomBehaviour {
    PQ_COMPONENT(TimeManager)
public:
    // How InitialDate is written: ISO 8601 local date and time without an offset.
    static constexpr const char* kInitialDateFormat = "yyyy'-'MM'-'dd'T'HH':'mm':'ss.fffffff";

    using CustomBehaviour::Initialize;
    // The base initializer, then the start of the install is read (or recorded) and logged.
    void Initialize(GameManager* gameManager) override;

    // Adds the last frame's game time to the stored play time and returns the whole minutes
    // played; a caller that wants the real play time calls it once a frame.
    int CurrentPlayTime();
    // Hours, with fractions, since the start stored in InitialDate. A blank or unreadable start is
    // replaced by now (the clock restarts, with a warning for the unreadable one).
    double ElapsedTimeFromInstall();

    // A stored start: ISO 8601 first, then the device's own date text in the culture of its
    // language (what earlier versions wrote); none when neither reads.
    static std::optional<Engine::DateTime> ReadInitialDate(std::string_view text, std::string_view languageCode);

protected:
    void Update() override;

private:
    bool _counting = false;
};

}  // namespace PelliquinStudio::Scripts
