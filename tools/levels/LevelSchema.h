#pragma once
// The names a level prefab is written in: the component types and fields the game reflects, and
// the layout rules both the level maker and the validator follow. One place, so the two cannot
// drift apart and a renamed field is changed once. The authoring defaults (sizes, places, tags)
// are the level authoring component's, so the maker writes what that component makes.
#include "game/Scripts/Utilities/LevelCreator.h"

namespace Tools::Levels::Schema {

using Authoring = PelliquinStudio::Scripts::Utilities::LevelCreator;

// The reference screen the level's buttons are placed on (pixels, bottom-left origin), and the
// world point at its centre: the default camera sits at the origin, one unit a pixel.
inline constexpr double kScreenWidth = 1080;
inline constexpr double kScreenHeight = 1920;
inline constexpr double kScreenCentreX = kScreenWidth / 2;
inline constexpr double kScreenCentreY = kScreenHeight / 2;
// Sprites are drawn at 100 pixels a unit: a world sprite scaled by this shows at its pixel size.
inline constexpr double kSpriteScale = 100;

// The tag every level button carries, so a press on it counts as a press on the level.
inline constexpr const char* kMechanicTag = "mechanic";
// The click every trigger's button sends its trigger.
inline constexpr const char* kTapMessage = "OnTap";
// The tag of a drag mechanic's completion box and of an X-ray mechanic's hidden object.
inline constexpr const char* kCompletionBoxTag = Authoring::kCompletionBoxTag;
// The tag of a draw mechanic's targets.
inline constexpr const char* kDrawTargetTag = "DragTrigger";
// Erase covers: the cover sits this far in front of its mechanic, at the sprite scale; the eraser
// above the finger is drawn with this sprite unless the description names another, and its
// image's pixels shape the brush.
inline constexpr double kCoverDepth = Authoring::kEraserSpritePosition.z;
inline constexpr double kCoverScale = Authoring::kEraserSpriteScale.x;
inline constexpr const char* kEraserSprite = "Sprites/Levels/Common/Eraser";
inline constexpr int kEraserOrder = 45;
inline constexpr double kEraserScale = 75;
inline constexpr double kBrushScale = 0.5;
inline constexpr int kToolOrder = 44;
// Tiles: the top tile of the list draws at 130 and its icon just above, each next tile two lower;
// a stack's lower tiles peek out below the top one; a bar's slots sit this far apart. A bar's
// reaction entry carries the bar's id, counted from kFirstBarId so it never meets a mechanic's.
inline constexpr int kTopTileOrder = 130;
inline constexpr int kBarOrder = 20;
inline constexpr double kStackStep = 14;
inline constexpr double kSlotStep = 64;
inline constexpr int kFirstBarId = 1000;
inline constexpr int kTileTypes = 4;
// Sorting: pictures from 0, pieces above them, the hint pointer above both; the level's buttons
// sit on canvases below the game's screens.
inline constexpr int kPieceOrder = Authoring::kScannedSortingOrder;
inline constexpr int kEffectOrder = 40;
inline constexpr int kPointerOrder = 50;
inline constexpr int kButtonCanvasOrder = 5;

// Components.
inline constexpr const char* kLevelBehaviour = "LevelBehaviour";
inline constexpr const char* kMechanicWrapper = "MechanicWrapper";
inline constexpr const char* kHintBehaviour = "HintBehaviour";
inline constexpr const char* kEffectWrapper = "EffectWrapper";
inline constexpr const char* kAnimationWrapper = "AnimationWrapper";
inline constexpr const char* kMultiStepWrapper = "MultiStepMechanicWrapper";
inline constexpr const char* kTapMechanic = "TapMechanic";
inline constexpr const char* kTapTrigger = "TapTriggerUtility";
inline constexpr const char* kTapRotateMechanic = "TapRotateMechanic";
inline constexpr const char* kTapRotateTrigger = "TapRotateTriggerUtility";
inline constexpr const char* kFindDifferenceMechanic = "FindDifferenceMechanic";
inline constexpr const char* kFindDifferenceTrigger = "FindDifferencesTriggerUtility";
inline constexpr const char* kDragMechanic = "DragMechanic";
inline constexpr const char* kDragTrigger = "DragTriggerUtility";
inline constexpr const char* kCompletionBox = "CompletionBoxUtility";
inline constexpr const char* kXrayMechanic = "XrayMechanic";
inline constexpr const char* kXrayTrigger = "XrayTriggerUtility";
inline constexpr const char* kSpriteMask = "SpriteMask";
inline constexpr const char* kDrawMechanic = "DrawMechanic";
inline constexpr const char* kDrawTrigger = "DrawTriggerUtility";
inline constexpr const char* kDrawLineScratch = "DrawLineScratch";
inline constexpr const char* kLineRenderer = "LineRenderer";
inline constexpr const char* kBoxCollider = "BoxCollider";
inline constexpr const char* kBoxCollider2D = "BoxCollider2D";
inline constexpr const char* kRigidbody2D = "Rigidbody2D";
inline constexpr const char* kEraseMechanic = "EraseMechanic";
inline constexpr const char* kScratchCardManager = "ScratchCardManager";
inline constexpr const char* kScratchCard = "ScratchCard";
inline constexpr const char* kEraseProgress = "EraseProgress";
inline constexpr const char* kDragEraseMechanic = "DragEraseMechanic";
inline constexpr const char* kTileMechanic = "TileMechanicUtility";
inline constexpr const char* kTileTrigger = "TileTriggerUtility";
inline constexpr const char* kTileBar = "TileBarUtility";
inline constexpr const char* kButton = "CustomButton";
inline constexpr const char* kPlacement = "GadsmePlacement";
inline constexpr const char* kPlacementBanner = "GadsmePlacementBanner";
inline constexpr const char* kPlacementMesh = "GadsmeMeshSerializer";
inline constexpr const char* kPlacementInteraction = "GadsmeCustomInteraction";
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kRectTransform = "RectTransform";
inline constexpr const char* kImage = "Image";
inline constexpr const char* kSpriteRenderer = "SpriteRenderer";
inline constexpr const char* kAnimator = "Animator";
inline constexpr const char* kSkeletonAnimation = "SkeletonAnimation";

// Fields every mechanic carries (its base's).
inline constexpr const char* kIsFake = "_isFakeMechanic";
inline constexpr const char* kIsActive = "IsActiveMechanic";
inline constexpr const char* kHideOnSuccess = "_isObjectDestroyedAfterMechanicSuccess";
inline constexpr const char* kMechanicTypeField = "_mechanicType";
inline constexpr const char* kMechanicSoundField = "_mechanicSoundType";

// Enumerations as their numbers.
enum class MechanicType {
    None = 0,
    Tap = 1,
    Drag = 2,
    Erase = 3,
    Draw = 4,
    Xray = 5,
    FindDifference = 6,
    HiddenObject = 7
};
enum class MechanicSoundType {
    Tap = 0,
    Drag = 1,
    Draw = 2,
    Erase = 3,
    Xray = 4,
    FindDifference = 5,
    HiddenObject = 6
};
enum class OrderType { OutOfOrder = 0, InOrder = 1 };
enum class LevelType { NormalLevel = 0, SpecialLevel = 1, HardLevel = 2 };

}  // namespace Tools::Levels::Schema
