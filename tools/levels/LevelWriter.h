#pragma once
// Writes a level prefab from its description: the level object with its behaviour (level data,
// prompt key and colour, voice-over, finish wait, type) and its mechanic list in the described
// order, its pictures, each mechanic with its trigger, hint target and buttons, the hint pointer,
// and the optional effect (found-spot circles), animation and step wrappers. Every component the
// level needs is filled, so the prefab plays as written.
#include <string>

#include "tools/levels/LevelDescription.h"
#include "tools/levels/PrefabBuilder.h"

namespace Tools::Levels {

class LevelWriter {
public:
    LevelWriter() = delete;

    static constexpr const char* kPointerSprite = "Sprites/Levels/Common/HintHand";

    static Json Write(const LevelDescription& level);
    static std::string Text(const LevelDescription& level) { return Write(level).dump(1) + "\n"; }
};

}  // namespace Tools::Levels
