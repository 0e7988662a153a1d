#pragma once
// The diamond counter's text: it shows each total the event hub announces, with group
// separators ("1,005"); a zero total shows as the empty text.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class AmountDisplay : public CustomBehaviour {
    PQ_COMPONENT(AmountDisplay)
public:
    Engine::Ref<Engine::Text> textComp;

    using CustomBehaviour::Initialize;
    // Takes the text on its object and hears the total's changes.
    void Initialize(GameManager* gameManager) override;
    void ShowAmount(int amount);
    // The amount as the counter writes it: "#,#" in the invariant culture.
    static std::string Formatted(int amount);

protected:
    void OnDestroy() override;
};

}  // namespace PelliquinStudio::Scripts
