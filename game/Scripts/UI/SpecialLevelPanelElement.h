#pragma once
// One chapter card, on the chapter list and on the chapter-finished screen: the chapter's card
// picture, character and title, a highlight (border shown, frame at full size) for the chapter
// to play next, and a press that starts the chapter through its click panel (the chapter list).
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class SpecialLevelPanel;

class SpecialLevelPanelElement : public CustomBehaviour {
    PQ_COMPONENT(SpecialLevelPanelElement)
public:
    static constexpr float kPlainFrameScale = 0.85f;
    static constexpr const char* kClickMessage = "OnClick";

    // The chapter's entry id: its position among the chapters asset's containers.
    int32_t _id = 0;
    Engine::Ref<Engine::Image> _levelImage;
    // Shown only for a chapter that is not open; every chapter is, so it stays hidden.
    Engine::Ref<Engine::Image> _adImage;
    Engine::Ref<Engine::Image> _characterImage;
    Engine::Ref<Engine::Text> _headerText;
    Engine::Ref<Engine::Image> _border;
    Engine::Ref<Engine::Image> _frame;
    // The chapter list, which handles the press (also for the chapter-finished screen's cards).
    Engine::Ref<SpecialLevelPanel> _specialLevelPanel;

    int Id() const { return _id; }

    // The card's press: the chapter starts, its entry is marked open (it already is) and the
    // chapter list closes.
    void OnClick();
    // Highlighted: border shown, frame at (1, 1, 1). Plain: border hidden, frame at 0.85.
    void SetFirstElementTransform();
    void SetDefaultTransform();
    bool IsHighlighted() const;
    // The character picture, its image sized to the picture's own size.
    void SetCharacterImage(const std::shared_ptr<Engine::Sprite>& picture);
    // Whether the card's button takes presses (a completed chapter's card does not).
    void SetPressable(bool pressable);
    bool IsPressable() const;

    void Initialize(SpecialLevelPanel* specialLevelPanel);
    void SetId(int id) { _id = id; }
    void SetHeaderText(const std::string& text);
    void SetLevelImage(const std::shared_ptr<Engine::Sprite>& picture);
    // Shows the ad icon for a chapter that is not open.
    void SetAdIcon(bool isUnlock);

    bool ReceiveMessage(std::string_view method) override;

    void Reflect(Engine::Visitor& v) override;
};

}  // namespace PelliquinStudio::Scripts
