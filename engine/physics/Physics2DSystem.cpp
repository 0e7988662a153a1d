/*
 * Tracks a world's registered 2D colliders and calls components back for trigger overlaps and for
 * the primary mouse button. The Physics phase callback runs UpdateTriggers, which compares fresh
 * overlaps with _pairs and hands the differences to Raise; the input dispatcher runs
 * DispatchPointer, which picks its target through CollidersAt and remembers it in _pressed.
 * Unregister ends a collider's pairs outside that cycle. Handlers may change colliders, pairs and
 * components while they run, so state is settled before a callback goes out, and loops that call
 * handlers walk copies.
 */
#include "engine/physics/Physics2DSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

// Both lambdas capture this, so their ids are kept for the destructor to remove them by.
Physics2DSystem::Physics2DSystem(World& world) : _world(world), _input(world.Service<InputSystem>()) {
    _phaseCallback = _world.AddPhaseCallback(FramePhase::Physics, [this] { UpdateTriggers(); });
    _dispatcher = _input.AddDispatcher(InputSystem::kColliderDispatchOrder, [this] { DispatchPointer(); });
}

// The input system was made first, so it is torn down after this one.
Physics2DSystem::~Physics2DSystem() {
    _world.RemovePhaseCallback(_phaseCallback);
    _input.RemoveDispatcher(_dispatcher);
}

void Physics2DSystem::Register(Collider2D* c) {
    if (!c) return;
    // A second entry would make Colliders() list the collider twice, and CollidersAt with it.
    for (auto& r : _colliders)
        if (r.Get() == c) return;
    _colliders.emplace_back(c);
}

// Drops the collider, along with references that have gone null, and raises exits for its pairs
// without waiting for the next UpdateTriggers.
void Physics2DSystem::Unregister(Collider2D* c) {
    std::erase_if(_colliders, [c](const Ref<Collider2D>& r) { return !r || r.Get() == c; });
    // Pairs are gathered first and raised after the loop, because a handler may come back into
    // Unregister or UpdateTriggers and change _pairs under the iterator. By then AreTouching
    // already answers false for them.
    std::vector<Pair> ended;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->second.a.Refers(c) || it->second.b.Refers(c)) {
            ended.push_back(it->second);
            it = _pairs.erase(it);
        } else {
            ++it;
        }
    }
    Raise(ended, false);
}

