#pragma once
// Probes the network every two seconds of game time with a GET of the probe address and keeps the
// last answer in InternetReachability (false until the first probe answers). The address is a
// setting the host fills (the desktop build names its loopback server); without one nothing is
// probed. A probe that has not answered within _probeTimeout seconds counts as a failure, so a
// stalled server cannot hold the loop. Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace PelliquinStudio::Scripts {

class InternetConnectionChecker : public Engine::Component {
    PQ_COMPONENT(InternetConnectionChecker)
public:
    static constexpr double kProbeInterval = 2.0;

    bool InternetReachability = false;

    // Authored: whether the loop starts with the component's first frame, and how long one probe
    // may take.
    bool _probeOnStart = false;
    float _probeTimeout = 5.0f;

    // The address every checker probes; empty until the host sets it.
    static const std::string& ProbeUrl();
    static void SetProbeUrl(std::string url);
    static void ResetForTests();

    // Starts one probe loop, which runs while the component lives. Without a probe address it
    // logs the error and starts nothing.
    void CheckInternetConnectionSuccess();

    void Reflect(Engine::Visitor& v) override {
        v.Field("_probeOnStart", _probeOnStart);
        v.Field("_probeTimeout", _probeTimeout);
    }

protected:
    void Start() override;

private:
    Engine::Routine ProbeLoop();
};

}  // namespace PelliquinStudio::Scripts
