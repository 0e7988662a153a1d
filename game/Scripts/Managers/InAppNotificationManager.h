#pragma once
// The badge of the HUD's special-level button. It shows only while its stored flag is up and some
// chapter is not open; every chapter is open, so it stays off, and opening the chapter list
// writes both stored values back to 0. After each finished level it waits for the level's finish
// animation and checks the chapters again. It leaves the level-finished and the chapter-list
// signals when destroyed. Main thread.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/UI/SpecialLevelButton.h"

namespace PelliquinStudio::Scripts {

class SpecialLevelPanel;

class InAppNotificationManager : public CustomBehaviour {
    PQ_COMPONENT(InAppNotificationManager)
public:
    Engine::Ref<SpecialLevelButton> _specialLevelButton;

    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override;
    // Both stored values to 0 and the badge off.
    void CloseSpecialLevelIconNotification();
    // Starts the wait after a finished level unless one runs.
    void CheckSpecialLevelNotifInRuntime(bool success);
    bool IsWaiting() const { return _currentWaitingCurrentAnimatonCo.IsRunning(); }

    void Reflect(Engine::Visitor& v) override { v.Field("_specialLevelButton", _specialLevelButton); }

protected:
    void OnDestroy() override;

private:
    Engine::Routine WaitForFinalAnimationCo();
    // Some chapter of a freshly read progress document is not open.
    bool IsAnyChapterClosed() const;
    void SetNotification(bool isActive);
    SpecialLevelPanel* ChapterList() const;

    Engine::RoutineHandle _currentWaitingCurrentAnimatonCo;
};

}  // namespace PelliquinStudio::Scripts
