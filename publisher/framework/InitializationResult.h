/*
 * Defines the vocabulary of a unit's start: IsTerminal separates states that end a start from
 * those still open, and the tables at the end pair each enumerator with its text name.
 */
#pragma once
// A unit's initialization state and, after a failure, why it failed.
#include "engine/core/Reflect.h"

namespace OrvendellGames::Tinkwell {

// Zero is Initialized, so a value-initialized InitializationResult reads as a completed start; set
// NotInitialized explicitly.
enum class InitializationResult : int32_t { Initialized = 0, FailedToInitialize = 1, Initializing = 2, NotInitialized = 3 };

enum class FailureReason : int32_t {
    Unknown = 0,
    Disabled = 1,
    Timeout = 2,
    ThirdParty = 3,
    NoInternet = 4,
    InvalidConfig = 5,
    InEditor = 6,
    NoService = 7,
};

// Initialized and FailedToInitialize end a start.
constexpr bool IsTerminal(InitializationResult r) {
    return r == InitializationResult::Initialized || r == InitializationResult::FailedToInitialize;
}

}  // namespace OrvendellGames::Tinkwell

// These pairs repeat the enumerators by hand: change both together.
PQ_ENUM_NAMES(OrvendellGames::Tinkwell::InitializationResult, {"Initialized", 0}, {"FailedToInitialize", 1},
              {"Initializing", 2}, {"NotInitialized", 3});
PQ_ENUM_NAMES(OrvendellGames::Tinkwell::FailureReason, {"Unknown", 0}, {"Disabled", 1}, {"Timeout", 2},
              {"ThirdParty", 3}, {"NoInternet", 4}, {"InvalidConfig", 5}, {"InEditor", 6}, {"NoService", 7});
