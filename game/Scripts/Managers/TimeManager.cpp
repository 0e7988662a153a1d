/*
 * Adds up play time frame by frame and measures the hours since a stored first-launch date.
 * Initialize reads or records that date, logs both figures and only then lets Update start
 * counting. Both values live in the player's settings, so they carry over from one run to the
 * next.
 */
#include "game/Scripts/Managers/TimeManager.h"


#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/text/Culture.h"
#include "engine/text/DateFormat.h"
#include "engine/text/DateParser.h"
#include "engine/text/Format.h"
#include "game/Scripts/Data/PlayerData.h"

namespace PelliquinStudio::Scripts {

namespace {

// Without a current world there is no clock, and a default DateTime is returned.
Engine::DateTime LocalNow() {
    Engine::World* world = Engine::World::Current();
    return world ? world->GetClock().Now() : Engine::DateTime{};
}

// Empty text counts as blank too, since the search then finds nothing.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

void TimeManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    const double hours = ElapsedTimeFromInstall();
    Engine::Log::Info(Engine::Format("Installed {0:0.##} hours ago; played {1} minutes", hours,
                                     static_cast<int>(Data::PlayerData::PlayTimeSecond() / 60.0f)));
    _counting = true;
}

void TimeManager::Update() {
    if (_counting) CurrentPlayTime();
}

int TimeManager::CurrentPlayTime() {
    // The total is kept in seconds and only the returned minutes are cut down: 179.5 seconds gives
    // 2.
    const float played = Data::PlayerData::PlayTimeSecond() + Engine::Time::deltaTime;
    Data::PlayerData::PlayTimeSecond(played);
    return static_cast<int>(played / 60.0f);
}

std::optional<Engine::DateTime> TimeManager::ReadInitialDate(std::string_view text, std::string_view languageCode) {
    // Parse tries ISO 8601 before the culture's own forms.
    return Engine::DateParser::Parse(text, Engine::Culture::ForLanguage(languageCode));
}

double TimeManager::ElapsedTimeFromInstall() {
    const Engine::DateTime now = LocalNow();
    const std::string stored = Data::PlayerData::InitialDate();
    std::optional<Engine::DateTime> start;
    if (!IsBlank(stored)) {
        start = ReadInitialDate(stored, Engine::SystemInfo::systemLanguage);
        if (!start) Engine::Log::Warning("InitialDate \"" + stored + "\" cannot be read; counting from now", this);
    }
    // Reached for a blank date and for one that could not be read. The same moment is used for the
    // start and for now, so the result is 0 hours, and the stored text is readable next time.
    if (!start) {
        start = now;
        Data::PlayerData::InitialDate(Engine::DateFormat::Format(now, kInitialDateFormat));
    }
    return (now - *start).TotalHours();
}

}  // namespace PelliquinStudio::Scripts
