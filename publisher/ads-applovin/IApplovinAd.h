#pragma once
// The adapter's load hold: while an ad is held, a Load only remembers that one was asked for (a
// flag, not a count); the release loads once if one was. The banner strategy holds the other
// formats while its fast banner loads.
namespace OrvendellGames::ZelvarModule::Services::Applovin {

class IApplovinAd {
public:
    virtual ~IApplovinAd() = default;
    virtual void BlockLoad() = 0;
    virtual void UnblockLoad() = 0;
};

// The hold's state, for the ads that implement it. Main thread.
class LoadHold {
public:
    void Block() { _blocked = true; }
    bool Blocked() const { return _blocked; }
    // True when held: the request is remembered and the caller does not load.
    bool HoldBack() {
        if (_blocked) _requested = true;
        return _blocked;
    }
    // Releases the hold; true when a request was pending (it is cleared and the caller loads once).
    bool Release() {
        _blocked = false;
        const bool pending = _requested;
        _requested = false;
        return pending;
    }

private:
    bool _blocked = false;
    bool _requested = false;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
