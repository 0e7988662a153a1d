/*
 * Keeps a chapter's progress in PlayerPrefs, not in the record, which is why even the setters are
 * const; each read goes back to the store.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/SpecialLevelChapter.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace PelliquinStudio::Scripts {

namespace {
constexpr const char* kCompletedLevelNumber = "CompletedLevelNumber";
constexpr const char* kIsUnlocked = "IsUnlocked";
}  // namespace

int SpecialLevelChapter::CompletedLevelNumber() const {
    // Chapters with the same chapterPrompt share one count, and a prompt with nothing stored under
    // it reads 0.
    return Engine::PlayerPrefs::GetInt(chapterPrompt + kCompletedLevelNumber, 0);
}

void SpecialLevelChapter::CompletedLevelNumber(int value) const {
    Engine::PlayerPrefs::SetInt(chapterPrompt + kCompletedLevelNumber, value);
    Engine::Log::Info(chapterPrompt + " CompletedLevelNumber setted to: " + std::to_string(value) + " CompletedLevelNumber " +
                      std::to_string(CompletedLevelNumber()));
}

bool SpecialLevelChapter::IsCompleted() const {
    // The match is exact: with 5 ids, 5 is complete and 4 is not; a chapter with no ids counts as
    // complete at 0.
    return CompletedLevelNumber() == static_cast<int>(specialLevelids.size());
}

bool SpecialLevelChapter::IsUnlocked() const { return Engine::PlayerPrefs::GetInt(chapterPrompt + kIsUnlocked, 0) > 0; }

void SpecialLevelChapter::IsUnlocked(bool value) const { Engine::PlayerPrefs::SetInt(chapterPrompt + kIsUnlocked, value ? 1 : 0); }

}  // namespace PelliquinStudio::Scripts
