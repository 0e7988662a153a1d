#pragma once
// The three things the module reads of a locale; a missing locale gives empty text.
#include <string>

#include "publisher/localization/Locale.h"

namespace OrvendellGames::Localization {

class Extensions {
public:
    Extensions() = delete;
    static std::string Code(const Locale* locale) { return locale ? locale->code : std::string(); }
    static std::string Name(const Locale* locale) { return locale ? locale->name : std::string(); }
    static std::string NativeName(const Locale* locale) { return locale ? locale->nativeName : std::string(); }
};

}  // namespace OrvendellGames::Localization
