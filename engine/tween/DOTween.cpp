/*
 * Static entry points that look up the current world's TweenManager on every call and pass the
 * work to it, keeping no state here. Without a world, starting something logs an error and returns
 * an empty handle, while the kill calls and queries return 0 or false.
 */
#include "engine/tween/DOTween.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

namespace {
TweenManager* Manager() {
    World* w = World::Current();
    return w ? &w->Service<TweenManager>() : nullptr;
}
}  // namespace

Tween DOTween::Start(std::shared_ptr<detail::TweenCore> core) {
    TweenManager* m = Manager();
    if (!m) return Fail("DOTween: no engine world exists to run the tween");
    return m->Add(std::move(core));
}

Tween DOTween::Fail(const std::string& message) {
    Log::Error(message);
    return Tween();
}

Sequence DOTween::Sequence() {
    TweenManager* m = Manager();
    if (!m) {
        Fail("DOTween.Sequence: no engine world exists to run the sequence");
        // Qualified because inside this class the plain name Sequence means this function, not the
        // handle type.
        return Engine::Sequence();
    }
    auto core = std::make_shared<detail::SequenceCore>();
    // Passed as a copy, not moved, because the returned handle must refer to the same core that
    // the manager received.
    m->Add(core);
    return Engine::Sequence(core);
}

int DOTween::Kill(const std::string& id, bool complete) {
    TweenManager* m = Manager();
    return m ? m->Kill([&](const detail::TweenCore& t) { return t.id.Matches(id); }, complete) : 0;
}

int DOTween::Kill(int id, bool complete) {
    TweenManager* m = Manager();
    return m ? m->Kill([&](const detail::TweenCore& t) { return t.id.Matches(id); }, complete) : 0;
}

int DOTween::KillTarget(const void* key, bool complete) {
    TweenManager* m = Manager();
    // A null key is refused here; otherwise it would match tweens whose TargetKey() is null.
    if (!m || !key) return 0;
    return m->Kill([&](const detail::TweenCore& t) { return t.TargetKey() == key; }, complete);
}

int DOTween::KillAll(bool complete) {
    TweenManager* m = Manager();
    return m ? m->Kill([](const detail::TweenCore&) { return true; }, complete) : 0;
}

bool DOTween::IsTweening(const std::string& id) {
    TweenManager* m = Manager();
    // Paused and completed tweens do not count, so this can be false while Kill with the same id
    // still finds a match.
    return m && m->Count([&](const detail::TweenCore& t) { return t.id.Matches(id) && t.playing && !t.complete; }) > 0;
}

bool DOTween::IsTweeningTarget(const void* key) {
    TweenManager* m = Manager();
    return m && key &&
           m->Count([&](const detail::TweenCore& t) { return t.TargetKey() == key && t.playing && !t.complete; }) > 0;
}

int DOTween::TotalActiveTweens() {
    TweenManager* m = Manager();
    return m ? m->ActiveCount() : 0;
}

int DOTween::TotalPlayingTweens() {
    TweenManager* m = Manager();
    return m ? m->PlayingCount() : 0;
}

}  // namespace Engine
