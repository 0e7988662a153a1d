#pragma once
// A label showing "v<version>" and, when the build ships the text asset "commit_hash",
// "-<first characters of the commit>".
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace OrvendellGames::GameUtilities::Behaviours {

class VersionTextManager : public Engine::Component {
    PQ_COMPONENT(VersionTextManager)
public:
    Engine::Ref<Engine::Text> _versionText;
    uint8_t _commitHashSizeLimit = 7;

    void Reflect(Engine::Visitor& v) override;
    void Awake() override;
    void UpdateVersionText();
};

}  // namespace OrvendellGames::GameUtilities::Behaviours
