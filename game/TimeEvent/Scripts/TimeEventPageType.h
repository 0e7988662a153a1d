#pragma once
#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts {

// The timed event's pages, as content names them.
enum class TimeEventPageType { Offer = 0, Complete = 1, Fail = 2, Info = 3 };

}  // namespace PelliquinStudio::Scripts

PQ_ENUM_NAMES(PelliquinStudio::Scripts::TimeEventPageType, {"Offer", 0}, {"Complete", 1}, {"Fail", 2}, {"Info", 3});
