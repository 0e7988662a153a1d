/*
 * Turns a level description into prefab JSON by adding objects and components to one PrefabBuilder
 * held in a LevelBuild. The root, its behaviour and its mechanic wrapper come first, and each
 * mechanic's kind then writes its own part and records it in the build's List, Groups and
 * Reactions. The optional effect, animation and step wrappers are made from those records, so they
 * have to follow the mechanics. The wrapper's and behaviour's fields are filled last, when the ids
 * they refer to exist.
 */
#include "tools/levels/LevelWriter.h"

#include <map>

#include "tools/levels/MechanicKinds.h"

namespace Tools::Levels {
namespace {

using P = PrefabBuilder;

// Stands for an optional part that the level does not have; the behaviour's field is then written
// as null and not left out.
Json NullRef() {
    return Json();
}

}  // namespace

Json LevelWriter::Write(const LevelDescription& level) {
    LevelBuild build;
    build.Level = &level;
    PrefabBuilder& prefab = build.Prefab;
    build.Root = prefab.Object(level.Name);
    // Both components are added empty to obtain their ids. Their fields are assigned at the end,
    // after the parts they refer to have been written.
    const int behaviour = prefab.Component(build.Root, Schema::kLevelBehaviour);
    const int wrapper = prefab.Component(build.Root, Schema::kMechanicWrapper);

    // The picture and mechanic parents must exist before the kinds run, because kinds hang their
    // pieces and objects under build.Pictures and build.Mechanics.
    build.Pictures = prefab.Object("Art", build.Root);
    const Point centre{Schema::kScreenCentreX, Schema::kScreenCentreY};
    for (const Picture& picture : level.Art) build.AddPicture(picture, build.Pictures, centre);
    build.Mechanics = prefab.Object("Mechanics", build.Root);
    // The kind is used without a null test, so each Kind must be a word that KindByWord knows. The
    // order of this loop becomes the order of build.List, and with it the order of the mechanic
    // list.
    for (const MechanicDescription& m : level.Mechanics) KindByWord(m.Kind)->Write(m, build);

    // The hint pointer: hidden until a hint is granted.
    const int hint = prefab.Object("Hint", build.Root);
    const int pointer = prefab.Object("Pointer", hint);
    prefab.Active(pointer, false);
    prefab.Scale(pointer, {Schema::kSpriteScale, Schema::kSpriteScale, 1});
    prefab.Component(pointer, Schema::kSpriteRenderer,
                     Json{{"sprite", kPointerSprite}, {"sortingOrder", Schema::kPointerOrder}});
    prefab.Component(pointer, Schema::kAnimator);
    // Both references name the pointer object, which carries the sprite renderer as well as the
    // animator. The validator follows the first one to look for a sprite on that object.
    const int hintBehaviour = prefab.Component(
        hint, Schema::kHintBehaviour,
        Json{{"_hintSpriteRenderer", P::Ref(pointer)}, {"_hintPressAnimator", P::Ref(pointer)}});

    // Found-spot circles for the groups (the two spots of a difference).
    Json effectRef = NullRef();
    // Circles need both a sprite and at least one group, and groups come only from kinds that fill
    // build.Groups. Without either, the effect reference stays null.
    if (!level.RedCircle.empty() && !build.Groups.empty()) {
        const int effects = prefab.Object("Effects", build.Root);
        const int circle = prefab.Object("RedCircle", effects);
        prefab.Active(circle, false);
        prefab.Scale(circle, {Schema::kSpriteScale, Schema::kSpriteScale, 1});
        prefab.Component(circle, Schema::kSpriteRenderer,
                         Json{{"sprite", level.RedCircle}, {"sortingOrder", Schema::kEffectOrder}});
        Json groups = Json::array();
        for (const auto& group : build.Groups) {
            Json members = Json::array();
            for (int m : group) members.push_back(P::Ref(m));
            groups.push_back(Json{{"BaseMechanic", members}});
        }
        // The count is of groups and not of mechanics: three find-difference pairs put six
        // mechanics in the list but give 3 here.
        effectRef = P::Ref(prefab.Component(
            effects, Schema::kEffectWrapper,
            Json{{"IsFindDifferenceLevel", level.MechanicType == Schema::MechanicType::FindDifference},
                 {"_findableObjectCount", static_cast<int>(build.Groups.size())},
                 {"_redCircleTemplate", P::Ref(circle)},
                 {"_mechanicGroups", groups}}));
    }

    // Success animations: each mechanic's skeleton on its piece, with its sound.
    Json animationRef = NullRef();
    Json entries = Json::array();
    // The index runs over all described mechanics, including those without an animation. If only
    // the second one has an animation, its entry gets SingleMechanicID 1.
    for (size_t i = 0; i < level.Mechanics.size(); ++i) {
        const MechanicDescription& m = level.Mechanics[i];
        if (!m.Animation) continue;
        // Finds the written component by name. A find-difference adds two list entries under one
        // name, and the break keeps the animation to the first of them, so the pair gets one
        // skeleton.
        for (const LevelBuild::Entry& e : build.List) {
            if (e.Name != m.Name) continue;
            // Beside the level's pictures, so it plays on when a piece that goes with its
            // mechanic has gone.
            const int skeletonObject = prefab.Object(m.Name + "Animation", build.Pictures);
            prefab.Position(skeletonObject, LevelBuild::World(m.Piece ? m.Piece->At : m.At));
            const int skeleton =
                prefab.Component(skeletonObject, Schema::kSkeletonAnimation,
                                 Json{{"skeletonDataAsset", m.Animation->Skeleton}, {"loop", true}});
            // An empty sound is written as a null clip and not as an empty string.
            Json audio{{"AudioClip", m.Animation->Sound.empty() ? Json() : Json(m.Animation->Sound)},
                       {"Frame", m.Animation->Frame}};
            entries.push_back(Json{{"BaseMechanic", P::Ref(e.Component)},
                                   {"Animaton", P::Ref(skeleton)},
                                   {"AnimationSlotIndex", m.Animation->Slot},
                                   {"IsBackToIdleAnimation", m.Animation->BackToIdle},
                                   {"IsAnimationLooping", false},
                                   {"IsMixDurationBaseAnimActive", true},
                                   {"_idleAnimationIndex", m.Animation->Idle},
                                   {"IsMixDurationIdleActive", true},
                                   {"IsInputDisabledUntilAnimationFinished", false},
                                   {"SingleMechanicID", static_cast<int>(i)},
                                   {"AudioDatas", audio}});
            break;
        }
    }
    // Bar reactions join the same list after the mechanics' entries. The wrapper is added when
    // either source gave something.
    for (const Json& reaction : build.Reactions) entries.push_back(reaction);
    if (!entries.empty())
        animationRef = P::Ref(
            prefab.Component(build.Root, Schema::kAnimationWrapper, Json{{"_animationDatas", entries}}));

    // Steps: a step's mechanic goes when it succeeds; the next ones appear and become active.
    Json stepsRef = NullRef();
    if (!level.Steps.empty()) {
        // One name can stand for several components, such as both halves of a find-difference, so
        // activating that name has to reach each of them.
        std::map<std::string, std::vector<int>> byName;
        for (const LevelBuild::Entry& e : build.List) byName[e.Name].push_back(e.Component);
        Json steps = Json::array();
        for (const Step& s : level.Steps) {
            Json activated = Json::array();
            for (const std::string& name : s.Activates)
                for (int c : byName[name]) {
                    activated.push_back(P::Ref(c));
                    // The kinds write their mechanics as active. Those a step brings in are
                    // switched back here, so that they wait for their step.
                    prefab.Fields(c)[Schema::kIsActive] = false;
                }
            // front() needs at least one component under the name, so a step's Mechanic must be
            // the name of a mechanic that was written. For a pair, the first half stands for the
            // step.
            steps.push_back(Json{{"Mechanics", Json{{"BaseMechanic", P::Ref(byName[s.Mechanic].front())},
                                                    {"ActivatedBaseMechanics", activated}}}});
        }
        stepsRef =
            P::Ref(prefab.Component(build.Root, Schema::kMultiStepWrapper,
                                    Json{{"_multiStepMechanics", steps}, {"_delay", level.StepDelay}}));
    }

    // The finish animation's skeleton, when the level has one.
    Json finishRef = NullRef();
    if (!level.FinishSkeleton.empty()) {
        const int finish = prefab.Object("Finish", build.Root);
        finishRef = P::Ref(prefab.Component(finish, Schema::kSkeletonAnimation,
                                            Json{{"skeletonDataAsset", level.FinishSkeleton}}));
    }

    // The in-level ad placement: a surface on a canvas of its own that the client draws on, with
    // the component that passes a tap there on to it. The level hides it while it plays.
    Json placementRef = NullRef();
    if (!level.Placement.Id.empty()) {
        const AdPlacement& a = level.Placement;
        const int canvas = prefab.Object("AdPlacement", build.Root);
        prefab.Component(canvas, Schema::kRectTransform);
        // One below the buttons' canvas, so that a mechanic's button over the placement is drawn
        // in front of it.
        prefab.Component(canvas, Schema::kCanvas, Json{{"sortingOrder", Schema::kButtonCanvasOrder - 1}});
        const int surface = prefab.Object("Billboard", canvas);
        // The anchored position is measured from the screen's centre: a placement at the centre
        // gets (0, 0), one 100 pixels to its right gets (100, 0).
        prefab.Component(surface, Schema::kRectTransform,
                         Json{{"anchoredPosition", P::Vec2(a.At.X - Schema::kScreenCentreX, a.At.Y - Schema::kScreenCentreY)},
                              {"sizeDelta", P::Vec2(a.Size.X, a.Size.Y)}});
        prefab.Component(surface, Schema::kImage, Json{{"raycastTarget", true}});
        prefab.Component(surface, Schema::kPlacement, Json{{"placementId", a.Id}, {"clickInteraction", true}});
        prefab.Component(surface, Schema::kPlacementBanner);
        placementRef = P::Ref(prefab.Component(surface, Schema::kPlacementMesh));
        prefab.Component(surface, Schema::kPlacementInteraction);
    }

    // Both arrays are filled in one pass, which keeps them equal in length and order. The
    // validator reports a level whose activation data is shorter than its list.
    Json list = Json::array(), datas = Json::array();
    for (const LevelBuild::Entry& e : build.List) {
        list.push_back(P::Ref(e.Component));
        datas.push_back(Json{{"Mechanic", P::Ref(e.Component)}, {"IsWaitingToActivation", e.ActivateAtOnce}});
    }
    prefab.Fields(wrapper) = Json{{"_mechanicContainer", Json{{"MechanicDatas", datas}}},
                                  {"_multiMechanics", list},
                                  {"_mechanicOrderType", static_cast<int>(level.Order)}};

    Json cues = Json::array();
    for (const Cue& cue : level.Cues)
        cues.push_back(Json{{"AudioClip", cue.Sound},
                            {"FrameToPlay", cue.Frame},
                            {"AnimationSlotToPlay", cue.Slot},
                            {"LoopDelay", cue.LoopDelay}});
    const Colour& c = level.PromptColor;
    // Replaces the behaviour's whole field set, so anything added to it must come after this
    // statement, as the placement does. The prompt serves as both text and localization key, and
    // the boss and special flags are derived from the same Type as _levelType.
    prefab.Fields(behaviour) =
        Json{{"_levelBehaviourData", Json{{"LevelName", level.Name},
                                          {"LevelPrompt", level.Prompt},
                                          {"LevelSkeletonAnimation", finishRef},
                                          {"LevelMechanicType", static_cast<int>(level.MechanicType)},
                                          {"LevelAudioSources", cues},
                                          {"PromptLocalizationTextKey", level.Prompt},
                                          {"LevelNameKey", level.Name}}},
             {"_hintBehaviour", P::Ref(hintBehaviour)},
             {"_mechanicWrapper", P::Ref(wrapper)},
             {"_animationWrapper", animationRef},
             {"_effectWrapper", effectRef},
             {"_multiStepMechanicWrapper", stepsRef},
             {"_finalAnimationWaitingTime", level.FinishWait},
             {"_voiceOverAudioclip", level.VoiceOverClip.empty() ? Json() : Json(level.VoiceOverClip)},
             {"_voiceOverSFXDelay", level.VoiceOverDelay},
             {"_isSpecialLevel", level.Type == Schema::LevelType::SpecialLevel},
             {"_isBossLevel", level.Type == Schema::LevelType::HardLevel},
             {"_levelType", static_cast<int>(level.Type)},
             {"_promptTextColor", P::Rgba(c.R, c.G, c.B, c.A)}};
    // Added only when there is a placement; the validator reads an absent field as null and skips
    // its placement checks.
    if (!placementRef.is_null()) prefab.Fields(behaviour)["_gadsmeMeshSerializer"] = placementRef;
    return prefab.Build();
}

}  // namespace Tools::Levels
