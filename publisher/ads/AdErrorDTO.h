#pragma once
// One ad failure: the mediation's error code as text (none when not given) and the operation.
#include <memory>
#include <optional>
#include <string>

#include "publisher/ads/AdOpError.h"

namespace OrvendellGames::ZelvarModule {

class AdErrorDTO {
public:
    using Ptr = std::shared_ptr<AdErrorDTO>;

    AdErrorDTO() = default;
    AdErrorDTO(std::optional<std::string> reason, AdOpError opType) : Reason(std::move(reason)), OpType(opType) {}

    std::optional<std::string> Reason;
    AdOpError OpType = AdOpError::Unspecified;
};

}  // namespace OrvendellGames::ZelvarModule
