#pragma once
// Shows a promotion's image in a raw image: a downloaded one when it can, else the packaged one.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "publisher/crosspromo/CrossPromo.h"

namespace OrvendellGames::FlarimondModule {

class CrossPromoImageView : public Engine::Component {
    PQ_COMPONENT(CrossPromoImageView)
public:
    Engine::Ref<Engine::RawImage> image;

    // Whether a texture is shown now.
    bool LoadImage(const CrossPromo& promo, Resolution resolution);
    // Drops the shown texture; a downloaded one goes with it, the packaged one stays loaded.
    void Unload();
    bool IsLocalImage() const { return _localImage; }

    void Reflect(Engine::Visitor& v) override { v.Field("image", image); }

private:
    bool _localImage = false;
};

}  // namespace OrvendellGames::FlarimondModule
