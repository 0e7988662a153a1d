#pragma once
// A simulated view ad (banner, medium rectangle): every Load restarts loading; a shown view stays
// until hidden or destroyed. Main thread.
#include <optional>
#include <string>

#include "publisher/ads/DummyAd.h"

namespace OrvendellGames::ZelvarModule {

class DummyPartialScreenAd : public DummyAd<IAdPartialScreen> {
public:
    struct Texts {
        const char* Loaded;
        const char* LoadFailed;
        const char* Shown;
        const char* ShowFailed;
        const char* Hidden;
        const char* Destroyed;
    };

    DummyPartialScreenAd(Switches switches, Texts texts)
        : DummyAd(switches, {texts.Loaded, texts.LoadFailed}), _texts(texts) {}

    bool IsDestroyed() const override { return _isDestroyed; }
    void Load() override;
    // Leaves IsLoaded alone; a failure only logs (views have no show-failure event).
    void Show(const std::optional<std::string>& adTag) override;
    // Only while showing.
    void Hide() override;
    void Destroy() override;

private:
    Texts _texts;
    bool _isDestroyed = false;
};

}  // namespace OrvendellGames::ZelvarModule
