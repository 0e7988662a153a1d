/*
 * Holds a conversion value as a fine number, a coarse level and a lock flag, with its text forms
 * and the reflection through which an engine visitor reaches the fields.
 */
#pragma once
// The conversion value an event of the events table may carry.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace OrvendellGames::QuintrelModule::Models {

enum class CoarseValue : int32_t { Low = 0, Medium = 1, High = 2 };

struct ConversionValue {
    int32_t FineValue = 0;
    // The qualified type name is needed because the member function CoarseValue hides the enum
    // inside the struct.
    Models::CoarseValue _coarseValue = Models::CoarseValue::Low;
    bool LockWindow = false;

    ConversionValue() = default;
    ConversionValue(int32_t fineValue, Models::CoarseValue coarseValue, bool lockWindow)
        : FineValue(fineValue), _coarseValue(coarseValue), LockWindow(lockWindow) {}

    // "low", "medium" or "high".
    std::string CoarseValue() const;
    // "<fine>;<coarse>;<True|False>".
    std::string ToString() const;

    friend bool operator==(const ConversionValue&, const ConversionValue&) = default;

    void Reflect(Engine::Visitor& v) {
        v.Field("FineValue", FineValue);
        v.Field("_coarseValue", _coarseValue);
        v.Field("LockWindow", LockWindow);
    }
};

}  // namespace OrvendellGames::QuintrelModule::Models

// These names and numbers must stay in step with the enumerators above.
PQ_ENUM_NAMES(OrvendellGames::QuintrelModule::Models::CoarseValue, {"Low", 0}, {"Medium", 1}, {"High", 2});
