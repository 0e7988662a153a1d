#pragma once
// Why a store could not be read or written, and the callback that is told.
#include <functional>
#include <stdexcept>
#include <string>

namespace OrvendellGames::HollinModule {

// CorruptedFile: the stored data is unreadable, or the contents cannot be serialized or
// encrypted. Unknown: the stored data could not be read for a reason other than its content
// (no access, an I/O error); it is left as it is and not saved over.
enum class HollinError { Unknown = 0, CorruptedFile = 1 };

// The enumerator's name ("Unknown", "CorruptedFile").
const char* ToString(HollinError error);

using HollinErrorHandler = std::function<void(HollinError)>;

// A present key read with another type than the one it holds: the caller's error.
class HollinInvalidTypeError : public std::logic_error {
public:
    explicit HollinInvalidTypeError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace OrvendellGames::HollinModule
