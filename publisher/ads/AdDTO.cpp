/*
 * Starts an ad record with a new GUID and its four times close to now, so both durations read
 * about zero until the times are set.
 */
#include "publisher/ads/AdDTO.h"

#include "engine/core/Guid.h"
#include "publisher/framework/DateTimeUtility.h"

namespace OrvendellGames::ZelvarModule {

using Tinkwell::Utilities::DateTimeUtility;

AdDTO::AdDTO()
    : UID(Engine::Guid::NewGuid().ToString()),
      StartLoadingTime(DateTimeUtility::UtcNow()),
      EndLoadingTime(DateTimeUtility::UtcNow()),
      StartDisplayingTime(DateTimeUtility::UtcNow()),
      EndDisplayingTime(DateTimeUtility::UtcNow()) {}

}  // namespace OrvendellGames::ZelvarModule
