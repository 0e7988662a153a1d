#pragma once
// Button states over CustomButton: a switched-off button draws in grey.
#include <functional>
#include <memory>

#include "engine/render/Material.h"

namespace PelliquinStudio::Scripts {
class CustomButton;
}

namespace PelliquinStudio::Tools {

class UiTools {
public:
    UiTools() = delete;

    static constexpr const char* kSpriteDefaultMaterial = "SpriteDefault";

    // The materials of the app's resources; null when missing.
    static std::shared_ptr<Engine::Material> GrayScaleMat();
    static std::shared_ptr<Engine::Material> SpriteDefault();

    static void Activate(Scripts::CustomButton* customButton);
    // Switches the button on or off; its image has no material when on and the grey one when off.
    static void SetState(Scripts::CustomButton* customButton, bool isEnabled);
    // Hands `action` to `eventManager`; the button is not used.
    static void SetStatusOnFiredEvent(Scripts::CustomButton* customButton,
                                      const std::function<void(std::function<void(int)>)>& eventManager,
                                      std::function<void(int)> action);
};

}  // namespace PelliquinStudio::Tools
