#pragma once
// The lens of an X-ray mechanic: moved by the pointer on its 2D collider, held a little above the
// finger, gliding back to where it rests when let go. Every hidden object it overlaps (tagged
// "CompletionBox") gets a scan of its own; one that lasts a second finds that object. Leaving an
// object stops its scan, lifting the finger stops them all. Main thread.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/RuntimeState.h"
#include "engine/physics/Collider2D.h"

class XrayMechanic;

class XrayTriggerUtility : public Engine::Component {
    PQ_COMPONENT(XrayTriggerUtility)
public:
    static constexpr Engine::Vector3 kDefaultOffset{0, 225, 0};
    static constexpr float kScanSeconds = 1;
    static constexpr float kTweenBackSeconds = 1;
    static constexpr const char* kScanComplete = "Scan complete";

    void Initialize(XrayMechanic* xrayMechanic);
    void SetOffsetWithDebugOptions(int32_t value) { _offset = {0, static_cast<float>(value), 0}; }
    // Back to the rest position: a smooth step this frame, or (true) a one-second move.
    void MoveUtilityToInitialPos(bool tweened);
    // Waits a second, then finds the hidden object.
    Engine::Routine EnoughScanCo(Engine::Ref<Engine::Collider2D> hidden);

    bool IsHolding() const { return _isHolding; }
    bool IsInCompletionBox() const { return _isInCompletionBox; }
    Engine::Vector3 Offset() const { return _offset; }
    // Scans running now.
    int RunningScans() const;

protected:
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool IsHiddenObject(const Engine::Collider2D* other);
    void StopScan(int colliderId);
    void StopScans();

    Engine::Vector3 _screenPoint;
    Engine::Vector3 _offset = kDefaultOffset;
    bool _isInCompletionBox = false;
    Engine::Vector3 _initialTransformPosition;
    bool _isHolding = false;
    bool _isInitialized = false;
    // By the hidden object's collider instance id.
    Engine::RuntimeState<std::map<int, Engine::RoutineHandle>> _currentCountDownCo;
    Engine::Ref<XrayMechanic> _xrayMechanic;
};
