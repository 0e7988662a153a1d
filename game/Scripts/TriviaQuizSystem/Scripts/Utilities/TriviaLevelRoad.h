#pragma once
// What the trivia mode reads of the level road and the screens around it, in one place: the
// level flow's current level, the input lock, the HUD the popup opens on and the chapter list
// panel. Each answer comes from the hub of the open game scene.
namespace Engine {
class Transform;
}

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizContentPanel;

class TriviaLevelRoad {
public:
    TriviaLevelRoad() = delete;

    // The level flow has placed a level.
    static bool HasCurrentLevel();
    // The placed level is a special or a hard level.
    static bool IsSpecialOrHardLevel();
    // The input lock, whatever the level flow holds.
    static void SetInputLock(bool locked);
    // The input lock, only while the level flow has a current level (before any level the
    // lock is left alone).
    static void SetInputLockInLevel(bool locked);
    // Where the popup opens: the HUD panel.
    static Engine::Transform* PopupParent();
    static TriviaQuizContentPanel* ContentPanel();
};

}  // namespace PelliquinStudio::TriviaQuizSystem
