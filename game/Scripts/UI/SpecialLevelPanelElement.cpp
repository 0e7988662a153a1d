/*
 * Shows one chapter's state on a card and turns a press into a chapter start. The setters write
 * straight into the linked images, text and button, and skip those that are not linked. The
 * highlight and the pressable state are read back from the same objects, so the card keeps no
 * flags of its own that could drift from what is on screen. Initialize must supply the chapter
 * list before a press can do anything but log an error.
 */
#include "game/Scripts/UI/SpecialLevelPanelElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"

namespace PelliquinStudio::Scripts {

namespace {
void ShowObject(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (Engine::Image* i = image.Get()) i->gameObject()->SetActive(shown);
}
}  // namespace

void SpecialLevelPanelElement::OnClick() {
    SpecialLevelPanel* panel = _specialLevelPanel.Get();
    if (!panel) {
        Engine::Log::Error("SpecialLevelPanelElement: the card has no chapter list to start its chapter", this);
        return;
    }
    // The start comes first and takes the id unchecked; the range test below guards only the
    // unlock step.
    panel->SpecialLevelSelected(_id);
    const GameManager* hub = panel->GetGameManager();
    if (SpecialLevelManager* store = hub ? hub->SpecialLevelManager.Get() : nullptr) {
        // Kept in a local, so the entry passed to ModifyUnlock lives until that call returns.
        auto document = store->GetDataContainer();
        // With five entries, ids 0 to 4 pass, while -1 or 5 skips the unlock and the list still
        // closes. The test for a negative id must stay ahead of the cast, which would turn -1 into
        // a huge index.
        if (_id >= 0 && _id < static_cast<int>(document.newSpecialLevelLoadDatas.size()))
            store->ModifyUnlock(document.newSpecialLevelLoadDatas[static_cast<size_t>(_id)]);
    }
    panel->HidePanel();
}

void SpecialLevelPanelElement::SetFirstElementTransform() {
    ShowObject(_border, true);
    if (Engine::Image* frame = _frame.Get()) frame->transform()->SetLocalScale({1, 1, 1});
}

// Undoes both parts of the highlight. A frame 200 units wide is drawn 170 wide at this scale;
// depth stays at 1.
void SpecialLevelPanelElement::SetDefaultTransform() {
    ShowObject(_border, false);
    if (Engine::Image* frame = _frame.Get()) frame->transform()->SetLocalScale({kPlainFrameScale, kPlainFrameScale, 1});
}

// Reads the border's own active flag, so a card inside a hidden panel still reports its highlight.
// A card without a border reports false, even with its frame at full size.
bool SpecialLevelPanelElement::IsHighlighted() const {
    const Engine::Image* border = _border.Get();
    return border && border->gameObject()->activeSelf();
}

void SpecialLevelPanelElement::SetCharacterImage(const std::shared_ptr<Engine::Sprite>& picture) {
    Engine::Image* image = _characterImage.Get();
    if (!image) return;
    image->sprite = picture;
    // A null picture clears the sprite but has no size to offer, so the image keeps the size it
    // had.
    if (picture) image->SetNativeSize();
}

void SpecialLevelPanelElement::SetPressable(bool pressable) {
    Engine::Button* button = gameObject()->GetComponent<Engine::Button>();
    if (!button) return;
    button->interactable = pressable;
    // A custom button has its own enabled state beside the plain interactable flag; both are set
    // together so that IsPressable gets one answer from them.
    if (auto* custom = dynamic_cast<Scripts::CustomButton*>(button)) custom->SetEnabled(pressable);
}

bool SpecialLevelPanelElement::IsPressable() const {
    const Engine::Button* button = gameObject()->GetComponent<Engine::Button>();
    if (!button || !button->interactable) return false;
    const auto* custom = dynamic_cast<const Scripts::CustomButton*>(button);
    // A plain button needs only the flag tested above, while a custom one must agree as well.
    return !custom || custom->IsInteractable();
}

void SpecialLevelPanelElement::Initialize(SpecialLevelPanel* specialLevelPanel) {
    _specialLevelPanel = Engine::Ref<SpecialLevelPanel>(specialLevelPanel);
}

void SpecialLevelPanelElement::SetHeaderText(const std::string& text) {
    if (Engine::Text* header = _headerText.Get()) header->text = text;
}

void SpecialLevelPanelElement::SetLevelImage(const std::shared_ptr<Engine::Sprite>& picture) {
    if (Engine::Image* image = _levelImage.Get()) image->sprite = picture;
}

void SpecialLevelPanelElement::SetAdIcon(bool isUnlock) { ShowObject(_adImage, !isUnlock); }

void SpecialLevelPanelElement::Reflect(Engine::Visitor& v) {
    v.Field("_id", _id);
    v.Field("_levelImage", _levelImage);
    v.Field("_adImage", _adImage);
    v.Field("_characterImage", _characterImage);
    v.Field("_headerText", _headerText);
    v.Field("_border", _border);
    v.Field("_frame", _frame);
    v.Field("_specialLevelPanel", _specialLevelPanel);
}

bool SpecialLevelPanelElement::ReceiveMessage(std::string_view method) {
    if (method != kClickMessage) return CustomBehaviour::ReceiveMessage(method);
    OnClick();
    return true;
}

}  // namespace PelliquinStudio::Scripts
