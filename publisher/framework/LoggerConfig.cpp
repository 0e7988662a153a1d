/*
 * Fetches the per-logger levels through the shared config loader and caches nothing here.
 */
#include "publisher/framework/LoggerConfig.h"

#include "publisher/framework/OVUtility.h"

namespace OrvendellGames::Utilities {

std::shared_ptr<LoggerConfig> LoggerConfig::Load() { return Tinkwell::Utilities::OVUtility::LoadConfig<LoggerConfig>(); }

}  // namespace OrvendellGames::Utilities
