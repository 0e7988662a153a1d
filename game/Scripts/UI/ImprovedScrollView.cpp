/*
 * Merges the drags of several fingers into one for the base scroll view. Each finger's last
 * position is kept by pointer id, and its movement is added to a shared virtual position that the
 * base view receives in place of the real one. Only the first finger down begins the base drag and
 * only the last one up ends it.
 */
#include "game/Scripts/UI/ImprovedScrollView.h"

namespace PelliquinStudio::Scripts {

void ImprovedScrollView::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (IsDesktop()) return ScrollRect::OnBeginDrag(eventData);
    if (!IsHandheld()) return;
    // A finger counts from where it went down, as the plain view's drag does.
    _activeTouches[eventData.pointerId] = eventData.pressPosition;
    // The finger was just recorded, so the flag decides: a later finger joins the running drag
    // without restarting it.
    if (!_activeTouches.empty() && !_isScrolling) {
        ScrollRect::OnBeginDrag(eventData);
        _isScrolling = true;
        _scrollingOffset = eventData.pressPosition;
    }
}

void ImprovedScrollView::OnDrag(Engine::PointerEventData& eventData) {
    if (IsDesktop()) return ScrollRect::OnDrag(eventData);
    if (!IsHandheld()) return;
    auto recorded = _activeTouches.find(eventData.pointerId);
    if (recorded == _activeTouches.end()) return;
    // Only the step since this finger's last event is added: one finger moving 10 and another 5
    // the same way shift the view by 15.
    _scrollingOffset += eventData.position - recorded->second;
    recorded->second = eventData.position;
    eventData.position = _scrollingOffset;
    ScrollRect::OnDrag(eventData);
}

void ImprovedScrollView::OnEndDrag(Engine::PointerEventData& eventData) {
    if (IsDesktop()) return ScrollRect::OnEndDrag(eventData);
    if (!IsHandheld()) return;
    if (_activeTouches.erase(eventData.pointerId) == 0) return;
    // The last recorded finger lifting ends the drag; lifting any other keeps it running.
    if (_activeTouches.empty()) {
        ScrollRect::OnEndDrag(eventData);
        _isScrolling = false;
        _scrollingOffset = {};
    }
}

void ImprovedScrollView::OnScroll(Engine::PointerEventData& eventData) {
    ScrollRect::OnScroll(eventData);
    _isScrolling = eventData.IsScrolling();
}

void ImprovedScrollView::OnDisable() {
    ScrollRect::OnDisable();
    // A lift may not arrive while the view is disabled, and a finger left in the map would keep
    // the next drag from ending.
    _activeTouches.clear();
    StopScrolling();
}

void ImprovedScrollView::StopScrolling() {
    _isScrolling = false;
    _scrollingOffset = {};
}

}  // namespace PelliquinStudio::Scripts
