/*
 * Divides as floats, so 15 of 30 levels give 0.5 where integers would give 0.
 */
#include "game/TimeEvent/Scripts/EventData.h"

namespace PelliquinStudio::Scripts {

float EventData::Progress() const {
    if (RequestedLevelCount <= 0) return 0.0f;
    return static_cast<float>(CompletedLevelCount) / static_cast<float>(RequestedLevelCount);
}

}  // namespace PelliquinStudio::Scripts
