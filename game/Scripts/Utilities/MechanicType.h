#pragma once
// The enumerations the level mechanics share. Their numbers are stored in level prefabs.
#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::Utilities {

// What a level is solved by; the level data's LevelMechanicType and the HUD's mechanic bar.
enum class MechanicType { None = 0, Tap = 1, Drag = 2, Erase = 3, Draw = 4, Xray = 5, FindDifference = 6, HiddenObject = 7 };

// InOrder: one mechanic at a time, in list order; OutOfOrder: all at once.
enum class MechanicOrderType { OutOfOrder = 0, InOrder = 1 };

}  // namespace PelliquinStudio::Scripts::Utilities

// Which clip the audio manager plays for a mechanic.
enum class MechanicSoundType { Tap = 0, Drag = 1, Draw = 2, Erase = 3, Xray = 4, FindDifference = 5, HiddenObject = 6 };

// The tile bars' kinds.
enum class TileType { Type1 = 0, Type2 = 1, Type3 = 2, Type4 = 3 };

PQ_ENUM_NAMES(PelliquinStudio::Scripts::Utilities::MechanicType, {"None", 0}, {"Tap", 1}, {"Drag", 2}, {"Erase", 3},
              {"Draw", 4}, {"Xray", 5}, {"FindDifference", 6}, {"HiddenObject", 7});
PQ_ENUM_NAMES(PelliquinStudio::Scripts::Utilities::MechanicOrderType, {"OutOfOrder", 0}, {"InOrder", 1});
PQ_ENUM_NAMES(MechanicSoundType, {"Tap", 0}, {"Drag", 1}, {"Draw", 2}, {"Erase", 3}, {"Xray", 4}, {"FindDifference", 5},
              {"HiddenObject", 6});
PQ_ENUM_NAMES(TileType, {"Type1", 0}, {"Type2", 1}, {"Type3", 2}, {"Type4", 3});