std::vector<Collider2D*> Physics2DSystem::Colliders() const {
    std::vector<Collider2D*> out;
    for (auto& r : _colliders)
        if (Collider2D* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// Puts the smaller id first, so ids 7 and 3 give {3, 7} whichever way round they are passed.
Physics2DSystem::Key Physics2DSystem::KeyOf(const Collider2D* a, const Collider2D* b) {
    int x = a->GetInstanceID(), y = b->GetInstanceID();
    return x < y ? Key{x, y} : Key{y, x};
}

// Reads the stored trigger pairs, not the shapes: movement since the last UpdateTriggers does not
// show, and two overlapping colliders without a trigger flag between them are not touching here.
bool Physics2DSystem::AreTouching(const Collider2D* a, const Collider2D* b) const {
    return a && b && _pairs.count(KeyOf(a, b)) > 0;
}

void Physics2DSystem::UpdateTriggers() {
    auto cols = Colliders();
    // Shape and body are worked out once per collider, at the same index as in cols, because the
    // pair loop uses them repeatedly: four colliders already make six pairs.
    std::vector<Shape2D> shapes;
    std::vector<const Rigidbody2D*> bodies;
    for (Collider2D* c : cols) {
        shapes.push_back(c->WorldShape());
        bodies.push_back(c->attachedRigidbody());
    }
    std::map<Key, Pair> now;
    for (size_t i = 0; i < cols.size(); ++i)
        for (size_t j = i + 1; j < cols.size(); ++j) {
            Collider2D *a = cols[i], *b = cols[j];
            if (a->gameObject() == b->gameObject() || (!a->isTrigger && !b->isTrigger)) continue;
            // The null test matters: two colliders without a body have equal null pointers and
            // must still be able to meet.
            if (bodies[i] && bodies[i] == bodies[j]) continue;  // parts of one body never meet
            if (shapes[i].Overlaps(shapes[j])) now.emplace(KeyOf(a, b), Pair{a, b});
        }
    std::vector<Pair> exits, enters;
    // With A-B and B-C stored and B-C and C-D found now, A-B exits, C-D enters and B-C raises
    // nothing.
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (now.count(it->first) == 0) {
            exits.push_back(it->second);
            it = _pairs.erase(it);
        } else {
            ++it;
        }
    }
    // emplace reports true only for a key not yet stored, which is what makes the pair an enter.
    for (auto& [key, pair] : now)
        if (_pairs.emplace(key, pair).second) enters.push_back(pair);
    // _pairs is complete before the first handler runs. Exits go first, and if one of their
    // handlers ends a new pair, Raise leaves out its enter.
    Raise(exits, false);
    Raise(enters, true);
}

void Physics2DSystem::Raise(const std::vector<Pair>& pairs, bool enter) {
    // False once the other side is gone (destroyed by a handler).
    auto send = [enter](GameObject* go, const Ref<Collider2D>& other) {
        // References to the components are copied because a handler may add or destroy some, which
        // would upset a loop over the live list.
        std::vector<Ref<Component>> comps;
        for (auto& c : go->Components()) comps.emplace_back(c.get());
        for (auto& rc : comps) {
            Component* c = rc.Get();
            // Fetched again for each component, since the previous handler may have destroyed the
            // other collider.
            Collider2D* o = other.Get();
            if (!o) return false;
            if (!c) continue;
            if (enter)
                c->OnTriggerEnter2D(o);
            else
                c->OnTriggerExit2D(o);
        }
        return true;
    };
    auto notify = [&](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
        Collider2D* s = self.Get();
        GameObject* go = s ? s->gameObject() : nullptr;
        if (!go) return;
        // The body of a collider on a child hears about its triggers too.
        Rigidbody2D* rb = s->attachedRigidbody();
        // Taken before the first send, as a handler there may destroy the collider that leads to
        // the body. It stays null when the body sits on the collider's own object, which would
        // otherwise be told twice.
        Ref<GameObject> body(rb && rb->gameObject() != go ? rb->gameObject() : nullptr);
        if (!send(go, other)) return;
        if (GameObject* b = body.Get()) send(b, other);
    };
    for (const Pair& p : pairs) {
        // An enter whose pair ended meanwhile (a handler disabled a side) is not raised.
        if (enter && (!p.a || !p.b || _pairs.count(KeyOf(p.a.Get(), p.b.Get())) == 0)) continue;
        notify(p.a, p.b);
        notify(p.b, p.a);
    }
}

std::vector<Collider2D*> Physics2DSystem::CollidersAt(Vector2 worldPoint, int layerMask) const {
    struct Hit {
        Collider2D* c;
        bool hasRenderer;
        int layer, order;
        float depth;
    };
    Camera* cam = Camera::main();
    // Without a camera the view is from far back on z looking forward, so a smaller z still counts
    // as nearer.
    Vector3 camPos = cam && cam->transform() ? cam->transform()->position() : Vector3{0, 0, -1e6f};
    Vector3 forward = cam && cam->transform() ? cam->transform()->forward() : Vector3::forward();
    std::vector<Hit> hits;
    for (Collider2D* c : Colliders()) {
        if (!LayerMask::Contains(layerMask, c->gameObject()->layer) || !c->OverlapPoint(worldPoint)) continue;
        // A sprite's sorting first; else any renderer's (a mesh renderer's, as skeletons draw with).
        const Renderer* sr = c->GetComponent<SpriteRenderer>();
        if (!sr) sr = c->GetComponent<Renderer>();
        Vector3 pos = c->transform() ? c->transform()->position() : Vector3{};
        // Depth is the distance along the view direction: from z -10 looking along +z, objects at
        // z 0 and 5 get 10 and 15, and the first wins. The zeros for a missing renderer are
        // compared only with one another, as hasRenderer is sorted on first.
        hits.push_back(Hit{c, sr != nullptr, sr ? sr->sortingLayerValue() : 0, sr ? sr->sortingOrder : 0,
                           Vector3::Dot(pos - camPos, forward)});
    }
    // Layer outranks order, so layer 1 with order 0 comes before layer 0 with order 50. The stable
    // sort leaves full ties in the order of Colliders().
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.hasRenderer != b.hasRenderer) return a.hasRenderer;
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        return a.depth < b.depth;
    });
    std::vector<Collider2D*> out;
    for (auto& h : hits) out.push_back(h.c);
    return out;
}

namespace {
// Calls one pointer method on the object's components, over copied references so that handlers may
// destroy some. The active check is made once, before the first call.
void SendPointer(GameObject* go, void (Component::*fn)()) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> comps;
    for (auto& c : go->Components()) comps.emplace_back(c.get());
    for (auto& rc : comps)
        if (Component* c = rc.Get()) (c->*fn)();
}
}  // namespace

void Physics2DSystem::DispatchPointer() {
    if (_input.GetMouseButtonDown(0)) {
        // Cleared first, so a press that hits nothing cannot leave the previous object receiving
        // drags.
        _pressed = nullptr;
        // With no colliders there is nothing to hit, so a missing camera is not reported.
        if (!Colliders().empty()) {
            Camera* cam = Camera::main();
            if (!cam) {
                if (!_warnedNoCamera) Log::Error("Physics2D: no enabled camera maps the pointer to the world");
                _warnedNoCamera = true;
            } else {
                Vector2 world = cam->ScreenToWorldPoint(_input.mousePosition());
                int mask = LayerMask::kDefaultRaycastLayers;
                auto hits = CollidersAt(world, mask);
                if (!hits.empty()) {
                    _pressed = hits.front()->gameObject();
                    SendPointer(_pressed.Get(), &Component::OnPointerDown);
                }
            }
        }
    } else if (_input.GetMouseButton(0)) {
        SendPointer(_pressed.Get(), &Component::OnPointerDrag);
    }
    // Not part of the else chain: a press and release seen in the same frame give both
    // OnPointerDown and OnPointerUp. _pressed is cleared after the call, so PressedObject still
    // answers inside the up handlers.
    if (_input.GetMouseButtonUp(0)) {
        SendPointer(_pressed.Get(), &Component::OnPointerUp);
        _pressed = nullptr;
    }
}

}  // namespace Engine
