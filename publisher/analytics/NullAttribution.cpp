#include "publisher/analytics/IAttributionInfo.h"

namespace OrvendellGames::QuintrelModule::Services::Adjust {

const std::shared_ptr<const NullAttribution>& NullAttribution::Instance() {
    // Never reset: holders compare against it to tell the placeholder.
    static const std::shared_ptr<const NullAttribution> instance = std::make_shared<const NullAttribution>();
    return instance;
}

}  // namespace OrvendellGames::QuintrelModule::Services::Adjust
