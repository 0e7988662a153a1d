#pragma once
// A simulated full-screen ad (interstitial, rewarded video, app open): loads after its delay with
// the configured outcome, and shows and closes within the Show call. Main thread.
#include <optional>
#include <string>

#include "publisher/ads/DummyAd.h"

namespace OrvendellGames::ZelvarModule {

class DummyFullScreenAd : public DummyAd<IAdFullScreen> {
public:
    // The log texts of one format.
    struct Texts {
        const char* Loaded;
        const char* LoadFailed;
        const char* Shown;
        const char* Closed;
        const char* ShowFailed;
    };

    DummyFullScreenAd(Switches switches, Texts texts)
        : DummyAd(switches, {texts.Loaded, texts.LoadFailed}), _texts(texts) {}

    // Nothing while loading or loaded; offline a failure at once.
    void Load() override;
    // No readiness test; the tag is ignored. IsShowing is never set: the ad opens and closes
    // within the call.
    void Show(const std::optional<std::string>& adTag) override;

protected:
    // What Closed carries.
    virtual bool CloseFlag() const { return true; }

private:
    Texts _texts;
};

}  // namespace OrvendellGames::ZelvarModule
