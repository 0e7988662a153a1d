#pragma once
// The attribution client, as far as its users call it so far: the device identifier (adid) it
// hands back through a callback. Further calls (start, events, attribution) join this class.
//
// The control side picks each answer through the kit's plans, keyed by the call's name:
//   "GetAdid"  data {"adid": "<id>"} overrides the identifier set with SetAdid; a Fail plan
//              answers with no identifier (an empty text), as the client does before it knows one.
// Callbacks come on the plan's thread (the desktop file answers on a worker, as the client does).
#include <functional>
#include <mutex>
#include <string>

#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class Adjust : public StandIn {
public:
    static constexpr const char* kClientName = "Adjust";
    static constexpr const char* kDefaultAdid = "desktop-adid";

    static Adjust& Instance();
    Adjust();

    void GetAdid(std::function<void(const std::string& adid)> callback);

    // Control side.
    void SetAdid(std::string adid);
    std::string Adid() const;

protected:
    void OnReset() override;

private:
    mutable std::mutex _mutex;
    std::string _adid = kDefaultAdid;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterAdjustStandIn();

}  // namespace Platform::Sdk
