#include "publisher/analytics/ConversionValue.h"

namespace OrvendellGames::QuintrelModule::Models {

std::string ConversionValue::CoarseValue() const {
    switch (_coarseValue) {
        case Models::CoarseValue::Low: return "low";
        case Models::CoarseValue::Medium: return "medium";
        case Models::CoarseValue::High: return "high";
    }
    // A value read from a file outside the three names.
    return std::to_string(static_cast<int32_t>(_coarseValue));
}

std::string ConversionValue::ToString() const {
    return std::to_string(FineValue) + ";" + CoarseValue() + ";" + (LockWindow ? "True" : "False");
}

}  // namespace OrvendellGames::QuintrelModule::Models
