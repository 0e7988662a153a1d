/*
 * Gives bounds-checked access to the level sets, turns the offer list's text into level numbers
 * and binds the shipped configuration to remote values. Lookups go from set to level and yield
 * null when either position is missing. The comma reader returns a new list and leaves the object
 * alone, while the two JSON methods work on the object's own members.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "publisher/remoteconfig/Solvane.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

// The cast matters: std::isspace is undefined for a negative char, which a non-ASCII byte can be.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// One piece of the comma list as a decimal integer, blanks around it and a sign allowed.
std::optional<int> ReadNumber(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    // std::from_chars reads a minus but not a plus, so a plus is dropped by hand. The check after
    // it keeps "+-5" from being read as -5.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && piece.front() == '-') return std::nullopt;
    }
    if (piece.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Both tests are needed: a number too large for int sets ec, while "12a" converts to 12 and
    // shows only by end stopping early.
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

}  // namespace

DecisionLevelsAssetData* DecisionLevelsContainerData::Set(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= decisionLevelsAssetData.size()) return nullptr;
    // An entry inside the range may itself be an empty pointer, so the callers below test the
    // result.
    return decisionLevelsAssetData[static_cast<size_t>(i)].get();
}

const DecisionLevelsData* DecisionLevelsContainerData::Level(int set, int level) const {
    const Scripts::DecisionLevelsAssetData* found = Set(set);
    return found ? found->Level(level) : nullptr;
}

int DecisionLevelsContainerData::FirstSetLevelCount() const {
    const Scripts::DecisionLevelsAssetData* first = Set(0);
    return first ? first->LevelCount() : 0;
}

std::optional<std::vector<DisplayLevelData>> DecisionLevelsContainerData::ParseDisplayLevels(std::string_view text) {
    std::vector<DisplayLevelData> list;
    size_t start = 0;
    // One refused piece refuses the whole list: "5, 12,+20" gives 5, 12 and 20, but "5,,12", "5,"
    // and empty text each hold an empty piece and give none.
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        std::optional<int> number = ReadNumber(piece);
        if (!number) return std::nullopt;
        list.emplace_back(*number);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return list;
}

void DecisionLevelsContainerData::ConvertDataToJson() { displayLevelDataString = Engine::JsonDocument::ToJson(displayLevelData); }

void DecisionLevelsContainerData::ParseJsonToDisplayLevelDataList(const std::string& json) {
    // Filled apart from displayLevelData, so a failure halfway through leaves the old list whole.
    std::vector<DisplayLevelData> list;
    Engine::Json parsed;
    std::string error;
    if (!Engine::JsonDocument::Parse(json, parsed, &error) || !parsed.is_array() ||
        !Engine::JsonDocument::FromJsonValue(parsed, list, &error)) {
        Engine::Log::Error("DecisionLevelsContainerData: the offer levels were not changed: " +
                           (error.empty() ? std::string("it is not a list") : error));
        return;
    }
    displayLevelData = std::move(list);
}

void DecisionLevelsContainerData::RegisterWithRemoteConfiguration() {
    auto config = Engine::Resources::LoadConfig<DecisionLevelsContainerData>();
    if (!config) {
        Engine::Log::Error("DecisionLevelsContainerData: there is no shipped decision-level configuration to bind to remote values");
        return;
    }
    OrvendellGames::SolvaneModule::Solvane::RegisterConfig(config);
}

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
