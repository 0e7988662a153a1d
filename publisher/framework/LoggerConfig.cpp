#include "publisher/framework/LoggerConfig.h"

namespace OrvendellGames::Utilities {

std::shared_ptr<LoggerConfig> LoggerConfig::Load() { return nullptr; }

}  // namespace OrvendellGames::Utilities
