#pragma once
// A scroll view that several fingers drag at once. On a handheld device every finger moves one
// combined virtual pointer, so the view follows the sum of all fingers' movements; the drag ends
// when the last finger lifts. On a desktop it drags as the plain scroll view; on any other device
// it does not drag.
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/ui/ScrollRect.h"

namespace PelliquinStudio::Scripts {

class ImprovedScrollView : public Engine::ScrollRect {
    PQ_COMPONENT(ImprovedScrollView)
public:
    virtual bool IsHandheld() const { return Engine::SystemInfo::deviceType == Engine::DeviceType::Handheld; }
    virtual bool IsDesktop() const { return Engine::SystemInfo::deviceType == Engine::DeviceType::Desktop; }

    void EnableHorizontal(bool isEnabled) { horizontal = isEnabled; }
    void EnableVertical(bool isEnabled) { vertical = isEnabled; }
    void UpdateDragCondition(bool isBegan, Engine::Vector2 updatedOffset) {
        _isScrolling = isBegan;
        _scrollingOffset = updatedOffset;
    }

    bool IsScrolling() const { return _isScrolling; }
    Engine::Vector2 ScrollingOffset() const { return _scrollingOffset; }
    size_t ActiveTouchCount() const { return _activeTouches.size(); }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnScroll(Engine::PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void StopScrolling();

    std::map<int, Engine::Vector2> _activeTouches;
    Engine::Vector2 _scrollingOffset;
    bool _isScrolling = false;
};

}  // namespace PelliquinStudio::Scripts
