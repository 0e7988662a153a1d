#pragma once
// Live state of a component that a copy (Instantiate) must not inherit: copies start fresh.
//   RuntimeState<Playback> _run;   _run->playing = true;   *_run = Playback{};
namespace Engine {

template <class T>
class RuntimeState {
public:
    RuntimeState() = default;
    RuntimeState(const RuntimeState&) {}
    RuntimeState& operator=(const RuntimeState&) { return *this; }
    T* operator->() { return &_value; }
    const T* operator->() const { return &_value; }
    T& operator*() { return _value; }
    const T& operator*() const { return _value; }

private:
    T _value{};
};

}  // namespace Engine
