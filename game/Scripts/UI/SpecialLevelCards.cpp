/*
 * Makes the chapter cards and later fills and orders them for either of two screens. Create gives
 * each card an id, and Populate uses that id to find the chapter's data and progress. Populate
 * works in passes: it fills the cards and records each one's state, then reorders siblings from
 * those states. It can run again on the same cards, since it creates none.
 */
#include "game/Scripts/UI/SpecialLevelCards.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"

namespace PelliquinStudio::Scripts::SpecialLevelCards {

namespace {

// The first container whose initial record carries that OrderId.
const Data::SpeciaLevelDataContainer* ContainerFor(const Data::SpecialLevelsAsset& asset, int id) {
    for (const auto& container : asset.SpeciaLevelDataContainers)
        if (container.specialLevelLoadDatas.OrderId == id) return &container;
    return nullptr;
}

}  // namespace

SpecialLevelManager* Store(const GameManager* hub) { return hub ? hub->SpecialLevelManager.Get() : nullptr; }

Cards Create(const std::shared_ptr<Engine::Prefab>& cardTemplate, Engine::RectTransform* parent, SpecialLevelPanel* clickPanel,
             const SpecialLevelManager* store, const Engine::Object* context) {
    Cards cards;
    const Data::SpecialLevelsAsset* asset = store ? store->SpecialLevelsAsset() : nullptr;
    // No store or no asset gives an empty list without logging.
    if (!asset) return cards;
    if (!cardTemplate || !cardTemplate->Root()) {
        Engine::Log::Error("SpecialLevelCards: there is no card template to make the chapter cards from", context);
        return cards;
    }
    for (size_t i = 0; i < asset->SpeciaLevelDataContainers.size(); ++i) {
        Engine::GameObject* made = cardTemplate->Instantiate(parent ? parent->transform() : nullptr);
        auto* card = made ? made->GetComponent<SpecialLevelPanelElement>() : nullptr;
        if (!card) {
            Engine::Log::Error("SpecialLevelCards: the card template has no SpecialLevelPanelElement", context);
            // Destroyed so that no stray object stays under the parent. The loop ends here because
            // the same template would fail for every chapter.
            if (made) Engine::Destroy(made);
            return cards;
        }
        // The id is the container's position, but Populate searches by OrderId, so the OrderIds
        // must cover 0 to count minus 1. With three chapters numbered 1 to 3, card 0 would find no
        // data and chapter 3 would have no card.
        card->SetId(static_cast<int>(i));
        card->Initialize(clickPanel);
        cards.emplace_back(card);
    }
    return cards;
}

void Populate(const Cards& cards, const SpecialLevelManager* store, Screen screen, const Engine::Object* context) {
    const Data::SpecialLevelsAsset* asset = store ? store->SpecialLevelsAsset() : nullptr;
    if (!asset) return;
    const bool list = screen == Screen::ChapterList;
    // A card that cannot be filled keeps its place and its looks.
    enum class State { Unfilled, ToPlay, Completed };
    // Runs parallel to cards. Entries left Unfilled, for a lost card or an unknown id, are moved
    // by neither ordering pass.
    std::vector<State> states(cards.size(), State::Unfilled);
    for (size_t i = 0; i < cards.size(); ++i) {
        SpecialLevelPanelElement* card = cards[i].Get();
        if (!card) continue;
        const Data::SpeciaLevelDataContainer* container = ContainerFor(*asset, card->Id());
        if (!container) {
            Engine::Log::Error("SpecialLevelCards: no chapter carries the card's id " + std::to_string(card->Id()), context);
            continue;
        }
        const bool completed = store->GetIsComplete(card->Id());
        const bool open = store->GetIsUnlock(card->Id());
        states[i] = completed ? State::Completed : State::ToPlay;
        if (completed) {
            card->SetCharacterImage(list ? container->InactiveCharacterSprite : container->OfferInactiveCharacterSprite);
            card->SetLevelImage(container->InactiveButtonImage);
            // Populate only ever switches pressing off; it does not switch it back on for a
            // chapter still to play.
            card->SetPressable(false);
        } else {
            card->SetCharacterImage(list ? container->CharacterSprite : container->OfferCharacterSprite);
            card->SetLevelImage(container->ActiveButtonImage);
        }
        card->SetHeaderText(container->HeaderText);
        // The list shows the ad icon only for a chapter neither open nor completed, the finished
        // screen for one not open; every chapter is open, so it stays hidden.
        card->SetAdIcon(list ? (open || completed) : open);
    }

    if (list)
        for (const auto& card : cards)
            if (SpecialLevelPanelElement* c = card.Get()) c->SetDefaultTransform();
    SpecialLevelPanelElement* top = nullptr;
    for (size_t i = 0; i < cards.size(); ++i) {
        SpecialLevelPanelElement* card = cards[i].Get();
        if (!card || states[i] != State::ToPlay) continue;
        // Each card moves in front of the previous one, which reverses the order: 0, 1, 2 become
        // 2, 1, 0. The last card moved is therefore the top one.
        card->transform()->SetAsFirstSibling();
        top = card;
    }
    // Appending in ascending order keeps completed cards lowest first. With cards 0 to 3 and 1 and
    // 3 completed, the pass above gives 2, 0, 1, 3; moving 1 and then 3 to the end keeps that
    // order, and card 2 is highlighted.
    for (size_t i = 0; i < cards.size(); ++i)
        if (SpecialLevelPanelElement* card = cards[i].Get(); card && states[i] == State::Completed) card->transform()->SetAsLastSibling();
    // Stays null when no filled card is left to play, and then nothing is highlighted.
    if (top) top->SetFirstElementTransform();
}

}  // namespace PelliquinStudio::Scripts::SpecialLevelCards
