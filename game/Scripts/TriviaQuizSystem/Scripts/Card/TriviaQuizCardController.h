#pragma once
// One chapter card of the chapter list. Pressed, it plays the chapter's questions one page at a
// time (the next one 1.5 s after a right answer), shows the win panel 0.3 s after the last right
// answer and the fail panel 1.5 s after a wrong one, and records the chapter's first start and
// first win in the save document and in analytics. Created by the manager from its template.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/LevelData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizDataAsset.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/VisualData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaQuizControllerUIHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizFailPanel;
class TriviaQuizManager;
class TriviaQuizPage;
class TriviaQuizWinPanel;

class TriviaQuizCardController : public Engine::Component {
    PQ_COMPONENT(TriviaQuizCardController)
public:
    static constexpr float kNextQuestionDelay = 1.5f;
    static constexpr float kWinDelay = 0.3f;
    static constexpr float kFailDelay = 1.5f;
    static constexpr const char* kStartedEvent = "Chapter{0}_Started";
    static constexpr const char* kCompletedEvent = "Chapter{0}_Completed";
    static constexpr const char* kLevelNotEnough = "Level not enough to start";

    std::shared_ptr<Engine::Prefab> winPanelTemplate;
    std::shared_ptr<Engine::Prefab> failPanelTemplate;
    std::shared_ptr<Engine::Prefab> pageTemplate;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<TriviaQuizControllerChapterHandler> chapterHandler;
    Engine::Ref<TriviaQuizControllerInfoHandler> infoHandler;
    Engine::Ref<TextHandler> titleHandler;
    Engine::Ref<Engine::Button> clickButton;
    std::vector<VisualData> visualData;
    std::vector<Engine::Ref<Engine::Image>> visualToChangeList;
    int _currentQuizIndex = 0;
    int _chapterID = 0;

    Engine::Transform* QuizLayout() const { return _quizLayout.Get(); }
    TriviaQuizPage* CurrentPage() const;
    TriviaQuizFailPanel* FailPanel() const;
    TriviaQuizWinPanel* WinPanel() const;
    const LevelData& TriviaQuizLevelData() const { return _triviaQuizLevelData; }
    const std::shared_ptr<TriviaQuizDataAsset>& QuizDataAsset() const { return _quizDataAsset; }
    // Whether the card shows its not-yet-reachable look.
    bool IsLocked() const { return _isLocked; }

    // The manager that made the card and the configuration it reads.
    void SetManager(TriviaQuizManager* manager, std::shared_ptr<TriviaQuizLevelConfig> config);
    void SetTriviaQuizLevelData(const LevelData& levelData, Engine::Transform* quizLayout);
    void CheckCardActive(int targetLevelIndex, int currentLevelIndex);
    void SetTitleHandler();
    void SetChapterTextHandler(int i);
    void SetInfoHandler(int i);
    void SetLogoImage(std::shared_ptr<Engine::Sprite> picture);

    void TryStartTrivia();
    void TryNextQuestion(bool isRight);
    void Continue(bool isContinued);

    void Reflect(Engine::Visitor& v) override {
        v.Field("winPanelTemplate", winPanelTemplate);
        v.Field("failPanelTemplate", failPanelTemplate);
        v.Field("pageTemplate", pageTemplate);
        v.Field("logoImage", logoImage);
        v.Field("chapterHandler", chapterHandler);
        v.Field("infoHandler", infoHandler);
        v.Field("titleHandler", titleHandler);
        v.Field("clickButton", clickButton);
        v.Field("visualData", visualData);
        v.Field("visualToChangeList", visualToChangeList);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsQuizOver();
    Engine::Routine ShowPage(float waitSeconds);
    Engine::Routine ShowWinPanel();
    Engine::Routine ShowFailPanel();
    void SendChapterEvent(const char* pattern) const;
    Engine::Transform* PanelParent() const;

    Engine::Ref<TriviaQuizPage> _currentPage;
    Engine::Ref<Engine::Transform> _quizLayout;
    LevelData _triviaQuizLevelData;
    std::shared_ptr<TriviaQuizLevelConfig> _config;
    Engine::Ref<TriviaQuizFailPanel> _failPanel;
    Engine::Ref<TriviaQuizWinPanel> _winPanel;
    Engine::Ref<TriviaQuizManager> _triviaQuizManager;
    std::shared_ptr<TriviaQuizDataAsset> _quizDataAsset;
    bool _isLocked = false;
};

}  // namespace PelliquinStudio::TriviaQuizSystem
