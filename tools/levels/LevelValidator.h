#pragma once
// Checks a level prefab for what its mechanics rely on, whoever wrote it:
//  - the level object carries the level behaviour, with its mechanic list and hint pointer;
//  - the list holds at least one mechanic, every mechanic of the level is in it (one left out is
//    never initialized), and the activation data covers the list;
//  - each mechanic's own checks (MechanicKinds.h): its trigger with the hint target as first
//    child, its buttons enabled, tagged "mechanic", sending the trigger its tap, and placed on
//    the screen over the hint target; twins that point at each other; a piece that turns;
//  - an ordered list holds no twins and no decoy that answers every tap;
//  - the steps and the found-spot groups name mechanics of the list.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/levels/PrefabBuilder.h"

namespace Tools::Levels {

class LevelValidator {
public:
    LevelValidator() = delete;

    // The problems of the prefab, one line each, "<file>: <where>: <what>"; empty when it is sound.
    static std::vector<std::string> Check(const Json& prefab, const std::string& fileName);
    static std::vector<std::string> CheckFile(const std::filesystem::path& path);
};

}  // namespace Tools::Levels
