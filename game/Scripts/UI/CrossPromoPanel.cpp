/*
 * Shows one of three promotion cards, with two of them limited to levels listed in the remote
 * configuration. Initialize reads the lists, makes missing cards from their templates, finds the
 * texts on them and then localizes those texts. Later ActivateCrossPromo picks a load method,
 * which checks the current level where a list applies, opens the panel and shows its card. Opening
 * or hiding the panel switches the cards off, so a card has to be shown after ShowPanel.
 */
#include "game/Scripts/UI/CrossPromoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "game/Scripts/UI/PanelLanguage.h"

namespace PelliquinStudio::Scripts {

using OrvendellGames::Tinkwell::Managers::InternetConnectionManager;
using OrvendellGames::Tinkwell::Managers::Reachability;

namespace {

// A remote list, or an empty one (with the reason logged) when it is missing, empty or not a list.
template <class Container>
Container ReadList(const std::optional<std::string>& text, const char* which, const Engine::Object* context) {
    Container list;
    // A missing or empty setting counts as a normal case and is logged as information; text that
    // cannot be read gets a warning. The caller receives an empty container either way.
    if (!text || text->empty()) {
        Engine::Log::Info(std::string("CrossPromoPanel: no ") + which + " cross-promotion levels", context);
        return list;
    }
    Engine::Json json;
    std::string error;
    // The checks run in this order so that only a parsed object reaches the conversion.
    if (!Engine::JsonDocument::Parse(*text, json, &error) || !json.is_object() ||
        !Engine::JsonDocument::FromJsonValue(json, list, &error)) {
        // Valid JSON of the wrong kind leaves no parser message. For example, the text [3, 7]
        // parses but is an array, so the reason is written here from its type name.
        if (error.empty()) error = std::string("expected an object, got ") + json.type_name();
        Engine::Log::Warning(std::string("CrossPromoPanel: the ") + which + " cross-promotion levels could not be read (" + error +
                                 "); none are shown",
                             context);
        // A new container is returned, not the local one, because a failed conversion may have
        // filled part of it.
        return {};
    }
    return list;
}

// A card prefab carries its texts as children named so; the panel fills them.
constexpr const char* kCardHeaderText = "HeaderText";
constexpr const char* kCardPlayText = "PlayText";

// Fills a text field that content left unset with the first text of that name below the card. The
// search includes inactive children, which matters because cards made from templates are already
// switched off by then. Without a match the field stays empty.
void AdoptText(Engine::Ref<Engine::Text>& field, const Engine::Ref<CrossPromoPanel::Card>& card, const char* name) {
    const CrossPromoPanel::Card* c = card.Get();
    if (field || !c) return;
    for (Engine::Text* text : c->GetComponentsInChildren<Engine::Text>(true))
        if (text->gameObject()->name == name) {
            field = Engine::Ref<Engine::Text>(text);
            return;
        }
}

void ShowObject(const Engine::Ref<CrossPromoPanel::Card>& card, bool shown) {
    if (CrossPromoPanel::Card* c = card.Get()) c->gameObject()->SetActive(shown);
}

}  // namespace

void CrossPromoPanel::Reflect(Engine::Visitor& v) {
    v.Field("_crossPromoCardImage", _crossPromoCardImage);
    v.Field("_crossPromoCardVideo", _crossPromoCardVideo);
    v.Field("_halfPageCrossPromo", _halfPageCrossPromo);
    v.Field("_crossPromoCardImageTemplate", _crossPromoCardImageTemplate);
    v.Field("_crossPromoCardVideoTemplate", _crossPromoCardVideoTemplate);
    v.Field("_halfPageCrossPromoTemplate", _halfPageCrossPromoTemplate);
    v.Field("_halfPageCrossPromoPlayText", _halfPageCrossPromoPlayText);
    v.Field("_videoCrossPromoPlayText", _videoCrossPromoPlayText);
    v.Field("_brisquelText1", _brisquelText1);
    v.Field("_brisquelText2", _brisquelText2);
    v.Field("_brisquelText3", _brisquelText3);
    v.Field("_adsText1", _adsText1);
    v.Field("_canvas", _canvas);
    v.Field("_cardVideoPlayer", _cardVideoPlayer);
}

void CrossPromoPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    const GameManager* hub = GetGameManager();
    // Without a remote configuration both lists are read as missing, so the rest of the setup
    // still runs.
    if (const RemoteConfigManager* remote = hub ? hub->RemoteConfigManager.Get() : nullptr)
        ReadLevelLists(remote->CrossPromoRequestedLevels, remote->LevelsToRequestHalfPageCrossPromo);
    else
        ReadLevelLists(std::nullopt, std::nullopt);
    // Cards come before the ChangeTextLanguage call below, since their texts must be found before
    // they can be filled.
    AdoptCards();
    ListenToLanguage(this, &CrossPromoPanel::ChangeTextLanguage, true);
    InternetConnectionManager::NetworkReachabilityChanged.Add(this, &CrossPromoPanel::InternetReachableTest);
    ChangeTextLanguage();
}

