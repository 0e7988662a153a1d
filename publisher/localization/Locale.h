#pragma once
// A language the app knows: its code ("en"), its English name ("English", which keys the
// configuration's per-language tables and the sheet columns) and its native name ("Türkçe").
#include <string>

#include "engine/core/Reflect.h"

namespace OrvendellGames::Localization {

struct Locale {
    std::string code;
    std::string name;
    std::string nativeName;

    void Reflect(Engine::Visitor& v) {
        v.Field("code", code);
        v.Field("name", name);
        v.Field("nativeName", nativeName);
    }
    bool operator==(const Locale&) const = default;
};

// Names a locale by its code.
struct LocaleIdentifier {
    std::string Code;
};

}  // namespace OrvendellGames::Localization
