#pragma once
// The state every tween shares (tweeners, sequences, delayed calls). Game code holds a Tween handle,
// never this; the tween engine and sequences drive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {

enum class LoopType { Restart, Yoyo, Incremental };

// A tween's id for kill-by-id: none, a string or an integer.
struct TweenId {
    enum class Kind { None, Text, Number };
    Kind kind = Kind::None;
    std::string text;
    int number = 0;
    bool Matches(const std::string& s) const { return kind == Kind::Text && text == s; }
    bool Matches(int n) const { return kind == Kind::Number && number == n; }
};

namespace detail {

// One key per target object: engine objects key by their Object base so that a Transform* and the
// same object seen as Component* match.
template <class T>
const void* TargetKeyOf(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const void*>(static_cast<const Object*>(p));
    else
        return static_cast<const void*>(p);
}

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Options, set through the handle before the tween starts.
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool independentUpdate = false;  // unscaled time
    bool autoKill = true;
    TweenId id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool killed = false;
    bool playing = true;
    bool started = false;  // the delay is over and the start values are taken
    bool complete = false;
    bool nested = false;   // owned by a sequence, which moves it
    int64_t createdFrame = 0;
    double delayElapsed = 0;
    double position = 0;   // seconds since the delay ended, over all loops
    int completedLoops = 0;

    template <class T>
    void SetTarget(const T* target) {
        targetKey = TargetKeyOf(target);
        targetAlive.reset();
        targetBound = false;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                targetAlive = static_cast<const Object*>(target)->weak_from_this();
                targetBound = true;
            }
        }
    }
    const void* TargetKey() const { return targetKey; }
    // The target was an engine object and is gone.
    bool TargetDestroyed() const;

    // Loops as they run: 0 counts as 1; a nested tween cannot loop forever, so -1 counts as 1 there.
    int EffectiveLoops() const;
    virtual double LoopDuration() const = 0;
    // All loops, without the delay; infinity for endless loops.
    double FullDuration() const;

    // One frame of a top-level tween: the delay first, then the position.
    void Advance(double dt);
    // Moves to a position after the delay (over all loops), raising start, step, update and completion.
    void GotoPosition(double target);
    // Moves a nested tween to a time inside its sequence slot (delay included).
    void GotoNested(double local);
    // Jumps to the end and completes (the end of the running loop for endless loops).
    void Complete();
    // Back to the start values, delay included; a killed tween stays killed.
    void Restart();
    // Dead from now on; onKill runs when asked. Closures are released later by Release().
    void Kill(bool raiseOnKill);
    // Drops every closure so that handles captured in callbacks do not keep the tween alive.
    virtual void Release();

protected:
    // The delay ended: take the start values.
    virtual void Startup() {}
    // Shows the state at a time inside one loop.
    virtual void ApplyLoop(int loopIndex, double inLoop) = 0;
    // A new loop begins (sequences rewind their children here).
    virtual void BeginLoop(int) {}
    // Back to the start of the first loop.
    virtual void Rewind() { ApplyLoop(0, 0); }
    // Runs a callback on a copy (the callback may kill this tween); false once the tween is dead.
    bool Raise(const std::function<void()>& fn);

    // Run at the end of every loop before onStepComplete (delayed calls).
    std::function<void()> loopAction;

private:
    bool EnsureStarted();
    void Finish();
    const void* targetKey = nullptr;
    std::weak_ptr<const Object> targetAlive;
    bool targetBound = false;
};

}  // namespace detail
}  // namespace Engine