void CrossPromoPanel::AdoptCards() {
    auto adopt = [this](Engine::Ref<Card>& card, const std::shared_ptr<Engine::Prefab>& cardTemplate) {
        // A card placed by content wins; the template is used only when the field is empty.
        if (card || !cardTemplate || !cardTemplate->Root()) return;
        Engine::GameObject* made = cardTemplate->Instantiate(transform());
        // The new card stays hidden until ShowCard switches it on.
        made->SetActive(false);
        card = Engine::Ref<Card>(made->GetComponent<Card>());
        if (!card) Engine::Log::Error("CrossPromoPanel: the card prefab " + cardTemplate->name + " has no CrossPromoCard", this);
    };
    adopt(_crossPromoCardImage, _crossPromoCardImageTemplate);
    adopt(_crossPromoCardVideo, _crossPromoCardVideoTemplate);
    adopt(_halfPageCrossPromo, _halfPageCrossPromoTemplate);
    // These lookups need the card fields, so they follow all three adoptions.
    AdoptText(_brisquelText1, _crossPromoCardImage, kCardHeaderText);
    AdoptText(_brisquelText2, _crossPromoCardVideo, kCardHeaderText);
    AdoptText(_videoCrossPromoPlayText, _crossPromoCardVideo, kCardPlayText);
    AdoptText(_brisquelText3, _halfPageCrossPromo, kCardHeaderText);
    AdoptText(_halfPageCrossPromoPlayText, _halfPageCrossPromo, kCardPlayText);
    // A player assigned by content is kept; otherwise it comes from the video card's view, when
    // there is one.
    if (_cardVideoPlayer) return;
    if (const Card* video = _crossPromoCardVideo.Get())
        if (const auto* view = video->video.Get()) _cardVideoPlayer = view->videoPlayer;
}

void CrossPromoPanel::OnDestroy() {
    // The event belongs to the connection manager's class and not to this panel, so the handler
    // must be removed before the panel goes away.
    InternetConnectionManager::NetworkReachabilityChanged.Remove(this, &CrossPromoPanel::InternetReachableTest);
    ListenToLanguage(this, &CrossPromoPanel::ChangeTextLanguage, false);
}

void CrossPromoPanel::ReadLevelLists(const std::optional<std::string>& videoLevels, const std::optional<std::string>& halfPageLevels) {
    // The lists are read independently: when one cannot be read, the other still applies.
    _videoCrossPromoRequestedLevelDatasContainer = ReadList<Data::VideoCrossPromoRequestedLevelDatasContainer>(videoLevels, "video", this);
    _halfPageCrossPromoRequestedLevelDatasContainer =
        ReadList<Data::HalfPageCrossPromoRequestedLevelDatasContainer>(halfPageLevels, "half-page", this);
}

