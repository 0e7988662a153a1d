#include "publisher/crosspromo/CrossPromoImageView.h"

#include "publisher/crosspromo/Flarimond.h"

namespace OrvendellGames::FlarimondModule {

bool CrossPromoImageView::LoadImage(const CrossPromo& promo, Resolution resolution) {
    PromoImage loaded = Flarimond::LoadRandomImage(promo, resolution);
    if (!loaded.texture) return false;
    Unload();
    if (Engine::RawImage* raw = image.Get()) raw->texture = loaded.texture;
    _localImage = loaded.packaged;
    return true;
}

void CrossPromoImageView::Unload() {
    Engine::RawImage* raw = image.Get();
    if (!raw || !raw->texture) return;
    // The image holds the only reference to a downloaded texture; the packaged one is shared.
    raw->texture.reset();
    _localImage = false;
}

}  // namespace OrvendellGames::FlarimondModule
