/*
 * Sets overrideSorting in Start, so the canvas stops following its parent canvas; without a canvas
 * it only logs an error.
 */
#include "game/Scripts/UI/StarPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace PelliquinStudio::Scripts {

void StarPanel::Start() {
    if (Engine::Canvas* canvas = GetComponent<Engine::Canvas>())
        canvas->overrideSorting = true;
    else
        Engine::Log::Error("StarPanel: there is no canvas on the star panel to sort", this);
}

}  // namespace PelliquinStudio::Scripts
