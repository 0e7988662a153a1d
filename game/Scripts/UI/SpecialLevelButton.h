#pragma once
// The badge of the HUD's special-level button: a badge image and the animator that rocks the
// button while the badge is on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/media/Animator.h"
#include "engine/ui/Image.h"

namespace PelliquinStudio::Scripts {

class SpecialLevelButton : public Engine::Component {
    PQ_COMPONENT(SpecialLevelButton)
public:
    Engine::Ref<Engine::Image> _notificationImage;
    Engine::Ref<Engine::Animator> _animator;

    Engine::Image* NotificationImage() const { return _notificationImage.Get(); }
    Engine::Animator* Animator() const { return _animator.Get(); }

    // On: badge shown, animator running. Off: badge hidden, animator stopped and the button set
    // upright again, so no half-played pose remains.
    void SetNotification(bool isActive);

    void Reflect(Engine::Visitor& v) override {
        v.Field("_notificationImage", _notificationImage);
        v.Field("_animator", _animator);
    }
};

}  // namespace PelliquinStudio::Scripts