void CrossPromoPanel::ChangeTextLanguage() {
    ListenToLanguage(this, &CrossPromoPanel::ChangeTextLanguage, false);
    UIPanel::ChangeTextLanguage();
    // The same header key appears three times, once for each card's header text.
    PopulateTexts({_halfPageCrossPromoPlayText.Get(), _brisquelText1.Get(), _brisquelText2.Get(), _brisquelText3.Get(),
                   _videoCrossPromoPlayText.Get(), _adsText1.Get()},
                  {kPlayKey, kCrossPromoIdKey, kCrossPromoIdKey, kCrossPromoIdKey, kPlayKey, kAdsKey});
    ListenToLanguage(this, &CrossPromoPanel::ChangeTextLanguage, true);
}

// A change of reachability is only logged; no card is loaded or hidden because of it.
void CrossPromoPanel::InternetReachableTest(Reachability reachability) {
    auto& changed = InternetConnectionManager::NetworkReachabilityChanged;
    changed.Remove(this, &CrossPromoPanel::InternetReachableTest);
    Engine::Log::Info("internet reachable changed" + Engine::EnumToString(reachability), this);
    changed.Add(this, &CrossPromoPanel::InternetReachableTest);
}

void CrossPromoPanel::HideCards() {
    ShowObject(_crossPromoCardImage, false);
    ShowObject(_crossPromoCardVideo, false);
    ShowObject(_halfPageCrossPromo, false);
}

// Hiding the cards first means a card left from an earlier promotion does not stay beside the next
// one.
void CrossPromoPanel::ShowPanel() {
    HideCards();
    UIPanel::ShowPanel();
}

void CrossPromoPanel::HidePanel() {
    HideCards();
    UIPanel::HidePanel();
}

// The card is switched on before it loads. When there is no card, nothing loads and the panel
// remains as ShowPanel left it.
void CrossPromoPanel::ShowCard(const Engine::Ref<Card>& card) {
    Card* c = card.Get();
    if (!c) return;
    c->gameObject()->SetActive(true);
    c->Load();
}

void CrossPromoPanel::LoadCrossPromoCardVideo() {
    if (_videoCrossPromoRequestedLevelDatasContainer.Contains(Data::PlayerData::CurrentLevelId())) {
        ShowPanel();
        ShowCard(_crossPromoCardVideo);
    }
    // Looping is set even when the level is not listed and no card was shown.
    if (Engine::VideoPlayer* player = _cardVideoPlayer.Get()) player->isLooping = true;
}

void CrossPromoPanel::LoadHalfPageCrossPromo() {
    // An unlisted level returns before ShowPanel, so a card that is already showing stays up.
    // ActivateCrossPromo relies on this when it tries both kinds.
    if (!_halfPageCrossPromoRequestedLevelDatasContainer.Contains(Data::PlayerData::CurrentLevelId())) return;
    ShowPanel();
    ShowCard(_halfPageCrossPromo);
}

void CrossPromoPanel::LoadCrossPromoCardImage() {
    if (Engine::Canvas* canvas = _canvas.Get()) canvas->sortingLayerName = kFinishSortingLayer;
    ShowPanel();
    ShowCard(_crossPromoCardImage);
}

void CrossPromoPanel::ActivateCrossPromo(CrossPromoType crossPromoType) {
    switch (crossPromoType) {
        case CrossPromoType::FinishCrossPromo: LoadCrossPromoCardImage(); break;
        case CrossPromoType::VideoCrossPromo:
            // The half-page card takes precedence because it is tried second. If level 12 is in
            // both lists, the video card is shown first, then the second call's ShowPanel hides it
            // and the half-page card remains. If 12 is only in the video list, the second call
            // returns early and the video card stays.
            LoadCrossPromoCardVideo();
            LoadHalfPageCrossPromo();
            break;
        case CrossPromoType::HalfPageCrossPromo: LoadHalfPageCrossPromo(); break;
    }
}

}  // namespace PelliquinStudio::Scripts
